#pragma once
// What every benchmark program shares. A bench names the game's files as
// the game does: relative names under a base directory (the built run
// directory, or a scratch one of its own), through the data layer. A bench
// that cannot do its work (a file, font or data that does not load) stops
// with an error, and the program then ends with a non-zero status, so that
// no figure ever stands for work that was never done.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"

namespace benchmain {

// The game's files as the game finds them: the built pack the one data
// source, loose files (the fonts) under the built run directory. False when
// the pack does not open (build the data first).
inline bool UseRunDirectory() {
    const std::filesystem::path run = WM_RUN_DIR;
    DataSources.Clear();
    if (!DataAddSource((run / "Wobblemunk.dat").c_str(), "Data\\", 1)) return false;
    DataSources.baseDirectory = run.string();
    return true;
}

// Console output as usual; notes every bench that stopped with an error.
class FailureReporter : public benchmark::ConsoleReporter {
public:
    // As Benchmark's own: counters in a line, colour only on a terminal.
    FailureReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) ++failures;
        ConsoleReporter::ReportRuns(runs);
    }
    int failures = 0;
};

// Benchmark's usual main; 1 when any bench stopped with an error (or an
// argument was not understood), else 0. The game's log lines are dropped:
// a bench that loads and draws a thousand times would write them a
// thousand times into "Log.txt" (a bench that times the log turns it on).
inline int Run(int argc, char** argv) {
    LogSetWriting(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failures) std::fprintf(stderr, "%d benchmark(s) could not do their work\n", reporter.failures);
    return reporter.failures ? 1 : 0;
}

}  // namespace benchmain

#define WM_BENCH_MAIN() \
    int main(int argc, char** argv) { return benchmain::Run(argc, argv); }

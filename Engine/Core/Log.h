#pragma once
// The log "Log.txt" in the working directory: created anew at start, then
// each line appended by opening the file, so the log survives a crash.

#include <ctime>

// Creates "Log.txt" anew with its two header lines. `when` stands in for the
// local time (tests); null means now.
void LogStart(const std::tm* when = nullptr);
// printf-style; the formatted line is cut to 4095 characters.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes indent x 4 spaces, then text exactly as given (never as a format).
void LogWriteLine(const char* text, int indent);
// Levels are clamped to 0..63.
void LogSetIndent(int level);
// Mirrors every line to stderr (on by default in debug builds).
void LogSetMirror(bool on);
// Off: lines are formatted, then dropped, neither written nor mirrored
// (benchmarks time the game's work and leave no log of it). On at start.
void LogSetWriting(bool on);

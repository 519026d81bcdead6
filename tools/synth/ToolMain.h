#pragma once
// What the sound and music tools' main programs share: reading their
// "--name VALUE" options.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>

namespace synth {

struct PathOption {
    const char* name;  // "--out"
    std::filesystem::path* value;
};

// Reads "--name VALUE" pairs into the given paths; the first option is the
// one every run needs. An unknown option or a missing first option prints
// a line (naming the tool, or its usage) and returns false: the tool then
// exits with 2.
inline bool ReadToolOptions(const char* tool, const char* usage, int argc, char** argv,
                            std::initializer_list<PathOption> options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const PathOption* hit = nullptr;
        for (const PathOption& o : options)
            if (!std::strcmp(argv[i], o.name)) hit = &o;
        if (!hit) {
            std::fprintf(stderr, "%s: unknown option %s\n", tool, argv[i]);
            return false;
        }
        *hit->value = argv[i + 1];
    }
    if (options.begin()->value->empty()) {
        std::fprintf(stderr, "usage: %s %s\n", tool, usage);
        return false;
    }
    return true;
}

}  // namespace synth

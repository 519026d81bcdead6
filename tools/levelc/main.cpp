// wm_levelc: the level compiler.
//
//   wm_levelc compile SOURCE OUT [--defs DIR]...
//   wm_levelc decompile LEVEL OUT
//   wm_levelc build --root DIR --out DIR [--defs DIR]... [--corpus DIR]
//
// "build" compiles every "*.lvs" under the root into the same relative path
// under the output tree, without the extension ("Levels/Castle/
// Level_000_000.lvs" -> "Levels/Castle/Level_000_000"), and with --corpus
// also copies each result there as a fuzz seed. --defs names data trees
// whose element and item files the names are checked against. Errors name
// the file and line; any error stops with exit status 1 and nothing of
// that source is written. Output goes through a temporary file.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/common/WriteThrough.h"
#include "tools/levelc/LevelSource.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTool = "wm_levelc";

// Status 2 marks a wrong command line, apart from status 1 for work that failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: wm_levelc compile SOURCE OUT [--defs DIR]...\n"
                 "       wm_levelc decompile LEVEL OUT\n"
                 "       wm_levelc build --root DIR --out DIR [--defs DIR]... [--corpus DIR]\n");
    return 2;
}

bool ReadWhole(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// Compiles one source; prints its errors. True when the level was written.
bool CompileOne(const fs::path& source, const std::string& shownName, const fs::path& out,
                const levelsrc::Definitions* defs, const fs::path& corpus) {
    std::string text;
    if (!ReadWhole(source, text)) {
        std::fprintf(stderr, "%s: cannot read\n", shownName.c_str());
        return false;
    }
    levelfile::LevelFileData data;
    std::vector<std::string> errors;
    // Returning before any directory is made leaves an earlier output untouched when the source
    // has errors.
    if (!levelsrc::Compile(text, shownName, defs, data, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return false;
    }
    // ec only keeps create_directories from throwing; the write that follows decides whether the
    // level succeeded.
    std::error_code ec;
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    // Serialised once, so the level and its corpus copy hold the same bytes.
    const std::string bytes = levelfile::Write(data);
    if (!toolfile::WriteThrough(kTool, out.string(), bytes)) return false;
    if (!corpus.empty()) {
        fs::create_directories(corpus, ec);
        // The corpus is flat: only the file name is kept, without the folders below the root. The
        // level itself is already in place if this write fails, yet the source then counts as
        // failed.
        if (!toolfile::WriteThrough(kTool, (corpus / out.filename()).string(), bytes)) return false;
    }
    return true;
}

}  // namespace

// The mode must come first; after it, options and plain arguments may mix in any order, since they
// are all gathered before the mode is acted on.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    std::vector<std::string> plain, defDirs;
    fs::path root, outDir, corpus;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value, whatever it looks like, and moves i past it; false
        // when none is left.
        auto Next = [&](fs::path& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        // A trailing --defs without a directory skips this branch and ends in the usage text
        // through the test for a leading dash.
        if (a == "--defs" && i + 1 < argc) {
            defDirs.push_back(argv[++i]);
        } else if (a == "--root") {
            if (!Next(root)) return Usage();
        } else if (a == "--out") {
            if (!Next(outDir)) return Usage();
        } else if (a == "--corpus") {
            if (!Next(corpus)) return Usage();
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            plain.push_back(a);
        }
    }
    levelsrc::Definitions defs;
    // Load adds to what is there, so the names of several trees are merged and a name counts as
    // known if one of them has it.
    for (const std::string& d : defDirs) defs.Load(d);
    const levelsrc::Definitions* checked = defDirs.empty() ? nullptr : &defs;
    // Missing definitions only bring a warning; the exit status does not change.
    if (checked && !defs.haveElements)
        std::fprintf(stderr, "%s: no element definitions found; element names are not checked\n", kTool);
    if (checked && !defs.haveItems)
        std::fprintf(stderr, "%s: no Items\\items.ini found; item names are not checked\n", kTool);

    if (mode == "compile") {
        if (plain.size() != 2) return Usage();
        // The empty last argument means no corpus copy.
        return CompileOne(plain[0], plain[0], plain[1], checked, {}) ? 0 : 1;
    }
    if (mode == "decompile") {
        if (plain.size() != 2 || checked) return Usage();
        std::string bytes;
        if (!ReadWhole(plain[0], bytes)) {
            std::fprintf(stderr, "%s: cannot read %s\n", kTool, plain[0].c_str());
            return 1;
        }
        levelfile::LevelFileData data;
        levelfile::ReadReport report;
        if (!levelfile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data, report)) {
            std::fprintf(stderr, "%s: %s is no level file (%s)\n", kTool, plain[0].c_str(),
                         report.magic ? "header cut short" : "no LVL magic");
            return 1;
        }
        if (!report.complete)
            std::fprintf(stderr, "%s: %s is cut short: %s\n", kTool, plain[0].c_str(),
                         levelfile::DescribeLoss(report).c_str());
        if (report.reservedSet)
            std::fprintf(stderr, "%s: %s has reserved bytes set; they are not kept\n", kTool,
                         plain[0].c_str());
        // Only the file name goes into the source text, so the result does not depend on the
        // folder the level was in.
        std::string name = fs::path(plain[0]).filename().string();
        return toolfile::WriteThrough(kTool, plain[1], levelsrc::Decompile(data, name)) ? 0 : 1;
    }
    if (mode == "build") {
        if (root.empty() || outDir.empty() || !plain.empty()) return Usage();
        std::error_code ec;
        std::vector<fs::path> sources;
        // The error_code forms stop the loop instead of throwing when the walk fails.
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".lvs") sources.push_back(it->path());
        // A walk that broke off has an incomplete list, so nothing is compiled from it.
        if (ec) {
            std::fprintf(stderr, "%s: cannot list %s: %s\n", kTool, root.string().c_str(),
                         ec.message().c_str());
            return 1;
        }
        // Directory order is unspecified; sorting makes the order of compiling and of messages
        // repeatable.
        std::sort(sources.begin(), sources.end());
        size_t compiled = 0;
        for (const fs::path& src : sources) {
            fs::path rel = fs::relative(src, root);
            fs::path out = outDir / rel;
            // Drops only the last extension: with --out gen, Levels/Castle/Level_000_000.lvs under
            // the root becomes gen/Levels/Castle/Level_000_000, and a.b.lvs would become a.b.
            out.replace_extension();
            // The bool adds 0 or 1. A failed source does not end the loop, so one run shows the
            // errors of all sources. With root work/data the messages name files as
            // data/Levels/..., without the leading folders.
            compiled += CompileOne(src, (root.filename() / rel).string(), out, checked, corpus);
        }
        const char* plural = sources.size() == 1 ? "" : "s";
        // A root without sources passes too: 0 equals 0, so it prints "0 levels compiled" and
        // exits with 0.
        if (compiled == sources.size())
            std::printf("%s: %zu level%s compiled\n", kTool, sources.size(), plural);
        else
            std::printf("%s: %zu of %zu level%s compiled\n", kTool, compiled, sources.size(), plural);
        return compiled == sources.size() ? 0 : 1;
    }
    return Usage();
}

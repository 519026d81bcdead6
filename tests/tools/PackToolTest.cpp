/*
 * Runs the pack tool through the shell on small trees of files, then opens what it wrote with the
 * game's own PackFile and compares names and bytes. The trees, the output and the command use
 * relative paths, so all of them depend on one working directory. The last test runs no tool: it
 * walks the source trees and holds them against the pack already in the run directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Engine/Core/DataFile.h"
#include "tests/support/DataTestSupport.h"

namespace fs = std::filesystem;
using datatest::DataTest;
using wmtest::ReadFile;
using wmtest::WriteFile;

namespace {

// Only A to Z change; other bytes pass as they are, so "Data\Menu\MAIN.ini" becomes
// "data\menu\main.ini".
std::string Fold(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Every entry of the pack, read back through the reader: name -> bytes.
std::map<std::string, std::string> ReadAll(PackFile& pack) {
    std::map<std::string, std::string> all;
    for (int i = 0; i < pack.EntryCount(); ++i) {
        const std::string& name = pack.Entry(i).name;
        int size = -1;
        FileBuffer b = pack.Load(name.c_str(), &size);
        EXPECT_NE(b, nullptr) << name;
        // A null buffer can't become a string; the entry is then missing from the map, too.
        if (!b) continue;
        // The length is given because contents may hold zero bytes.
        all[name] = std::string(b, size_t(size));
        DataFreeFile(b);
    }
    return all;
}

using PackToolTest = DataTest;

TEST_F(PackToolTest, RoundTripIsByteIdenticalAndOneNameInTwoTreesIsRefused) {
    // 40 rounds of all 256 values make 10240 bytes, so a stop at a zero or a changed line end
    // would show.
    std::string allBytes;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 256; ++c) allBytes.push_back(char(c));
    WriteFile("a/Menu/Main.ini", "[Menu]\r\nold = 1\r\n");
    WriteFile("a/Sound/bytes.bin", allBytes);
    WriteFile("a/empty.txt", "");
    // Names with a leading dot stay out of the pack: the expected map below has no .keep.
    WriteFile("a/.keep", "");
    WriteFile("a/Deep/er/still/x.anm", "*X 1\n");
    WriteFile("b/menu/MAIN.ini", "[Menu]\nnew = 2\n");
    WriteFile("b/extra.txt", "extra");

    // The same name in two trees (in other case): neither wins, nothing is written.
    const std::string cmd =
        std::string("'") + WM_BINARY_DIR +
        "/tools/packtool/wm_packtool' --out out.dat --prefix 'Data\\' a b missing > /dev/null 2>&1";
    ASSERT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists("out.dat"));

    fs::remove("b/menu/MAIN.ini");
    // The same command now passes, with "missing" still no directory, so only the clash caused the
    // refusal.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists("out.dat.tmp"));

    PackFile pack;
    ASSERT_EQ(pack.Open("out.dat"), 1);
    const std::map<std::string, std::string> expect = {
        {"Data\\Deep\\er\\still\\x.anm", "*X 1\n"},
        {"Data\\Menu\\Main.ini", "[Menu]\r\nold = 1\r\n"},
        {"Data\\Sound\\bytes.bin", allBytes},
        {"Data\\empty.txt", ""},
        {"Data\\extra.txt", "extra"},
    };
    EXPECT_EQ(ReadAll(pack), expect);

    // And through the layer, by the name the game uses.
    ASSERT_NE(DataAddSource("out.dat", "Data\\", 1), 0);
    EXPECT_EQ(datatest::LoadAsString("menu\\MAIN.ini"), "[Menu]\r\nold = 1\r\n");
}

TEST_F(PackToolTest, BadArgumentsFail) {
    const std::string tool = std::string("'") + WM_BINARY_DIR + "/tools/packtool/wm_packtool'";
    EXPECT_NE(std::system((tool + " > /dev/null 2>&1").c_str()), 0);
    EXPECT_NE(std::system((tool + " --out x.dat > /dev/null 2>&1").c_str()), 0);
    EXPECT_FALSE(fs::exists("x.dat"));
}

// The build's own pack holds data/ and the generated tree (no name in
// both), each entry byte-identical to its file.
TEST_F(PackToolTest, TheBuiltPackHoldsEveryDataFileByteIdentical) {
    const fs::path trees[] = {fs::path(WM_SOURCE_DIR) / "data", fs::path(WM_GEN_DATA_DIR)};
    std::map<std::string, fs::path> files;  // folded stored name -> source
    for (const fs::path& t : trees) {
        if (!fs::is_directory(t)) continue;
        for (const auto& e : fs::recursive_directory_iterator(t)) {
            if (!e.is_regular_file()) continue;
            fs::path rel = fs::relative(e.path(), t);
            bool hidden = false;
            std::string name = "Data";
            for (const auto& part : rel) {
                // One part with a leading dot hides the file, at any depth; only the path below
                // the tree counts.
                hidden = hidden || part.string()[0] == '.';
                name += '\\';
                name += part.string();
            }
            if (!hidden) files[Fold(name)] = e.path();
        }
    }
    PackFile pack;
    ASSERT_EQ(pack.Open((fs::path(WM_RUN_DIR) / "Wobblemunk.dat").c_str()), 1);
    const auto all = ReadAll(pack);
    // The count finds a file left out; the loop finds an entry without a file.
    EXPECT_EQ(all.size(), files.size());
    for (const auto& [name, bytes] : all) {
        auto it = files.find(Fold(name));
        ASSERT_NE(it, files.end()) << name << " has no source file";
        // EXPECT_TRUE keeps a mismatch from printing both files whole.
        EXPECT_TRUE(bytes == ReadFile(it->second)) << name << " differs from " << it->second;
    }
    // The text table ships as UTF-16LE.
    auto tt = all.find("Data\\Texts\\eng\\str_eng.txt");
    ASSERT_NE(tt, all.end());
    EXPECT_EQ(tt->second.substr(0, 2), "\xFF\xFE");
}

}  // namespace

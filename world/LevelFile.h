#pragma once
// The binary level file "Level_%03d_%03d": an 88-byte header, then back to
// back the lights, placed elements, items, ambient sounds, muted global
// sound ids and the 32 x 22 wind map. Little-endian throughout.
//
// This unit only turns bytes into records and back; it knows nothing of
// the world. The game's level loader, the level compiler and its
// decompiler all go through it, so there is one idea of the layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace levelfile {

constexpr size_t kHeaderSize = 88;
constexpr size_t kLightSize = 24;
constexpr size_t kElementSize = 84;
constexpr size_t kItemSize = 26;
constexpr size_t kSoundSize = 78;
constexpr size_t kMutedSize = 4;
constexpr int kColumns = 32;
constexpr int kRows = 22;
constexpr size_t kWindSize = size_t(kColumns) * kRows;  // 704

// Name fields, terminator included: what a name may hold is one less.
constexpr size_t kElementNameField = 32;  // also the background name
constexpr size_t kItemNameField = 20;
constexpr size_t kSoundNameField = 64;

// Element record flag bits.
constexpr uint32_t kFileSolid = 1u << 0;
constexpr uint32_t kFileShown = 1u << 1;
constexpr uint32_t kFileExtra = 1u << 2;  // kept, read by nobody
constexpr uint32_t kFileLadderMark = 1u << 3;
constexpr uint32_t kFileMirrorX = 1u << 4;
constexpr uint32_t kFileMirrorY = 1u << 5;
constexpr uint32_t kFileSwitchOn = 1u << 6;
constexpr uint32_t kFileSwitchOff = 1u << 7;
constexpr uint32_t kFileAnimated = 1u << 8;

struct LightRecord {
    uint32_t colour = 0;  // 0xRRGGBB
    int32_t x = 0, y = 0;
    int32_t radius = 0;
    int32_t kind = 0;
    uint32_t coronaColour = 0;  // 0xAARRGGBB
};

struct ElementRecord {
    std::string name;  // at most 31 characters
    int32_t x = 0, y = 0, w = 0, h = 0;
    uint32_t flags = 0;
    int32_t sortPriority = 0;  // 0 = the definition's
    int32_t control = 0;       // raw; the loader keeps only 0..8
    int32_t param = 0;
    uint32_t colour = 0x808080;
};

struct ItemRecord {
    std::string name;  // at most 19 characters
    int16_t x = 0, y = 0;
    int16_t value = 0;
};

struct SoundRecord {
    std::string name;  // "Group.Name", at most 63 characters
    int16_t x = 0, y = 0;
    uint16_t volume = 0;
    int32_t periodMin = 0, periodMax = 0;  // ms
};

struct LevelFileData {
    uint8_t ambientRed = 255, ambientGreen = 255, ambientBlue = 255;
    int32_t lightMode = 1;
    std::string background;   // at most 31 characters
    uint16_t headerWord = 0;  // the header's 16-bit value at 68, kept as read
    std::vector<LightRecord> lights;
    std::vector<ElementRecord> elements;
    std::vector<ItemRecord> items;
    std::vector<SoundRecord> sounds;
    std::vector<uint32_t> muted;
    uint8_t wind[kWindSize] = {};
};

// What a read found, for the caller's one log line.
struct ReadReport {
    bool magic = false;     // the first four bytes are "LVL\0"
    bool header = false;    // the whole header is there
    bool complete = false;  // every declared record and the wind map fit
    // Declared and kept counts: lights, elements, items, sounds, muted ids.
    uint32_t declared[5] = {};
    uint32_t kept[5] = {};
    bool wind = false;  // the wind map was there (else it reads as zeros)
    // Reserved bytes that were not zero (the header's 11, 16..19, 70..87 and
    // the element records' last 16): a writer would not give them back.
    bool reservedSet = false;
};

// Fills data from the bytes. Nothing is read past size: each record is
// taken only when it lies wholly inside the file; the first one that does
// not ends the reading, and everything after it is dropped (the wind map
// then stays zero). Names are cut at their field's end. Returns false when
// the magic or the header is missing (data keeps its defaults).
bool Read(const uint8_t* bytes, size_t size, LevelFileData& data, ReadReport& report);

// The file's bytes: 88 + 24 L + 84 E + 26 I + 78 S + 4 M + 704. Names longer
// than their field are cut (callers check lengths first).
std::string Write(const LevelFileData& data);

// "lights 3/3, elements 12/40, ..." for the log line of a damaged file.
std::string DescribeLoss(const ReadReport& report);

}  // namespace levelfile

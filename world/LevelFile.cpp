/*
 * Converts between the bytes of a level file and a LevelFileData, field by field at fixed offsets.
 * Read checks the magic and the header, then walks five record sections with one shared offset,
 * and takes the wind map last. How much of each section survived goes into the ReadReport, which
 * DescribeLoss turns into text. Write emits the same fields in the same order, so a change to a
 * field's place or width has to be made in both.
 */
#include "world/LevelFile.h"

#include <cstring>

namespace levelfile {

namespace {

// Assembled byte by byte, so neither the pointer's alignment nor the host's byte order matters: 78
// 56 34 12 gives 0x12345678. Each byte is widened before its shift, which keeps the top one out of
// the sign bit of an int.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The cast restores the sign: bytes FF FF read as 65535 in U16 and become -1 here.
int16_t I16(const uint8_t* p) { return int16_t(U16(p)); }

// A name field may lack its terminator: stop at the first zero or one
// short of the field, so the copy always fits the game's buffers.
std::string Name(const uint8_t* p, size_t field) {
    size_t n = 0;
    while (n + 1 < field && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

bool AnySet(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return true;
    return false;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
// Appends exactly `field` bytes with at least one zero at the end, which keeps all later offsets
// right. In a field of 32, "abc" takes 3 + 29 zeros and a 40-character name 31 + 1. The field must
// be at least 1.
void PutName(std::string& out, const std::string& name, size_t field) {
    size_t n = name.size() < field - 1 ? name.size() : field - 1;
    out.append(name, 0, n);
    out.append(field - n, '\0');
}

// Reads `count` records of `recordSize` bytes at `offset`, as many as lie
// wholly inside the file. Returns how many were read; offset moves past them.
template <class Fn>
uint32_t Records(const uint8_t* bytes, size_t size, size_t& offset, uint32_t count, size_t recordSize,
                 Fn&& read) {
    // Dividing the bytes left, instead of multiplying count by recordSize, means a huge declared
    // count cannot overflow. With 100 bytes left and 24-byte records room is 4, so a count of 10
    // reads 4 and moves the offset by 96.
    size_t room = offset <= size ? (size - offset) / recordSize : 0;
    uint32_t n = uint64_t(count) < uint64_t(room) ? count : uint32_t(room);
    for (uint32_t i = 0; i < n; ++i) {
        read(bytes + offset);
        offset += recordSize;
    }
    return n;
}

}  // namespace

// The report is reset here but data is not: records are appended to its vectors, so pass a fresh
// LevelFileData. True means only that magic and header were there; a file cut later also returns
// true, and report.complete tells the difference.
bool Read(const uint8_t* bytes, size_t size, LevelFileData& data, ReadReport& report) {
    report = ReadReport{};
    // The size test has to come before memcmp, which reads four bytes. The fourth is the zero
    // after "LVL".
    if (!bytes || size < 4 || std::memcmp(bytes, "LVL\0", 4) != 0) return false;
    report.magic = true;
    if (size < kHeaderSize) return false;
    report.header = true;

    const uint8_t* h = bytes;
    report.declared[0] = U32(h + 4);
    data.ambientBlue = h[8];
    data.ambientGreen = h[9];
    data.ambientRed = h[10];
    data.lightMode = I32(h + 12);
    report.declared[1] = U32(h + 20);
    data.background = Name(h + 24, kElementNameField);
    report.declared[2] = U32(h + 56);
    report.declared[3] = U32(h + 60);
    report.declared[4] = U32(h + 64);
    data.headerWord = U16(h + 68);
    report.reservedSet = h[11] || AnySet(h + 16, 4) || AnySet(h + 70, 18);

    size_t at = kHeaderSize;
    // Each section is read only when the one before it was whole: after a
    // cut, the later sections' offsets mean nothing.
    bool whole = true;
    // Sections share `at`, so the calls below must stay in file order. If 3 of 5 declared lights
    // fit, kept[0] is 3, whole turns false and the other four kept counts stay 0.
    auto section = [&](int k, size_t recordSize, auto&& read) {
        if (!whole) return;
        report.kept[k] = Records(bytes, size, at, report.declared[k], recordSize, read);
        whole = report.kept[k] == report.declared[k];
    };
    section(0, kLightSize, [&](const uint8_t* p) {
        LightRecord r;
        r.colour = U32(p);
        r.x = I32(p + 4);
        r.y = I32(p + 8);
        r.radius = I32(p + 12);
        r.kind = I32(p + 16);
        r.coronaColour = U32(p + 20);
        data.lights.push_back(r);
    });
    section(1, kElementSize, [&](const uint8_t* p) {
        ElementRecord r;
        r.name = Name(p, kElementNameField);
        r.x = I32(p + 32);
        r.y = I32(p + 36);
        r.w = I32(p + 40);
        r.h = I32(p + 44);
        r.flags = U32(p + 48);
        r.sortPriority = I32(p + 52);
        r.control = I32(p + 56);
        r.param = I32(p + 60);
        r.colour = U32(p + 64);
        if (AnySet(p + 68, 16)) report.reservedSet = true;
        data.elements.push_back(std::move(r));
    });
    section(2, kItemSize, [&](const uint8_t* p) {
        ItemRecord r;
        r.name = Name(p, kItemNameField);
        r.x = I16(p + 20);
        r.y = I16(p + 22);
        r.value = I16(p + 24);
        data.items.push_back(std::move(r));
    });
    section(3, kSoundSize, [&](const uint8_t* p) {
        SoundRecord r;
        r.name = Name(p, kSoundNameField);
        r.x = I16(p + 64);
        r.y = I16(p + 66);
        r.volume = U16(p + 68);
        // Offsets 70 and 74 are not multiples of four; that works because I32 reads single bytes.
        r.periodMin = I32(p + 70);
        r.periodMax = I32(p + 74);
        data.sounds.push_back(std::move(r));
    });
    section(4, kMutedSize, [&](const uint8_t* p) { data.muted.push_back(U32(p)); });

    // The subtraction cannot wrap: at starts at kHeaderSize, which size has been checked to reach,
    // and Records moves it only past records that fit. Bytes after the wind map are ignored.
    if (whole && size - at >= kWindSize) {
        std::memcpy(data.wind, bytes + at, kWindSize);
        report.wind = true;
    }
    report.complete = whole && report.wind;
    return true;
}

// The counts come from the vectors' sizes, not from an earlier report, so records lost in a cut
// read are not declared again.
std::string Write(const LevelFileData& data) {
    std::string out;
    out.reserve(kHeaderSize + kLightSize * data.lights.size() + kElementSize * data.elements.size() +
                kItemSize * data.items.size() + kSoundSize * data.sounds.size() +
                kMutedSize * data.muted.size() + kWindSize);
    // The explicit length keeps the zero, which a plain append of the literal would drop.
    out.append("LVL\0", 4);
    Put32(out, uint32_t(data.lights.size()));
    out.push_back(char(data.ambientBlue));
    out.push_back(char(data.ambientGreen));
    out.push_back(char(data.ambientRed));
    out.push_back('\0');
    Put32(out, uint32_t(data.lightMode));
    Put32(out, 0);
    Put32(out, uint32_t(data.elements.size()));
    PutName(out, data.background, kElementNameField);
    Put32(out, uint32_t(data.items.size()));
    Put32(out, uint32_t(data.sounds.size()));
    Put32(out, uint32_t(data.muted.size()));
    Put16(out, data.headerWord);
    // Reserved bytes 70 to 87, which bring the header to 88 bytes; the first light must start
    // right after them.
    out.append(18, '\0');

    for (const LightRecord& r : data.lights) {
        Put32(out, r.colour);
        Put32(out, uint32_t(r.x));
        Put32(out, uint32_t(r.y));
        Put32(out, uint32_t(r.radius));
        Put32(out, uint32_t(r.kind));
        Put32(out, r.coronaColour);
    }
    for (const ElementRecord& r : data.elements) {
        PutName(out, r.name, kElementNameField);
        Put32(out, uint32_t(r.x));
        Put32(out, uint32_t(r.y));
        Put32(out, uint32_t(r.w));
        Put32(out, uint32_t(r.h));
        Put32(out, r.flags);
        Put32(out, uint32_t(r.sortPriority));
        Put32(out, uint32_t(r.control));
        Put32(out, uint32_t(r.param));
        Put32(out, r.colour);
        // The fields above fill 68 bytes; these 16 make up kElementSize.
        out.append(16, '\0');
    }
    for (const ItemRecord& r : data.items) {
        PutName(out, r.name, kItemNameField);
        Put16(out, uint16_t(r.x));
        Put16(out, uint16_t(r.y));
        Put16(out, uint16_t(r.value));
    }
    for (const SoundRecord& r : data.sounds) {
        PutName(out, r.name, kSoundNameField);
        Put16(out, uint16_t(r.x));
        Put16(out, uint16_t(r.y));
        Put16(out, r.volume);
        Put32(out, uint32_t(r.periodMin));
        Put32(out, uint32_t(r.periodMax));
    }
    for (uint32_t id : data.muted) Put32(out, id);
    out.append(reinterpret_cast<const char*>(data.wind), kWindSize);
    return out;
}

std::string DescribeLoss(const ReadReport& report) {
    // In the index order of declared and kept. "muted ids" with its terminator fills all 10
    // characters, so a longer label needs a wider array.
    static const char kWhat[5][10] = {"lights", "elements", "items", "sounds", "muted ids"};
    std::string s;
    for (int k = 0; k < 5; ++k) {
        if (k) s += ", ";
        s += kWhat[k];
        s += ' ';
        s += std::to_string(report.kept[k]);
        s += '/';
        s += std::to_string(report.declared[k]);
    }
    s += report.wind ? ", wind map" : ", no wind map";
    return s;
}

}  // namespace levelfile

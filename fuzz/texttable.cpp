// Fuzzes the text table: the input is read as the UTF-16LE table file.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Engine/Core/StringTable.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir inTemp;
    std::u16string text;
    // Each pair of bytes makes one character, low byte first, so 41 00 becomes 0x0041. The bound i
    // + 1 < size drops an odd last byte and leaves the text empty for inputs under two bytes.
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    StringTable table(StringTable::kMaxEntries);
    table.Parse(text.data(), text.size());
    if (table.count < 0 || table.count > StringTable::kMaxEntries) std::abort();
    for (int i = 0; i < table.count && i < 8; ++i) {
        if (table.GetText(table.entries[size_t(i)].key) == nullptr) std::abort();
    }
    // A lookup must give a non-null pointer even for a key the table may not hold.
    if (!table.GetText("Missing_key")) std::abort();
    return 0;
}

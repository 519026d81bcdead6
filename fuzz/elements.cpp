// Fuzzes the element file reader: the input is one "Elements\<group>.ini".

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzQuiet.h"
#include "world/World.h"

// Parses the input as element text into a World that is built once and cleared before each parse,
// then checks the tables for unterminated strings and control kinds out of range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir here;  // the reader logs every element it registers
    static std::unique_ptr<World> world = std::make_unique<World>();
    ElementDefs::Clear(*world);
    // The copy adds the terminator the raw input lacks; a zero byte inside it ends the text early.
    std::string text(reinterpret_cast<const char*>(data), size);
    ElementDefs::ParseGroupText(*world, text.c_str());
    for (int i = 1; i < kMaxElementDefs; ++i) {
        const ElementDef& d = world->ElementDefTable[i];
        if (strnlen(d.name, sizeof d.name) >= sizeof d.name) std::abort();
        if (strnlen(d.group, sizeof d.group) >= sizeof d.group) std::abort();
        if (d.CONTROL < 0 || d.CONTROL >= kElementControlKinds) std::abort();
        if (d.registered && d.name[0]) {
            // A repeated name may resolve to an earlier entry but not a later one: with copies at
            // 3 and 7, checking 7 accepts 3.
            const int found = ElementDefs::FindByName(*world, d.name);
            if (found < 1 || found > i) std::abort();
        }
    }
    for (const ElementGroup& g : world->ElementGroupTable) {
        if (strnlen(g.name, sizeof g.name) >= sizeof g.name) std::abort();
        if (strnlen(g.PATH, sizeof g.PATH) >= sizeof g.PATH) std::abort();
    }
    if (world->ElementGroupTable[0].name[0] || world->ElementDefTable[0].registered) std::abort();
    return 0;
}

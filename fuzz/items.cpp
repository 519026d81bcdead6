// Fuzzes the item definition reader: the input is one "Items\items.ini".

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzQuiet.h"
#include "world/World.h"

// Parses the input as item text into a World reused between calls, checks the definition table,
// then places each defined item by name. The old definitions are released and the count zeroed
// first, so each input starts its own table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir here;
    static std::unique_ptr<World> world = std::make_unique<World>();
    ItemDefs::Release(*world);
    world->ItemDefCount = 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    ItemDefs::ParseText(*world, text.c_str());
    if (world->ItemDefCount < 0 || world->ItemDefCount > kMaxItemDefs) std::abort();
    for (int k = 0; k < kMaxItemDefs; ++k) {
        const ItemDef& d = world->ItemDefTable[k];
        // A definition's kind must equal its index; the checks below also cover entries past the
        // count, which must hold valid values even when unused.
        if (k < world->ItemDefCount && d.kind != k) std::abort();
        if (d.NUMBER < 0 || d.NUMBER >= kItemAnimations) std::abort();
        if (strnlen(d.name, sizeof d.name) >= sizeof d.name) std::abort();
        if (strnlen(d.SOUND, sizeof d.SOUND) >= sizeof d.SOUND) std::abort();
        if (strnlen(d.PICKUP_EFFECT.name, sizeof d.PICKUP_EFFECT.name) >= sizeof d.PICKUP_EFFECT.name)
            std::abort();
        if (strnlen(d.ANIMATION_FILE, sizeof d.ANIMATION_FILE) >= sizeof d.ANIMATION_FILE) std::abort();
    }
    // Placing every kind by name never takes a slot for kind 0.
    static ItemInstance slots[kMaxLevelItems];
    // The slots are static, so items placed for the previous input would otherwise still occupy
    // them.
    for (ItemInstance& s : slots) s = ItemInstance();
    for (int k = 0; k < world->ItemDefCount; ++k) {
        ItemInstance* it = ItemInstances::Place(*world, slots, nullptr, 0, 0, 10, 10,
                                                world->ItemDefTable[k].name, 1, kItemLevelLifetime);
        // A null result is accepted; only a returned slot is checked.
        if (it && it->kind == 0) std::abort();
    }
    return 0;
}

// The placed items of a level on the frame: each centred on its point,
// raised by its bobbing, keyed.

#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"
#include "world/World.h"

void Level::DrawItems(const World& world, Surface* surface, uint32_t frame) const {
    if (!surface) return;
    for (int i = 0; i < kMaxLevelItems; ++i) {
        const ItemInstance& it = items[i];
        if (!it.kind || !it.visible) continue;
        const ItemDef* def = ItemDefs::Get(world, it.kind);
        Surface* cells = nullptr;
        RECT src{};
        it.GetFrame(world, &cells, &src);
        if (!cells) continue;
        const int lift = def ? ItemInstances::BobOffset(i, def->FLY, int32_t(frame)) : 0;
        int x = int(it.x) - (src.right - src.left) / 2;
        int y = int(it.y) - lift - (src.bottom - src.top) / 2;
        if (Graphics::ClipBlit(&x, &y, &src)) surface->BltFast(x, y, cells, &src, DDBLTFAST_SRCCOLORKEY);
    }
}

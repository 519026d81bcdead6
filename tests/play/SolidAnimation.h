#pragma once
// An animation of one sequence, one frame: a size x size square of one
// colour (keyed on magenta), shown for a second. Needs Graphics::Init.

#include <cstring>
#include <memory>

#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"

namespace playtest {

inline std::unique_ptr<Animation> SolidAnimation(const char* sequence, int size, uint16_t colour) {
    auto a = std::make_unique<Animation>();
    AnimSurface& s = a->surfaces.emplace_back();
    Graphics::CreateSurface(unsigned(size), unsigned(size), &s.surface, DDSCAPS_OFFSCREENPLAIN);
    s.surface->ColorFill(nullptr, colour);
    s.surface->SetColorKey(0xF81F);
    s.columns = s.rows = 1;
    s.cellWidth = s.cellHeight = size;
    AnimSequence& q = a->sequences.emplace_back();
    std::snprintf(q.name, sizeof q.name, "%s", sequence);
    q.frames.resize(1);
    q.frames[0].delay = 1000;
    return a;
}

}  // namespace playtest

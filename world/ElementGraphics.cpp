/*
 * Loads element pictures and animations from disk, keeps only those a level needs, and composes
 * the level picture into a 16-bit pixel buffer. ReleaseUnused picks the definitions a level names
 * and loads them; PrerenderLevel then sorts the elements and draws background tiles and still
 * elements through Draw and BlendBitmap. Scaled and tinted pictures are shared through the world's
 * picture cache, which is emptied whenever definitions change. Animated elements are left out of
 * that picture: DrawBackground only assigns their animations, which AnimateElements steps and
 * DrawAnimatedElements blits, so it has to run before those two.
 */
#include "world/ElementGraphics.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"
#include "world/World.h"
#include "world/WorldPath.h"

namespace {

// 64 MiB of pixel data. Put checks it before adding, and a single picture larger than this is
// still stored, alone.
constexpr size_t kMaxCacheBytes = size_t(64) << 20;

// Tried in this order, so a .bmp wins over a .jpg of the same name. The arguments are directory,
// name and suffix: "Elements", "Box", "m" gives Elements\Boxm.bmp.
const char* const kPictureFormats[] = {"%s\\%s%s.bmp", "%s\\%s%s.pcx", "%s\\%s%s.tga", "%s\\%s%s.jpg"};

// The first of name + suffix's pictures in directory that loads.
bool LoadPicture(const char* directory, const char* name, const char* suffix, Bitmap& out) {
    for (const char* format : kPictureFormats) {
        char path[320];
        snprintf(path, sizeof path, format, directory, name, suffix);
        if (out.Load(path, 0)) return true;
    }
    return false;
}

// Loads into the definition's own animation object (kept, so that elements
// pointing at it never dangle); 1 when the script was read.
int LoadAnimationInto(std::unique_ptr<Animation>& anim, const char* directory, const char* file) {
    char base[300], path[320];
    snprintf(base, sizeof base, "%s\\", directory);
    snprintf(path, sizeof path, "%s\\%s", directory, file);
    if (!anim)
        anim = std::make_unique<Animation>();
    else
        anim->Clear();
    return anim->Load(base, path);
}

// A picture of any depth as 32 bits of the same size, fully opaque.
std::unique_ptr<Bitmap> Opaque32(const Bitmap& src) {
    if (src.Empty()) return nullptr;
    auto out = std::make_unique<Bitmap>(src.width, src.height, 32);
    if (out->Empty() || !out->ConvertFrom(src)) return nullptr;
    // Pixels are stored blue, green, red, alpha, so every fourth byte from offset 3 is alpha.
    for (size_t i = 3; i < out->size; i += 4) out->pixels[i] = 255;
    return out;
}

// Packs 8-bit channels into 5-6-5 by dropping the low bits: 255, 128, 0 becomes 0xF800 | 0x0400 |
// 0 = 0xFC00. Channels must be at most 255; blue is not masked and a larger one would spill into
// green.
inline uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

}  // namespace

// ---- the cache ----

uint64_t ElementPictureCache::Key(int defIndex, int w, int h, int tinted, uint32_t colour) {
    // 9 bits of definition, 12 of each side, the tint flag, 24 of colour.
    return (uint64_t(defIndex & 0x1FF) << 49) | (uint64_t(w & 0xFFF) << 37) | (uint64_t(h & 0xFFF) << 25) |
           (uint64_t(tinted ? 1 : 0) << 24) | (tinted ? (colour & 0xFFFFFF) : 0);
}

// The result stays owned by the cache and is valid only until the next Clear, or a Put that clears
// or replaces it.
const Bitmap* ElementPictureCache::Find(uint64_t key) const {
    if (!enabled) return nullptr;
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second.get();
}

const Bitmap* ElementPictureCache::Put(uint64_t key, std::unique_ptr<Bitmap> picture) {
    if (!enabled || !picture) return nullptr;
    // Nothing is evicted singly: when the budget would be exceeded the whole cache goes, and with
    // it every pointer handed out earlier. Draw therefore blends a picture before it asks for
    // another.
    if (bytes_ + picture->size > kMaxCacheBytes) Clear();
    bytes_ += picture->size;
    auto& slot = map_[key];
    // A replaced picture gives its bytes back, which keeps bytes_ equal to the sum of the stored
    // sizes.
    if (slot) bytes_ -= slot->size;
    slot = std::move(picture);
    return slot.get();
}

void ElementPictureCache::Clear() {
    map_.clear();
    bytes_ = 0;
}

// ---- definition graphics ----

namespace ElementDefs {

// Tries a still picture first, with optional "m" mask and "a" alpha pictures and optional
// animations; without one the definition must have an animation script. Returns 0 only when
// neither is found.
int LoadFiles(const char* directory, const char* name, ElementDef& def) {
    Bitmap picture, alpha, mask;
    char file[kElementNameSize + 8];
    if (LoadPicture(directory, name, "", picture)) {
        if (LoadPicture(directory, name, "m", mask)) {
            // A size mismatch is only logged. The mask is still created at the picture's size,
            // because tinting pairs the two.
            if (mask.width != picture.width || mask.height != picture.height)
                LogPrintf("image and mask-channel sizes don't match! %s\n", name);
            def.pMask = std::make_unique<Bitmap>(picture.width, picture.height, 32);
            if (def.pMask->Empty() || !def.pMask->ConvertFrom(mask)) def.pMask.reset();
        } else {
            def.pMask.reset();
        }
        def.pPicture = Opaque32(picture);
        // The alpha picture comes after Opaque32, which sets every alpha byte to 255 and would
        // wipe it out.
        if (def.pPicture && LoadPicture(directory, name, "a", alpha)) {
            if (alpha.width != picture.width || alpha.height != picture.height)
                LogPrintf("image and alpha-channel sizes don't match! %s\n", name);
            def.pPicture->SetAlphaFrom(alpha);
        }
        snprintf(file, sizeof file, "%s.anm", name);
        // Without a script hasAnimation becomes 0, yet pAnimation still exists, emptied. Code that
        // wants to know whether there is an animation has to test hasAnimation, not the pointer.
        def.hasAnimation = LoadAnimationInto(def.pAnimation, directory, file);
        snprintf(file, sizeof file, "%sm.anm", name);
        LoadAnimationInto(def.pMaskAnimation, directory, file);
        return 1;
    }
    snprintf(file, sizeof file, "%s.anm", name);
    if (!LoadAnimationInto(def.pAnimation, directory, file)) {
        LogPrintf("Not found any graphics:%s\n", name);
        return 0;
    }
    // The first cell stands for the picture: at 32 bits and opaque whatever
    // its file's depth, so that sizing and a static draw of it both work.
    def.pPicture = Opaque32(def.pAnimation->preview);
    def.pMask.reset();
    def.hasAnimation = 1;
    snprintf(file, sizeof file, "%sm.anm", name);
    LoadAnimationInto(def.pMaskAnimation, directory, file);
    return 1;
}

// Returns 1 when a load was attempted, 0 when the index is out of range, unregistered or already
// loaded. Whether graphics were found is in d.loaded.
int LoadGraphics(World& world, int index) {
    if (index < 1 || index >= kMaxElementDefs) return 0;
    ElementDef& d = world.ElementDefTable[index];
    if (!d.registered || d.loaded) return 0;
    char directory[kElementNameSize * 2 + 16] = "Elements";
    // Group 0 means no group; the files are then looked for directly in Elements.
    const int g = ElementGroups::FindByName(world, d.group);
    const char* path = g && world.ElementGroupTable[g].name[0] ? world.ElementGroupTable[g].PATH : "";
    if (path[0] && !WorldJoinName(directory, sizeof directory, "Elements", path)) return 1;
    d.loaded = LoadFiles(directory, d.name, d);
    // Cache keys hold the definition's index, not its content, so pictures made from earlier
    // graphics would otherwise still be found.
    world.ElementPictures.Clear();
    return 1;
}

// Works as mark and sweep: collect the indices the level uses, mark all definitions unused, unmark
// the collected ones, release what is still marked, then load what is missing. Definitions shared
// with the previous level stay in memory and are not read again.
void ReleaseUnused(World& world, const Level& level) {
    int background = FindByName(world, level.backgroundName);
    if (!background) background = FindByName(world, "Back000");

    // A level names a few definitions hundreds of times: look each up once.
    std::vector<int> used;
    std::vector<std::pair<std::string, int>> known;
    auto Use = [&](const char* name) {
        auto hit = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == name; });
        const int index = hit != known.end() ? hit->second : FindByName(world, name);
        if (hit == known.end()) known.emplace_back(name, index);
        used.push_back(index);
    };
    for (const PlacedElement& e : level.elements)
        if (e.flags & PlacedPresent) Use(e.name);
    for (int i = 1; i < kMaxLifts; ++i)
        if (world.LiftTable[i].used) Use(world.LiftTable[i].image);
    // May be 0 when neither background exists, just as an unknown element name may be; the range
    // checks below and in LoadGraphics skip it.
    used.push_back(background);

    for (ElementDef& d : world.ElementDefTable) d.notInLevel = 1;
    for (int index : used)
        if (index > 0 && index < kMaxElementDefs) world.ElementDefTable[index].notInLevel = 0;
    for (ElementDef& d : world.ElementDefTable) {
        if (!d.notInLevel || !d.loaded) continue;
        // The animation objects stay (cleared): elements of other levels may
        // still point at them.
        d.pPicture.reset();
        d.pMask.reset();
        if (d.pAnimation) d.pAnimation->Clear();
        if (d.pMaskAnimation) d.pMaskAnimation->Clear();
        d.hasAnimation = 0;
        // Lets LoadGraphics read the files again when a later level names this definition.
        d.loaded = 0;
    }
    world.ElementPictures.Clear();
    int count = 0;
    // Indices repeat once per placed element; after the first successful load the further calls
    // return 0 and add nothing to the count.
    for (int index : used) count += LoadGraphics(world, index);
    LogPrintf("Elements Loaded: %d\n", count);
}

}  // namespace ElementDefs

// ---- drawing ----

namespace Element {

// pitch counts 16-bit pixels, not bytes, and the clip's right and bottom are exclusive. A 32-bit
// picture is blended by its alpha; a 16-bit one is copied as it is, without alpha or mirroring.
void BlendBitmap(const Bitmap& bitmap, int x, int y, uint16_t* pixels, int pitch, unsigned mirror,
                 const RECT& clip) {
    if (!pixels || bitmap.Empty()) return;
    const int w = int(bitmap.width), h = int(bitmap.height);
    const int bytes = int(bitmap.bpp / 8);
    // Also rejects a bitmap whose buffer is smaller than its dimensions claim, since the loops
    // below index by width and height alone.
    if ((bitmap.bpp != 32 && bitmap.bpp != 16) || size_t(bitmap.size) < size_t(w) * size_t(h) * size_t(bytes))
        return;  // another depth is not drawn
    // 64-bit arithmetic keeps x + w from overflowing for far-off positions. With x = -10, w = 64
    // and a clip starting at 0, left is 0 and right is 54, so drawing starts at source column 10.
    const int64_t left = std::max<int64_t>({x, clip.left, 0});
    const int64_t right = std::min<int64_t>({int64_t(x) + w, clip.right, kLevelWidth});
    const int64_t top = std::max<int64_t>({y, clip.top, 0});
    const int64_t bottom = std::min<int64_t>({int64_t(y) + h, clip.bottom, kLevelHeight});
    if (left >= right || top >= bottom) return;
    const int* toRGB = Graphics::Display.PixelToRGB;
    for (int64_t dy = top; dy < bottom; ++dy) {
        const int64_t i = dy - y;
        uint16_t* out = pixels + size_t(dy) * size_t(pitch);
        if (bitmap.bpp == 16) {
            const uint8_t* src = bitmap.pixels + (size_t(i) * size_t(w) + size_t(left - x)) * 2;
            std::memcpy(out + left, src, size_t(right - left) * 2);
            continue;
        }
        // Mirroring counts from the edges of the whole picture, not of the clipped part, so a
        // partial redraw yields the same pixels as a full one. For w = 64, column 10 reads source
        // column 53.
        const int64_t row = (mirror & kBlendMirrorY) ? h - 1 - i : i;
        const uint8_t* src = bitmap.pixels + size_t(row) * size_t(w) * 4;
        const bool flip = mirror & kBlendMirrorX;
        for (int64_t dx = left; dx < right; ++dx) {
            const int64_t j = dx - x;
            const uint8_t* s = src + size_t(flip ? w - 1 - j : j) * 4;
            const uint32_t a = s[3];
            if (a == 0) continue;
            if (a == 255) {
                out[dx] = Pack565(s[2], s[1], s[0]);
                continue;
            }
            // The 16-bit destination is expanded to 8-bit channels before mixing. Source 200 with
            // alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255 = 150.
            const uint32_t d = uint32_t(toRGB[out[dx]]), na = 255 - a;
            const uint32_t r = (s[2] * a + ((d >> 16) & 0xFF) * na) / 255;
            const uint32_t g = (s[1] * a + ((d >> 8) & 0xFF) * na) / 255;
            const uint32_t b = (s[0] * a + (d & 0xFF) * na) / 255;
            out[dx] = Pack565(r, g, b);
        }
    }
}

// Without a placed element the picture is drawn at its own size, untinted and unmirrored, as
// background tiles are. Otherwise it is scaled to the element's size, tinted when the definition
// has a mask, and mirrored.
void Draw(World& world, int index, int x, int y, uint16_t* pixels, int pitch, const PlacedElement* placed,
          const RECT& clip) {
    const ElementDef* def = ElementDefs::Get(world, index);
    if (!def || !def->pPicture) return;
    if (!placed) {
        BlendBitmap(*def->pPicture, x, y, pixels, pitch, 0, clip);
        return;
    }
    const unsigned mirror = ((placed->flags & PlacedMirrorX) ? kBlendMirrorX : 0) |
                            ((placed->flags & PlacedMirrorY) ? kBlendMirrorY : 0);
    if (placed->w <= 0 || placed->h <= 0) return;
    // The cache key keeps 12 bits per side, so kMaxElementSide must not exceed 4095, or different
    // sizes would share a key.
    const int w = std::min(placed->w, kMaxElementSide), h = std::min(placed->h, kMaxElementSide);
    // Nothing of it inside the rectangle: the same picture without the work.
    if (int64_t(x) + w <= clip.left || x >= clip.right || int64_t(y) + h <= clip.top || y >= clip.bottom)
        return;
    const bool tinted = def->pMask != nullptr;
    // The colour counts only when tinted, so untinted elements of one size share a picture
    // whatever their colour. Mirroring is absent from the key because BlendBitmap applies it while
    // drawing.
    const uint64_t key = ElementPictureCache::Key(index, w, h, tinted, uint32_t(placed->colour));
    const Bitmap* picture = world.ElementPictures.Find(key);
    std::unique_ptr<Bitmap> fresh;
    if (!picture) {
        fresh = std::make_unique<Bitmap>(uint32_t(w), uint32_t(h), 32);
        if (fresh->Empty()) return;
        if (tinted) {
            // Tinting works on a copy, as the definition's picture serves every element. It
            // precedes the scaling because the mask has the original picture's size.
            Bitmap copy(*def->pPicture);
            copy.Colorize(*def->pMask, uint32_t(placed->colour));
            if (!fresh->ConvertFrom(copy)) return;
        } else if (!fresh->ConvertFrom(*def->pPicture)) {
            return;
        }
        picture = fresh.get();
        // With the cache on, ownership moves into it; with it off, fresh keeps the picture alive
        // until the blend below is done.
        if (world.ElementPictures.enabled) picture = world.ElementPictures.Put(key, std::move(fresh));
    }
    BlendBitmap(*picture, x, y, pixels, pitch, mirror, clip);
}

}  // namespace Element

// Loads a second copy of the animation from its files and tints that, so the definition's shared
// surfaces stay untouched. The caller owns the result; null means the copy could not be loaded.
std::unique_ptr<Animation> EngineColorizeAnimation(const Animation& animation, const Animation& mask,
                                                   uint32_t colour) {
    auto out = std::make_unique<Animation>();
    if (!out->Load(animation.baseDir, animation.anmPath)) {
        LogPrintf("Error: EngineColorizeAnimation::pAnimation->Load\n");
        return nullptr;
    }
    const uint32_t k[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
    const int* toRGB = Graphics::Display.PixelToRGB;
    for (int i = 0; i < out->SurfaceCount() && i < kAnimMaxSurfaces; ++i) {
        Surface* s = out->surfaces[i].surface;
        Surface* m = i < mask.SurfaceCount() ? mask.surfaces[i].surface : nullptr;
        if (!s) continue;
        if (!m || m->Width() != s->Width() || m->Height() != s->Height()) {
            LogPrintf("Surfaces size are different! EngineColorizeAnimation\n");
            // This surface stays untinted; the remaining ones are still processed.
            continue;
        }
        const bool keyed = s->HasColorKey();
        const uint16_t key = s->ColorKey();
        for (int y = 0; y < s->Height(); ++y) {
            uint16_t* row = s->Row(y);
            const uint16_t* mrow = m->Row(y);
            for (int x = 0; x < s->Width(); ++x) {
                // Transparent pixels must keep the exact key value, or the keyed blit would show
                // them.
                if (keyed && row[x] == key) continue;
                const uint32_t mb = uint32_t(toRGB[mrow[x]]);
                // Only pixels whose mask averages above 128 are tinted: a pure red mask pixel
                // averages at most 85 and leaves the picture's pixel alone, a white one tints it.
                if ((((mb >> 16) & 0xFF) + ((mb >> 8) & 0xFF) + (mb & 0xFF)) / 3 <= 128) continue;
                const uint32_t p = uint32_t(toRGB[row[x]]);
                const uint32_t c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
                uint32_t v[3];
                // Multiplies and doubles, so a mid-grey pixel takes on about the tint itself: tint
                // 200 on 128 gives 25600 / 255 = 100, doubled 200. Brighter pixels saturate at
                // 255.
                for (int ch = 0; ch < 3; ++ch) v[ch] = std::min<uint32_t>(255, k[ch] * c[ch] / 255 * 2);
                row[x] = Pack565(v[0], v[1], v[2]);
            }
        }
    }
    return out;
}

// ---- the level picture ----

void Level::SortElements() {
    // Priority 0 sorts to the end, which gathers the absent elements behind the present ones.
    for (PlacedElement& e : elements)
        if (!(e.flags & PlacedPresent)) e.sortPriority = 0;
    // Highest priority is drawn first and so lies underneath. The comparison is unsigned: -1
    // counts as 4294967295 and goes to the very back. Ties keep the order drawOrder already had,
    // so repeated sorting does not make overlapping elements swap.
    std::stable_sort(std::begin(drawOrder), std::end(drawOrder), [this](int16_t a, int16_t b) {
        return uint32_t(elements[a].sortPriority) > uint32_t(elements[b].sortPriority);
    });
}

void Level::DrawBackground(World& world, uint16_t* pixels, int pitch) {
    BuildTileMap();
    RECT rect{0, 0, kLevelWidth, kLevelHeight};
    if (world.PartialRedraw) {
        // Set directly it may hold anything: never more than the level.
        const RECT& want = world.RedrawRectangle;
        rect.left = std::clamp(want.left, 0, kLevelWidth);
        rect.top = std::clamp(want.top, 0, kLevelHeight);
        // Clamping from rect.left upward turns an inverted rectangle into an empty one instead of
        // a negative width.
        rect.right = std::clamp(want.right, rect.left, kLevelWidth);
        rect.bottom = std::clamp(want.bottom, rect.top, kLevelHeight);
        Lights::BuildStatic();
    }
    lastRedraw = rect;

    int background = ElementDefs::FindByName(world, backgroundName);
    if (!background) background = ElementDefs::FindByName(world, "Back000");
    const ElementDef* back = ElementDefs::Get(world, background);
    // A zero side would divide by zero in the tile loops.
    if (back && back->pPicture && back->pPicture->width && back->pPicture->height) {
        // Start positions are rounded down to a multiple of the tile size, so a partial redraw
        // meets the tiles already there: with tiles 100 wide and left at 250, the first starts at
        // 200.
        const int tw = int(back->pPicture->width), th = int(back->pPicture->height);
        // Only the tiles that reach into the rectangle.
        for (int ty = std::max(0, rect.top) / th * th; ty < rect.bottom && ty < kLevelHeight; ty += th)
            for (int tx = std::max(0, rect.left) / tw * tw; tx < rect.right && tx < kLevelWidth; tx += tw)
                Element::Draw(world, background, tx, ty, pixels, pitch, nullptr, rect);
    }

    const bool hideTerrific = Settings.ParentOption != 0;
    // Holds pointers to the elements' own names, so it must not outlive this pass.
    std::vector<std::pair<const char*, int>> known;  // names looked up this pass
    for (int16_t slot : drawOrder) {
        PlacedElement& e = elements[slot];
        if (!(e.flags & PlacedPresent)) continue;
        int index = 0;
        auto hit = std::find_if(known.begin(), known.end(),
                                [&](const auto& k) { return std::strcmp(k.first, e.name) == 0; });
        if (hit != known.end()) {
            index = hit->second;
        } else {
            index = ElementDefs::FindByName(world, e.name);
            known.emplace_back(e.name, index);
        }
        const ElementDef* def = ElementDefs::Get(world, index);
        if (!def) continue;
        // Done before the visibility checks, so an element hidden now already has its animation
        // when it is shown later.
        if (def->hasAnimation && def->pAnimation) {
            const bool maskSurfaces = def->pMaskAnimation && def->pMaskAnimation->SurfaceCount() > 0;
            if (maskSurfaces && (e.flags & PlacedRetint)) {
                // pAnimation may still point at the copy freed here; it is assigned again below
                // before anything reads it.
                e.pOwnAnimation.reset();
                e.pOwnAnimation =
                    EngineColorizeAnimation(*def->pAnimation, *def->pMaskAnimation, uint32_t(e.colour));
                // A copy that cannot be made leaves the element untinted, not invisible.
                e.pAnimation = e.pOwnAnimation ? e.pOwnAnimation.get() : def->pAnimation.get();
                // The tinted copy is reloaded from disk, so it is made once per request. Without
                // the flag, an element with mask surfaces keeps the animation it has.
                e.flags &= ~PlacedRetint;
            } else if (!maskSurfaces) {
                e.pAnimation = def->pAnimation.get();
            }
        }
        // Baked into the level picture, a moving element would leave a still image behind its
        // animation.
        if (e.flags & PlacedAnimated) continue;
        if (!(e.flags & PlacedShown) || (hideTerrific && (e.flags & PlacedTerrific))) continue;
        Element::Draw(world, index, e.x, e.y, pixels, pitch, &e, rect);
    }
}

namespace {

// An element the animated pass shows: present, animated, shown, and not a
// terrific one while the parents' option hides those.
bool ShownAnimated(const PlacedElement& e, bool hideTerrific) {
    const int32_t need = PlacedPresent | PlacedAnimated | PlacedShown;
    // All three flags have to be set, hence the comparison with need rather than a test for
    // nonzero.
    if ((e.flags & need) != need || !e.pAnimation) return false;
    return !(hideTerrific && (e.flags & PlacedTerrific));
}

}  // namespace

// The animation object may be shared between elements; the position within it lives in each
// element's animState, so they advance independently.
void Level::AnimateElements(World&) {
    const bool hideTerrific = Settings.ParentOption != 0;
    for (int16_t slot : drawOrder) {
        PlacedElement& e = elements[slot];
        if (!ShownAnimated(e, hideTerrific)) continue;
        // Jumps and breaking blocks step with their own rules.
        if (e.CONTROL != ControlJump && e.CONTROL != ControlBreakBlock)
            e.pAnimation->Update(&e.animState, "animation", 1);
    }
}

// Only reads the current frame and never advances it, so drawing more often does not speed
// animations up.
void Level::DrawAnimatedElements(const World&, Surface* surface) const {
    if (!surface) return;
    const bool hideTerrific = Settings.ParentOption != 0;
    for (int16_t slot : drawOrder) {
        const PlacedElement& e = elements[slot];
        if (!ShownAnimated(e, hideTerrific)) continue;
        Surface* cells = nullptr;
        RECT src{};
        e.pAnimation->GetFrame(&e.animState, &cells, &src);
        if (!cells) continue;
        int x = e.x, y = e.y;
        // ClipBlit may move the position and shrink the source rectangle, so the blit has to use
        // the adjusted values; when it returns false nothing is drawn.
        if (Graphics::ClipBlit(&x, &y, &src)) surface->BltFast(x, y, cells, &src, DDBLTFAST_SRCCOLORKEY);
    }
}

void Level::DrawLifts(const World& world, Surface* surface) const { Lifts::Draw(world, surface, 0); }

// Sorting comes first because DrawBackground paints in drawOrder. Does nothing without a level in
// use or a pixel buffer.
void World::PrerenderLevel(uint16_t* pixels, int pitch) {
    if (!CurrentLevel || !CurrentLevel->used || !pixels) return;
    CurrentLevel->SortElements();
    CurrentLevel->DrawBackground(*this, pixels, pitch);
}

// Limits the rectangle to the level, makes an inverted one empty and merges it with a partial
// redraw still waiting. The drawing itself happens at the next prerender.
void World::RequestPartialRedraw(const RECT& rect) {
    RECT r;
    r.left = std::clamp(rect.left, 0, kLevelWidth);
    r.right = std::clamp(rect.right, 0, kLevelWidth);
    r.top = std::clamp(rect.top, 0, kLevelHeight);
    r.bottom = std::clamp(rect.bottom, 0, kLevelHeight);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    // Two blocks breaking before the next prerender: redraw both.
    if (RedrawLevel && PartialRedraw && RedrawRectangle.left < RedrawRectangle.right &&
        RedrawRectangle.top < RedrawRectangle.bottom) {
        // The union is one bounding rectangle, gap included: 100..150 and 300..350 become
        // 100..350. An empty request leaves the waiting rectangle as it was.
        if (r.left < r.right && r.top < r.bottom) {
            r.left = std::min(r.left, RedrawRectangle.left);
            r.top = std::min(r.top, RedrawRectangle.top);
            r.right = std::max(r.right, RedrawRectangle.right);
            r.bottom = std::max(r.bottom, RedrawRectangle.bottom);
        } else {
            r = RedrawRectangle;
        }
    }
    RedrawRectangle = r;
    RedrawLevel = 1;
    PartialRedraw = 1;
}

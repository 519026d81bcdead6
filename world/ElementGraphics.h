#pragma once
// Element graphics: loaded for the definitions a level uses, tinted per
// placed element, resampled to its size and blended into the 16-bit level
// picture (5-6-5); animated elements are keyed blits every frame.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Surface.h"

struct World;
struct ElementDef;
struct PlacedElement;
class Level;

// Mirror flags of Element::BlendBitmap.
constexpr unsigned kBlendMirrorX = 4;
constexpr unsigned kBlendMirrorY = 8;
// A placed element is never drawn larger than this on either side (a file
// may say anything).
constexpr int kMaxElementSide = 2048;

// Resampled (and tinted) element pictures by definition, size and tint.
// Holds the same pixels a fresh resample would give. Its owner, the view
// that draws the world, empties it when the world says its definitions'
// graphics changed (World::ElementGraphicsChanged).
class ElementPictureCache {
public:
    const Bitmap* Find(uint64_t key) const;
    const Bitmap* Put(uint64_t key, std::unique_ptr<Bitmap> picture);
    void Clear();
    size_t Bytes() const { return bytes_; }
    size_t Count() const { return map_.size(); }
    // Off for measuring the work it saves.
    bool enabled = true;
    static uint64_t Key(int defIndex, int w, int h, int tinted, uint32_t colour);

private:
    std::unordered_map<uint64_t, std::unique_ptr<Bitmap>> map_;
    size_t bytes_ = 0;
};

// The tinted copies of the animated elements' animations, by the
// definition's animation and the tint: what the animated elements are drawn
// from where their mask is bright. The rules and the animation states step
// on the definition's own animation (the copy has the same script). Owned,
// like the pictures, by the view that draws the world.
class ElementTints {
public:
    // A copy for every present animated element of level whose definition
    // has a mask animation and that has none yet (a copy that cannot be
    // made is not tried again).
    void Make(const World& world, const Level& level);
    // What element is drawn from: its tinted copy, else its own animation.
    const Animation* For(const PlacedElement& element) const;
    void Clear() { map_.clear(); }
    size_t Count() const { return map_.size(); }

private:
    struct KeyHash {
        size_t operator()(const std::pair<const Animation*, uint32_t>& k) const {
            return std::hash<const void*>()(k.first) ^ (size_t(k.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<std::pair<const Animation*, uint32_t>, std::unique_ptr<Animation>, KeyHash> map_;
};

namespace ElementDefs {
// Loads the definition's graphics from "Elements\<group PATH>" unless they
// are loaded; 1 when it tried, 0 when they were loaded already.
int LoadGraphics(World& world, int index);
// The file search in directory for name: picture (.bmp/.pcx/.tga/.jpg),
// alpha "<name>a.*", mask "<name>m.*", "<name>.anm", "<name>m.anm".
// 1 when some graphics exist.
int LoadFiles(const char* directory, const char* name, ElementDef& def);
// Frees the graphics of definitions the level does not use and loads those
// it uses (its elements, the lifts' images and its background).
void ReleaseUnused(World& world, const Level& level);
}  // namespace ElementDefs

namespace Element {
// Draws definition index (a background tile when placed is null) at x, y
// into the 800 x 544 16-bit picture, inside clip; resampled pictures are
// kept in pictures.
void Draw(const World& world, ElementPictureCache& pictures, int index, int x, int y, uint16_t* pixels,
          int pitch, const PlacedElement* placed, const RECT& clip);
// Blits a 32-bit picture (alpha-blended) or a 16-bit one (copied) at x, y,
// inside clip and the 800 x 544 picture. Other depths are not drawn.
void BlendBitmap(const Bitmap& bitmap, int x, int y, uint16_t* pixels, int pitch, unsigned mirror,
                 const RECT& clip);
}  // namespace Element

// A new copy of animation, tinted by colour where the mask animation's
// cells are bright; null (logged) when its script cannot be read again.
std::unique_ptr<Animation> EngineColorizeAnimation(const Animation& animation, const Animation& mask,
                                                   uint32_t colour);

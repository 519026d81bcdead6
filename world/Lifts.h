#pragma once
// Lifts: platforms that travel in world pixels along a route of numbered
// waypoints, possibly from one level into the next. Both come from the
// stage's own ini file ("Data\<level path>.ini", beside its [Level Data]):
// sections "Waypoint %d" and "Lift %d", numbered from 1.

#include <cstdint>

#include "Engine/Graphics/Surface.h"

struct World;

constexpr int kMaxWaypoints = 256;  // slot 0 stays empty
constexpr int kMaxLifts = 128;      // slots 1..127
constexpr int kMaxLiftRoute = 32;
constexpr int kLiftNameSize = 32;
constexpr int kLiftSpeed = 2;  // px per frame
// A lift never grows past one level.
constexpr int kMaxLiftWidth = 800;
constexpr int kMaxLiftHeight = 544;

struct Waypoint {
    int32_t used = 0;
    int32_t reserved = 0;
    int32_t levelX = 0, levelY = 0;  // grid cell
    int32_t x = 0, y = 0;            // in that level
    int32_t number = 0;              // "uin", unique among the waypoints
    int32_t worldX = 0, worldY = 0;
};

// A lift's own keyed 16-bit picture; releases its surface.
class LiftSurface {
public:
    LiftSurface() = default;
    ~LiftSurface() { SafeRelease(p_); }
    LiftSurface(const LiftSurface&) = delete;
    LiftSurface& operator=(const LiftSurface&) = delete;
    LiftSurface(LiftSurface&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    LiftSurface& operator=(LiftSurface&& o) noexcept {
        if (this != &o) {
            SafeRelease(p_);
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    Surface* get() const { return p_; }
    void reset(Surface* s = nullptr) {
        SafeRelease(p_);
        p_ = s;
    }

private:
    Surface* p_ = nullptr;
};

struct Lift {
    int32_t used = 0;
    float x = 0, y = 0;  // world pixels: horizontal centre, top edge
    int32_t SizeX = 80, SizeY = 80;
    int32_t Color = 0xFFFFFF;
    char name[kLiftNameSize] = {};
    char image[kLiftNameSize] = {};  // element definition shown
    LiftSurface surface;             // null: not drawn
    int32_t routeCount = 0;
    int32_t route[kMaxLiftRoute] = {};  // waypoint numbers
    int32_t current = 0;                // the route entry headed for
    int32_t speed = kLiftSpeed;
};

namespace Waypoints {
// The first free slot from 1; a number of 0 picks a free one below 1000.
// Null when all 255 are taken.
Waypoint* Add(World& world, int levelX, int levelY, int x, int y, int number);
Waypoint* FindByNumber(World& world, int number);
}  // namespace Waypoints

namespace Lifts {
// Reads the lift file of level (x, y); -1 stands for the level read last.
// Builds the surfaces of lifts whose pictures are loaded.
void Load(World& world, int x, int y);
void LoadOrRelease(World& world, int active);
// Every surface released, both tables emptied.
void Release(World& world);
// A lift standing on that waypoint, in the first free slot; null when the
// waypoint is unknown or the table is full.
Lift* Add(World& world, const char* name, int waypointNumber);
Lift* FindByName(World& world, const char* name);
// The lift's keyed picture from its image's definition (tinted with Color
// through the definition's mask), or none.
void BuildSurface(World& world, Lift& lift);
// One frame of travel for every lift.
void Update(World& world);
// Every lift overlapping the current level onto surface.
void Draw(const World& world, Surface* surface, int showWaypoints);
// The lift whose top a creature's feet at (x, y) of the current level are
// on, or null.
Lift* FindUnder(World& world, float x, float y);
// Keeps feet at y (current level pixels) on the lift's top; liftX, liftY
// get the lift's position of this frame.
void Carry(const World& world, const Lift& lift, float& y, float& liftX, float& liftY);
}  // namespace Lifts

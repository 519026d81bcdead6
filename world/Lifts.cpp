/*
 * Runs the lifts of a level: loads them with their waypoints, moves them, draws them and keeps
 * creatures standing on them. Both tables live in World and are searched from slot 1. Load fills
 * the waypoints first, then the lifts that refer to them, then builds the pictures. A route holds
 * waypoint numbers, not pointers, so Update looks up the target again each frame. Positions are in
 * world pixels; Draw, FindUnder and Carry convert with the world's current level.
 */
#include "world/Lifts.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Graphics.h"
#include "world/World.h"

namespace {

// BuildSurface uses it both to convert the picture and to set the surface's colour key; the two
// must agree for Draw's keyed blit to leave the background out.
constexpr uint32_t kLiftKey = 0xFF00FF;  // magenta
constexpr uint8_t kLiftAlphaThreshold = 160;

// Cuts to capacity - 1 characters and always terminates; a null name becomes "".
void CopyName(char* out, size_t capacity, const char* in) { snprintf(out, capacity, "%s", in ? in : ""); }

bool NumberTaken(const World& world, int number) {
    for (int i = 1; i < kMaxWaypoints; ++i)
        if (world.WaypointTable[i].used && world.WaypointTable[i].number == number) return true;
    return false;
}

}  // namespace

namespace Waypoints {

// Only a number of 0 is replaced by a drawn one; any other is stored as given, without a search
// for duplicates.
Waypoint* Add(World& world, int levelX, int levelY, int x, int y, int number) {
    for (int i = 1; i < kMaxWaypoints; ++i) {
        Waypoint& w = world.WaypointTable[i];
        if (w.used) continue;
        if (number == 0) {
            // 1000 numbers for at most 255 waypoints: a free one is always found.
            do number = RandomDraw(RandomCursor) % 1000;
            while (NumberTaken(world, number));
        }
        w = Waypoint{};
        w.used = 1;
        w.levelX = levelX;
        w.levelY = levelY;
        w.x = x;
        w.y = y;
        w.number = number;
        // Level and position can be any integers from the ini file, so the sum is made in 64 bits
        // and clamped; in 32 bits a large level number would overflow.
        w.worldX =
            int32_t(std::clamp<int64_t>(int64_t(x) + int64_t(kLevelWidth) * levelX, INT32_MIN, INT32_MAX));
        w.worldY =
            int32_t(std::clamp<int64_t>(int64_t(y) + int64_t(kLevelHeight) * levelY, INT32_MIN, INT32_MAX));
        return &w;
    }
    return nullptr;
}

// The used test matters for number 0, which emptied slots also hold. If two waypoints share a
// number, the lower slot is found.
Waypoint* FindByNumber(World& world, int number) {
    for (int i = 1; i < kMaxWaypoints; ++i)
        if (world.WaypointTable[i].used && world.WaypointTable[i].number == number)
            return &world.WaypointTable[i];
    return nullptr;
}

}  // namespace Waypoints

namespace Lifts {

// Assigning an empty Lift also releases the picture, through LiftSurface's move assignment.
// Pointers into the tables stay valid but now show unused slots.
void Release(World& world) {
    for (Lift& l : world.LiftTable) l = Lift{};
    for (Waypoint& w : world.WaypointTable) w = Waypoint{};
}

// The waypoint is looked up before a slot is taken, so a failed call changes nothing. The size set
// here is a placeholder that Load overwrites; with a height of 0 BuildSurface makes no picture.
Lift* Add(World& world, const char* name, int waypointNumber) {
    const Waypoint* w = Waypoints::FindByNumber(world, waypointNumber);
    if (!w) return nullptr;
    int inUse = 0;
    for (int i = 1; i < kMaxLifts; ++i) inUse += world.LiftTable[i].used ? 1 : 0;
    for (int i = 1; i < kMaxLifts; ++i) {
        Lift& l = world.LiftTable[i];
        if (l.used) continue;
        l = Lift{};
        l.used = 1;
        l.x = float(w->worldX);
        l.y = float(w->worldY);
        l.SizeX = 128;
        l.SizeY = 0;
        if (name)
            CopyName(l.name, sizeof l.name, name);
        else
            snprintf(l.name, sizeof l.name, "Elevator%d", inUse + 1);
        l.routeCount = 1;
        l.route[0] = waypointNumber;
        // A lift of one entry heads for its own waypoint and stays.
        l.current = 1 % l.routeCount;
        l.speed = kLiftSpeed;
        return &l;
    }
    return nullptr;
}

Lift* FindByName(World& world, const char* name) {
    if (!name) return nullptr;
    for (int i = 1; i < kMaxLifts; ++i)
        if (world.LiftTable[i].used && strcasecmp(world.LiftTable[i].name, name) == 0)
            return &world.LiftTable[i];
    return nullptr;
}

// The old picture goes first, so every early return leaves the lift without one and Draw skips it.
// Call this again after changing image, Color or size, since Draw takes its source rectangle from
// SizeX and SizeY.
void BuildSurface(World& world, Lift& lift) {
    lift.surface.reset();
    const ElementDef* def = ElementDefs::Get(world, ElementDefs::FindByName(world, lift.image));
    if (!def) {
        LogPrintf("Elevator image not found: %s\n", lift.image);
        return;
    }
    if (!def->pPicture) return;
    if (lift.SizeX <= 0 || lift.SizeY <= 0) return;  // nothing to show
    // Works on a copy, because the definition's picture is shared and Colorize would tint it for
    // everyone else who uses it.
    Bitmap copy(*def->pPicture);
    if (def->pMask) copy.Colorize(*def->pMask, uint32_t(lift.Color));
    Bitmap sized(uint32_t(lift.SizeX), uint32_t(lift.SizeY), 32);
    if (sized.Empty() || !sized.ConvertFrom(copy) || !sized.To16WithKey(kLiftKey, kLiftAlphaThreshold))
        return;
    Surface* s = nullptr;
    if (!Graphics::SurfaceFromBitmap(&sized, &s, 0)) return;
    Graphics::SetColorKey(s, Graphics::RGBTo16(kLiftKey));
    // The lift owns the surface from here and releases it on reset, on reassignment or when
    // destroyed.
    lift.surface.reset(s);
}

// The level is stored before the tables are emptied, and Release does not touch it, so a later
// call with -1 reloads the same level. Without ini data the tables stay empty.
void Load(World& world, int x, int y) {
    if (x == -1) x = world.LiftsLevelX;
    if (y == -1) y = world.LiftsLevelY;
    world.LiftsLevelX = x;
    world.LiftsLevelY = y;
    Release(world);

    // The same file as the stage's level data: "Data\" and the level path.
    char path[kLevelPathSize + 16];
    snprintf(path, sizeof path, "Data\\%s.ini", world.LevelPath(x, y));
    IniFile ini(path);
    if (!ini.Data) return;
    char section[32];
    // Numbering must be unbroken: the first missing section ends the loop, so "Waypoint 4" is not
    // read when "Waypoint 3" is absent. The lift sections and their route keys work the same way.
    for (int i = 1;; ++i) {
        snprintf(section, sizeof section, "Waypoint %d", i);
        if (!ini.SetNumberedSection(section)) break;
        Waypoints::Add(world, ini.GetInt(nullptr, "worldx", -1), ini.GetInt(nullptr, "worldy", -1),
                       ini.GetInt(nullptr, "positionx", -1), ini.GetInt(nullptr, "positiony", -1),
                       ini.GetInt(nullptr, "uin", 0));
    }
    for (int i = 1;; ++i) {
        snprintf(section, sizeof section, "Lift %d", i);
        if (!ini.SetNumberedSection(section)) break;
        char name[kLiftNameSize], image[kLiftNameSize];
        ini.GetString(nullptr, "Name", "", name, sizeof name);
        ini.GetString(nullptr, "Image", "", image, sizeof image);
        // A lift is at most a level's size; a side of 0 or less builds no picture.
        const int sizeX = std::min(ini.GetInt(nullptr, "SizeX", 80), kMaxLiftWidth);
        const int sizeY = std::min(ini.GetInt(nullptr, "SizeY", 80), kMaxLiftHeight);
        const int colour = ini.GetHex(nullptr, "Color", 0xFFFFFF);
        char key[32];
        for (int k = 1;; ++k) {
            snprintf(key, sizeof key, "Waypoint %d", k);
            if (!ini.FindValue(nullptr, key)) break;
            const int number = ini.GetInt(nullptr, key, -1);
            // The first stop creates the lift and places it there; if that waypoint is unknown, no
            // lift is added.
            if (k == 1) {
                if (Lift* l = Add(world, name, number)) {
                    CopyName(l->image, sizeof l->image, image);
                    l->SizeX = sizeX;
                    l->SizeY = sizeY;
                    l->Color = colour;
                }
                continue;
            }
            // An unknown later stop is left out without ending the route. The lift is found again
            // by name, ignoring case, so lifts need distinct names to keep their stops apart.
            if (!Waypoints::FindByNumber(world, number)) continue;
            Lift* l = FindByName(world, name);
            if (l && l->routeCount < kMaxLiftRoute) {
                l->route[l->routeCount++] = number;
                // A lift stands on entry 0, so it heads for entry 1 once there are two or more;
                // with one entry, 1 % 1 gives 0.
                l->current = 1 % l->routeCount;
            }
        }
    }
    // Done last, when image, size and colour have been set on every lift.
    for (int i = 1; i < kMaxLifts; ++i)
        if (world.LiftTable[i].used) BuildSurface(world, world.LiftTable[i]);
}

// Only exactly 1 loads, and it takes the level stored by the last Load; any other value empties
// the tables.
void LoadOrRelease(World& world, int active) {
    if (active == 1)
        Load(world, -1, -1);
    else
        Release(world);
}

void Update(World& world) {
    for (int i = 1; i < kMaxLifts; ++i) {
        Lift& l = world.LiftTable[i];
        if (!l.used || l.routeCount <= 0) continue;
        if (l.current < 0 || l.current >= l.routeCount) l.current = 0;
        const Waypoint* w = Waypoints::FindByNumber(world, l.route[l.current]);
        // With no waypoint behind the route entry the lift waits where it is, and the entry is not
        // skipped.
        if (!w) continue;
        const float dx = float(w->worldX) - l.x, dy = float(w->worldY) - l.y;
        const float speed = float(l.speed);
        // Closer than one step on both axes: land exactly on the waypoint and turn to the next
        // entry, the last being followed by the first. This also keeps d below from being zero, as
        // one axis is then at least speed away.
        if (std::fabs(dx) < speed && std::fabs(dy) < speed) {
            l.x = float(w->worldX);
            l.y = float(w->worldY);
            if (++l.current >= l.routeCount) l.current = 0;
            continue;
        }
        const float d = std::sqrt(dx * dx + dy * dy);
        // Moves speed pixels along the straight line. With dx 30, dy 40 and speed 2, d is 50 and
        // the step is 1.2 across and 1.6 down.
        l.x += dx * speed / d;
        l.y += dy * speed / d;
    }
}

void Draw(const World& world, Surface* surface, int /*showWaypoints: no marker pictures exist*/) {
    if (!surface) return;
    const int cx = world.CurrentLevelX, cy = world.CurrentLevelY;
    for (int i = 1; i < kMaxLifts; ++i) {
        const Lift& l = world.LiftTable[i];
        if (!l.used || !l.surface.get()) continue;
        const int halfX = l.SizeX / 2, halfY = l.SizeY / 2;
        // 0.00125 is 1/800, which turns world pixels into a level column. A lift 80 wide at x 790
        // has its edges at 750 and 830, so it counts for columns 0 and 1 and shows in both.
        // Testing just the edges is enough because a lift is at most one level wide.
        const int c0 = int((l.x - float(halfX)) * 0.00125f), c1 = int((l.x + float(halfX)) * 0.00125f);
        const int r0 = int((l.y - float(halfY)) * (1.0f / 544.0f)),
                  r1 = int((l.y + float(halfY)) * (1.0f / 544.0f));
        if ((c0 != cx && c1 != cx) || (r0 != cy && r1 != cy)) continue;
        RECT src{0, 0, l.SizeX, l.SizeY};
        // May be negative when the lift sticks out on the left; ClipBlit gets pointers to position
        // and source so it can adjust both.
        int x = int(int64_t(l.x) - halfX - int64_t(kLevelWidth) * cx);
        int y = int(int64_t(l.y) - int64_t(kLevelHeight) * cy);
        if (l.SizeY == 64) y -= 32;
        if (Graphics::ClipBlit(&x, &y, &src))
            surface->BltFast(x, y, l.surface.get(), &src, DDBLTFAST_SRCCOLORKEY);
    }
}

// Takes feet from 8 pixels above the top down to the bottom edge, the far edges excluded. A lift
// of 80 x 20 at (400, 300) accepts world x from 360 to below 440 and y from 292 to below 320.
// Where lifts overlap, the lowest slot wins.
Lift* FindUnder(World& world, float x, float y) {
    const float wx = float(kLevelWidth) * float(world.CurrentLevelX) + x;
    const float wy = float(kLevelHeight) * float(world.CurrentLevelY) + y;
    for (int i = 1; i < kMaxLifts; ++i) {
        Lift& l = world.LiftTable[i];
        if (!l.used) continue;
        const float half = float(l.SizeX / 2);
        if (std::trunc(l.x - half) <= wx && wx < std::trunc(l.x + half) && std::trunc(l.y - 8) <= wy &&
            wy < std::trunc(l.y + float(l.SizeY)))
            return &l;
    }
    return nullptr;
}

void Carry(const World& world, const Lift& lift, float& y, float& liftX, float& liftY) {
    const float base = float(kLevelHeight) * float(world.CurrentLevelY);
    const float ly = std::trunc(lift.y);
    float wy = std::trunc(base + y);
    // Feet that have sunk into the lift are lifted to its top; feet on the top or above it keep
    // their height. With the lift at 300.6 and 20 high, feet at 305 go to 300.
    if (ly + 1 <= wy && wy < std::trunc(lift.y + float(lift.SizeY))) wy = ly;
    // y comes back in level pixels without its fraction, even when the feet were not moved.
    y = wy - base;
    liftX = lift.x;
    liftY = lift.y;
}

}  // namespace Lifts

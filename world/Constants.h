#pragma once
// The game's tuning numbers: hero physics, bubble speeds, lives and hearts at
// start, the last stage, and one parameter set per creature kind and per
// bullet kind. Read from "const.ini" [Settings] at every episode load and new
// game, and from a stage's [Level Data]; every read keeps what a file does
// not name, so a level's overrides last into the following stages.

#include <cstdint>

class IniFile;

constexpr int kCreatureKinds = 12;  // 0 stays empty, 1..11 are the kinds
constexpr int kBulletKinds = 11;    // 0 stays empty, 1..10

// Index = kind; entry 0 is "". Character arrays, so the tables are
// read-only data.
constexpr int kKindNameSize = 24;
extern const char CreatureKindNames[kCreatureKinds][kKindNameSize];
extern const char BulletKindNames[kBulletKinds][kKindNameSize];

struct CreatureParams {
    float ofsy = 0;
    int32_t weapon = 0;  // bullet kind 1..10
    float w = 0;
    float h = 0;
    float speedx = 0;
    float speedy = 0;
    float fire = 0;
    float atk_dist = 0;
    float bul_ofsx = 0;
    float bul_ofsy = 0;
    int32_t hit = 0;
    int32_t immortal = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t can_jump = 0;
    int32_t flying = 0;
};

struct BulletParams {
    float dist = 0;
    float w = 0;
    float h = 0;
    float dx = 0;
    float dy = 0;
    float r = 0;
    int32_t target = 0;
    int32_t color = 0;  // 0xRRGGBB
};

struct EngineConstants {
    float hero_acc = 0.08f;
    float hero_deacc = 0.92f;
    float hero_accslide = 0.02f;
    float hero_deaccslide = 0.99f;
    float hero_jump_height = 128;
    float retort_velx = 3;
    float retort_vely = 3;
    float gravity = 0.035f;
    float skippar_low = 0;  // derived from hero 1's jump by Read
    float skippar_hi = 0.6f;
    float xvx_coef_gr = 2;
    float xvx_coef_fl = 3;
    float yvy_coef_up = 3.5f;
    float yvy_coef_dn = 12.5f;
    float max_fall_speed = 1;
    float xvx_coef_rt = 2;
    float yvy_coef_rt = 3.5f;
    float item_pickup_size = 0;
    float heart_pickup_size = 0;
    float lives_at_start = 4;
    float hearts_at_start = 3;
    int32_t last_stage = 61;
    float fast_run_coef = 1;
    CreatureParams creatures[kCreatureKinds];
    BulletParams bullets[kBulletKinds];
    int32_t bullet_kran_time = 0;  // key "bullet_kran.time"

    // Reads every key from the ini's current section, each defaulting to the
    // value in force. A missing file changes nothing.
    void Read(IniFile& ini);
};

// The most steps the skippar derivation takes: with no gravity and no climb
// the jump would never end.
constexpr int kSkipparMaxSteps = 100000;

namespace Bullets {
// Kind 1..10 whose name equals name without regard to case; -1 when none.
int KindByName(const char* name);
}  // namespace Bullets

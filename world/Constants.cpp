#include "world/Constants.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"

const char CreatureKindNames[kCreatureKinds][kKindNameSize] = {
    "", "hero1", "hero2", "vedro", "tapki", "kran", "ventilator", "utug", "psos", "metla", "ufo", "boss"};
const char BulletKindNames[kBulletKinds][kKindNameSize] = {"",
                                                           "bullet_kran",
                                                           "bullet_ventilator",
                                                           "bullet_utug",
                                                           "bullet_psos",
                                                           "bullet_metla",
                                                           "bullet_boss",
                                                           "bullet_hero",
                                                           "bullet_fire",
                                                           "bullet_ice",
                                                           "bullet_lightning"};

namespace {

// Every key that any line of the file names (the text before its "=", CRs
// dropped, trailing spaces cut: what the reader compares). A key missing
// here is missing from every section, so its getter would only return the
// value in force: the few hundred lookups of a read then skip the rescans
// of keys the file never names.
class FileKeys {
public:
    explicit FileKeys(const IniFile& ini) {
        for (const char* p = ini.Data; p && *p;) {
            const char* eol = std::strchr(p, '\n');
            const char* end = eol ? eol : p + std::strlen(p);
            std::string line;
            for (const char* q = p; q < end; ++q)
                if (*q != '\r') line.push_back(*q);
            const size_t eq = line.find('=');
            if (eq != std::string::npos) {
                size_t k = eq;
                while (k > 0 && line[k - 1] == ' ') --k;
                keys_.insert(line.substr(0, k));
            }
            p = eol ? eol + 1 : end;
        }
    }
    bool Has(const char* key) const { return keys_.count(key) != 0; }

private:
    std::unordered_set<std::string> keys_;
};

// No constant means anything beyond this: levels are 800 pixels wide, the
// grid 80 of them. Larger values would overflow the positions, speeds and
// drawing offsets computed from them.
constexpr float kFloatLimit = 100000.0f;
constexpr int32_t kIntLimit = 1000000;

// A value that is not a number ("nan") would poison every rule that reads
// it: such a key counts as missing.
void ReadFloat(IniFile& ini, const FileKeys& keys, const char* key, float& field) {
    if (!keys.Has(key)) return;
    float v = ini.GetFloat(nullptr, key, field);
    if (std::isnan(v)) return;
    if (v > kFloatLimit || v < -kFloatLimit) {
        const float held = v > 0 ? kFloatLimit : -kFloatLimit;
        LogPrintf("%s: %s = %g held to %g\n", ini.Path.c_str(), key, double(v), double(held));
        v = held;
    }
    field = v;
}

void ReadInt(IniFile& ini, const FileKeys& keys, const char* key, int32_t& field) {
    if (!keys.Has(key)) return;
    int32_t v = ini.GetInt(nullptr, key, field);
    if (v > kIntLimit || v < -kIntLimit) {
        const int32_t held = v > 0 ? kIntLimit : -kIntLimit;
        LogPrintf("%s: %s = %d held to %d\n", ini.Path.c_str(), key, v, held);
        v = held;
    }
    field = v;
}

// An int given as a float in the file, truncated toward zero; out-of-range
// values are clamped rather than left to the conversion.
void ReadTruncated(IniFile& ini, const FileKeys& keys, const char* key, int32_t& field) {
    if (!keys.Has(key)) return;
    float v = ini.GetFloat(nullptr, key, float(field));
    if (std::isnan(v)) return;
    if (v >= 2147483520.0f)
        field = 2147483647;
    else if (v <= -2147483648.0f)
        field = int32_t(-2147483647 - 1);
    else
        field = int32_t(v);
}

void Key(char* out, size_t cap, const char* kind, const char* field) {
    snprintf(out, cap, "%s.%s", kind, field);
}

// skippar_low from hero 1's jump: step the climb until the jump height is
// reached or the speed runs out. The steps are capped: with no gravity and
// no climb nothing would end the loop. An unusable speed keeps both values.
void DeriveSkippar(EngineConstants& c) {
    const float speedy = c.creatures[1].speedy;
    if (speedy == 0 || !std::isfinite(speedy)) return;
    float v = speedy;
    float s = 0;
    for (int step = 0; step < kSkipparMaxSteps && s < c.hero_jump_height && v > 0; ++step) {
        v = v - c.gravity;
        s = s + v * c.yvy_coef_up;
    }
    const float low = -(v / speedy);
    if (!std::isfinite(low)) return;
    c.skippar_low = low;
    if (c.skippar_low > c.skippar_hi) c.skippar_hi = c.skippar_low;
}

}  // namespace

void EngineConstants::Read(IniFile& ini) {
    const FileKeys keys(ini);
    ReadTruncated(ini, keys, "last_stage", last_stage);
    ReadFloat(ini, keys, "lives_at_start", lives_at_start);
    ReadFloat(ini, keys, "hearts_at_start", hearts_at_start);
    ReadFloat(ini, keys, "hero_acc", hero_acc);
    ReadFloat(ini, keys, "hero_deacc", hero_deacc);
    ReadFloat(ini, keys, "hero_accslide", hero_accslide);
    ReadFloat(ini, keys, "hero_deaccslide", hero_deaccslide);
    ReadFloat(ini, keys, "hero_jump_height", hero_jump_height);
    ReadFloat(ini, keys, "retort_velx", retort_velx);
    ReadFloat(ini, keys, "retort_vely", retort_vely);
    ReadFloat(ini, keys, "xvx_coef_rt", xvx_coef_rt);
    ReadFloat(ini, keys, "yvy_coef_rt", yvy_coef_rt);
    ReadFloat(ini, keys, "fast_run_coef", fast_run_coef);
    ReadFloat(ini, keys, "gravity", gravity);
    ReadFloat(ini, keys, "skippar_low", skippar_low);
    ReadFloat(ini, keys, "skippar_hi", skippar_hi);
    ReadFloat(ini, keys, "xvx_coef_gr", xvx_coef_gr);
    ReadFloat(ini, keys, "xvx_coef_fl", xvx_coef_fl);
    ReadFloat(ini, keys, "yvy_coef_up", yvy_coef_up);
    ReadFloat(ini, keys, "yvy_coef_dn", yvy_coef_dn);
    ReadFloat(ini, keys, "max_fall_speed", max_fall_speed);
    ReadFloat(ini, keys, "item_pickup_size", item_pickup_size);
    ReadFloat(ini, keys, "heart_pickup_size", heart_pickup_size);

    char key[96];
    for (int k = 1; k < kCreatureKinds; ++k) {
        const char* n = CreatureKindNames[k];
        CreatureParams& p = creatures[k];
        char weapon[256];
        Key(key, sizeof key, n, "weapon");
        weapon[0] = 0;
        if (keys.Has(key)) ini.GetString(nullptr, key, "", weapon, sizeof weapon);
        int bullet = Bullets::KindByName(weapon);
        if (bullet > 0) p.weapon = bullet;
        struct {
            const char* field;
            float* to;
        } floats[] = {{"ofsy", &p.ofsy},
                      {"w", &p.w},
                      {"h", &p.h},
                      {"speedy", &p.speedy},
                      {"speedx", &p.speedx},
                      {"fire", &p.fire},
                      {"atk_dist", &p.atk_dist},
                      {"bul_ofsx", &p.bul_ofsx},
                      {"bul_ofsy", &p.bul_ofsy}};
        for (auto& f : floats) {
            Key(key, sizeof key, n, f.field);
            ReadFloat(ini, keys, key, *f.to);
        }
        struct {
            const char* field;
            int32_t* to;
        } ints[] = {{"can_jump", &p.can_jump}, {"flying", &p.flying}, {"hit", &p.hit},
                    {"immortal", &p.immortal}, {"left", &p.left},     {"right", &p.right}};
        for (auto& f : ints) {
            Key(key, sizeof key, n, f.field);
            ReadInt(ini, keys, key, *f.to);
        }
        if (k == 1) DeriveSkippar(*this);
    }

    for (int k = 1; k < kBulletKinds; ++k) {
        const char* n = BulletKindNames[k];
        BulletParams& b = bullets[k];
        struct {
            const char* field;
            float* to;
        } floats[] = {{"w", &b.w}, {"h", &b.h}, {"dx", &b.dx}, {"dy", &b.dy}, {"r", &b.r}};
        for (auto& f : floats) {
            Key(key, sizeof key, n, f.field);
            ReadFloat(ini, keys, key, *f.to);
        }
        Key(key, sizeof key, n, "color");
        if (keys.Has(key)) b.color = ini.GetHex(nullptr, key, b.color);
        Key(key, sizeof key, n, "dist");
        ReadFloat(ini, keys, key, b.dist);
        Key(key, sizeof key, n, "target");
        ReadTruncated(ini, keys, key, b.target);
    }

    ReadInt(ini, keys, "bullet_kran.time", bullet_kran_time);
}

namespace Bullets {
int KindByName(const char* name) {
    if (!name) return -1;
    for (int k = 1; k < kBulletKinds; ++k)
        if (strcasecmp(name, BulletKindNames[k]) == 0) return k;
    return -1;
}
}  // namespace Bullets

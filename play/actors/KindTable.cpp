#include "play/actors/KindTable.h"

#include "world/Constants.h"

const CreatureKindRules& KindRules(int kind) {
    static CreatureKindRules table[kCreatureKinds];
    static bool filled = false;
    if (!filled) {
        FillHeroRules(table);
        FillMonsterRules(table);
        FillAnimateRules(table);
        filled = true;
    }
    static const CreatureKindRules none;
    return (kind >= 0 && kind < kCreatureKinds) ? table[kind] : none;
}

namespace Game {
void CreatureThink(Play p, Creature& c, int supported) {
    if (auto think = KindRules(c.kind).Think) think(p, c, supported);
}
}  // namespace Game

#include "play/GameScreen.h"

#include <algorithm>

#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"
#include "play/Game.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "world/World.h"

GameScreen& TheGameScreen() {
    static GameScreen screen;
    return screen;
}

int GameScreen::Update() {
    Game::Update(ThePlay());
    Draw(Graphics::DrawTarget());
    return 1;
}

void GameScreen::Draw(Surface* target) {
    World& world = TheWorld;
    Stage& stage = TheStage;
    if (!target || !world.CurrentLevel) return;
    if (picture_.empty() || world.RedrawLevel) {
        picture_.assign(size_t(kLevelWidth) * kLevelHeight, 0);
        world.PrerenderLevel(picture_.data(), kLevelWidth);
    }
    const int rows = std::min(kLevelHeight, target->Height());
    const int columns = std::min(kLevelWidth, target->Width());
    for (int r = 0; r < rows; ++r) std::copy_n(&picture_[size_t(r) * kLevelWidth], columns, target->Row(r));
    world.CurrentLevel->DrawAnimatedElements(world, target);
    world.CurrentLevel->DrawLifts(world, target);
    for (Creature& c : stage.Creatures) {
        if (c.kind == KindFree || c.kind >= kCreatureKinds) continue;
        Animation* anim = PlayAnims.Creatures[c.kind].get();
        if (!anim) continue;
        anim->Update(&c.anim, "Walk", 1);
        Blit::DrawAnimFrame(anim, &c.anim, int(c.x), int(c.y), (c.facing & kFacingRight) ? 1 : 0, 7, 1, 0);
    }
    if (stage.LevelStarting && PlayAnims.Retort)
        Blit::DrawAnimFrame(PlayAnims.Retort.get(), &stage.LevelStartAnimState, 400, 300, 0, 4, 0, 0);
    ScorePopups::Update(stage);
    ScorePopups::Draw(stage, target);
}

namespace Game {

void LoadAnimations() {
    if (!PlayAnims.Retort) PlayAnims.Retort = std::make_unique<Animation>();
    PlayAnims.Retort->Load("Animation\\Retorts\\", "Animation\\Retorts\\Animation.anm");
}

void ReleaseAnimations() {
    for (auto& a : PlayAnims.Creatures) a.reset();
    for (auto& a : PlayAnims.Bullets) a.reset();
    PlayAnims.Retort.reset();
}

}  // namespace Game

/*
 * Checks the world as one record: the shell's hooks act on the global TheWorld, and assigning a
 * new World clears everything the old one held. The hooks are a global table, so the first case
 * saves it, registers the world's steps, calls them and puts the table back. Looking a name up
 * shows the effect: null for an item and 0 for an element mean it is gone.
 */
#include "Engine/Shell/Hooks.h"
#include "tests/world/DefsFixture.h"
#include "world/WorldHooks.h"

namespace {

using worldtest::WorldDefsTest;

TEST_F(WorldDefsTest, TheShellStepsWorkOnTheOneWorld) {
    const ShellHooks saved = Hooks;
    RegisterWorldHooks();
    ASSERT_NE(Hooks.LoadItemDefs, nullptr);
    ASSERT_NE(Hooks.ReleaseItemDefs, nullptr);
    ASSERT_NE(Hooks.ClearElementDefs, nullptr);
    Put("Items\\items.ini", "*ITEM None\n{\n}\n*ITEM Cherry\n{\n}\n");
    Hooks.LoadItemDefs();
    EXPECT_NE(ItemDefs::FindByName(TheWorld, "Cherry"), nullptr);
    Hooks.ReleaseItemDefs();
    EXPECT_EQ(ItemDefs::FindByName(TheWorld, "Cherry"), nullptr);
    ElementDefs::ParseGroupText(TheWorld, "*ELEMENT Brick\n{\n}\n");
    Hooks.ClearElementDefs();
    EXPECT_EQ(ElementDefs::FindByName(TheWorld, "Brick"), 0);
    Hooks = saved;
}

TEST_F(WorldDefsTest, AFreshRecordReplacesAWholeWorld) {
    ElementDefs::ParseGroupText(*world, "*ELEMENT Brick\n{\n}\n");
    // The picture and the animation are owned through unique_ptr, so the assignment below has to
    // free them as well as reset the plain fields.
    world->ElementDefTable[1].pPicture = std::make_unique<Bitmap>(2, 2, 32);
    world->ItemAnimations[1] = std::make_unique<Animation>();
    Teleports::Add(*world, 0, 0, 0, 0, 5);
    world->WorldReady = 1;
    *world = World();
    EXPECT_EQ(ElementDefs::FindByName(*world, "Brick"), 0);
    EXPECT_FALSE(world->ElementDefTable[1].pPicture);
    EXPECT_FALSE(world->ItemAnimations[1]);
    EXPECT_EQ(world->TeleportTable[1].used, 0);
    EXPECT_EQ(world->WorldReady, 0);
    EXPECT_STREQ(world->EpisodeIniPath, "Levels\\Castle\\episode.ini");
}

}  // namespace

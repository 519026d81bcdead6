/*
 * Checks how item definitions are parsed, from text or from items.ini, and how placed items then
 * behave frame by frame: flying, falling, bobbing, appearing and raising animation events. Each
 * test starts from the same three definitions, a game clock set to 1000 and a fixed random seed,
 * so kinds, slots and times can be compared with exact numbers. Tests of placement go through
 * Place into the fixture's own array of slots. Movement tests skip the definitions and fill an
 * ItemInstance by hand, calling Move once per frame.
 */
#include <cstring>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Random.h"
#include "platform/null/NullPlatform.h"
#include "tests/world/DefsFixture.h"

namespace {

using worldtest::WorldDefsTest;

class ItemsTest : public WorldDefsTest {
protected:
    // A slot is free while its kind is 0. gtest builds a new fixture object for each test, so no
    // placement carries over.
    ItemInstance slots[kMaxLevelItems];

    void SetUp() override {
        WorldDefsTest::SetUp();
        nullplat::SetTicks(0);
        GameClock::Latch();
        GameClock::Set(1000);
        RandomSeed(7);
        // Kinds follow the order of this text: None is 0, Cherry 1, Gem 2. Text given to
        // ParseItems later is appended, so its first definition gets index 3 unless the test
        // replaces the world first.
        ItemDefs::ParseText(*world,
                            "*ITEM None\n{\n}\n*ITEM Cherry\n{\n*NUMBER 1\n*SCORE 500\n}\n"
                            "*ITEM Gem\n{\n*FLY 2\n*SOUND Effects.Gem\n}\n");
    }
    void ParseItems(const std::string& text) { ItemDefs::ParseText(*world, text.c_str()); }
    ItemInstance* Place(const char* name, float x = 100, float y = 100) {
        // The items sit in level cell 2, 3, which the event tests must repeat for UpdateEvents and
        // Teleports::Add; 50 is the item's value.
        return ItemInstances::Place(*world, slots, nullptr, 2, 3, x, y, name, 50, kItemLevelLifetime);
    }
};

TEST_F(ItemsTest, KindIsThePositionInTheFileAndKindZeroTakesNoSlot) {
    EXPECT_EQ(world->ItemDefCount, 3);
    EXPECT_EQ(ItemDefs::FindByName(*world, "cherry")->kind, 1);
    EXPECT_EQ(ItemDefs::FindByName(*world, "Cherry")->SCORE, 500);
    EXPECT_EQ(ItemDefs::FindByName(*world, "Plum"), nullptr);
    // None is defined, but its kind 0 is the mark of a free slot, so placing it fails just like an
    // unknown name.
    EXPECT_EQ(Place("None"), nullptr);
    EXPECT_EQ(Place("Plum"), nullptr);
    for (const ItemInstance& s : slots) EXPECT_EQ(s.kind, 0);

    ItemInstance* it = Place("Gem", 12.5f, 40);
    // The two refused placements used nothing up, so the first real item lands in slot 0.
    ASSERT_EQ(it, &slots[0]);
    EXPECT_EQ(it->kind, 2);
    EXPECT_EQ(it->visible, 1);
    EXPECT_EQ(it->concealed, 0);
    EXPECT_EQ(it->value, 50);
    EXPECT_FLOAT_EQ(it->x, 12.5f);
    EXPECT_EQ(it->levelX, 2);
    EXPECT_EQ(it->levelY, 3);
    EXPECT_EQ(it->expireTime, 1000 + kItemLevelLifetime);
    EXPECT_GE(it->bobPhase, 0);
    EXPECT_LT(it->bobPhase, 16);
    EXPECT_EQ(it->motion, ItemStill);
}

TEST_F(ItemsTest, AFullLevelPlacesNoMore) {
    for (int i = 0; i < kMaxLevelItems; ++i) ASSERT_NE(Place("Cherry"), nullptr) << i;
    EXPECT_EQ(Place("Cherry"), nullptr);
}

TEST_F(ItemsTest, PickupEffectIsANameAndUpToFourNumbers) {
    // Commas and runs of spaces both separate the numbers: Boom yields 2, 3, 4 and 5, and the 6
    // finds no place. Numbers not given read as 0, and cutting a 40-letter name to 31 must not
    // lose the 9 after it.
    ParseItems(std::string("*ITEM A\n{\n*PICKUP_EFFECT Freeze, 1\n}\n"
                           "*ITEM B\n{\n*PICKUP_EFFECT Boom,2 3  4,5,6\n}\n"
                           "*ITEM C\n{\n*PICKUP_EFFECT ") +
               std::string(40, 'x') + " 9\n}\n");
    const PickupEffect& a = ItemDefs::FindByName(*world, "A")->PICKUP_EFFECT;
    EXPECT_STREQ(a.name, "Freeze");
    EXPECT_EQ(a.params[0], 1);
    EXPECT_EQ(a.params[1], 0);
    EXPECT_EQ(a.params[3], 0);
    const PickupEffect& b = ItemDefs::FindByName(*world, "B")->PICKUP_EFFECT;
    EXPECT_STREQ(b.name, "Boom");
    EXPECT_EQ(b.params[0], 2);
    EXPECT_EQ(b.params[3], 5);
    const PickupEffect& c = ItemDefs::FindByName(*world, "C")->PICKUP_EFFECT;
    EXPECT_EQ(std::string(c.name), std::string(31, 'x'));
    EXPECT_EQ(c.params[0], 9);
}

TEST_F(ItemsTest, NumberOutsideTheItemAnimationsIsRefused) {
    // A refused number ends as 0, including the last one, which does not fit in 32 bits. 110 and
    // 111 sit on either side of the upper limit.
    struct Case {
        const char* number;
        int want;
    } cases[] = {{"0", 0}, {"110", 110}, {"111", 0}, {"-1", 0}, {"99999999999", 0}};
    for (const Case& c : cases) {
        // A fresh world makes N the definition at index 0; otherwise Get would return the
        // fixture's None in each round.
        world = std::make_unique<World>();
        ParseItems(std::string("*ITEM N\n{\n*NUMBER ") + c.number + "\n}\n");
        EXPECT_EQ(ItemDefs::Get(*world, 0)->NUMBER, c.want) << c.number;
    }
    EXPECT_TRUE(LogMentions("outside 0..110"));
}

TEST_F(ItemsTest, NamesAndPathsAreBounded) {
    ParseItems("*ITEM " + std::string(40, 'i') + "\n{\n*SOUND " + std::string(40, 's') +
               "\n*ANIMATION_FILE " + std::string(300, 'f') + "\n}\n");
    // Index 3, because the fixture's three definitions come first.
    const ItemDef* d = ItemDefs::Get(*world, 3);
    EXPECT_EQ(std::string(d->name), std::string(31, 'i'));
    EXPECT_EQ(std::string(d->SOUND), std::string(31, 's'));
    EXPECT_EQ(std::string(d->ANIMATION_FILE), std::string(255, 'f'));
}

TEST_F(ItemsTest, The129thDefinitionIsDropped) {
    std::string text;
    for (int i = 0; i < 129; ++i) text += "*ITEM I" + std::to_string(i) + "\n{\n}\n";
    // With the fixture's three definitions still in the table, I125 would already be the first one
    // dropped instead of I128.
    world = std::make_unique<World>();
    ParseItems(text);
    EXPECT_EQ(world->ItemDefCount, 128);
    EXPECT_NE(ItemDefs::FindByName(*world, "I127"), nullptr);
    EXPECT_EQ(ItemDefs::FindByName(*world, "I128"), nullptr);
    EXPECT_EQ(ItemDefs::Get(*world, 128), nullptr);
    EXPECT_EQ(ItemDefs::Get(*world, -1), nullptr);
}

TEST_F(ItemsTest, LoadReadsItemsIniAndReleaseEmptiesTheTable) {
    Put("Items\\items.ini", "*ITEM None\n{\n}\n*ITEM Cherry\n{\n*NUMBER 1\n}\n");
    // Load replaces the fixture's definitions instead of adding to them: the count becomes 2, not
    // 5.
    ASSERT_EQ(ItemDefs::Load(*world), 1);
    EXPECT_EQ(world->ItemDefCount, 2);
    EXPECT_TRUE(LogHasLine("Loading items..."));
    // 0 releases and leaves a single entry; the 1 further down reads the same file again.
    ItemDefs::LoadOrRelease(*world, 0);
    EXPECT_EQ(world->ItemDefCount, 1);
    EXPECT_EQ(ItemDefs::FindByName(*world, "Cherry"), nullptr);
    ItemDefs::LoadOrRelease(*world, 1);
    EXPECT_EQ(ItemDefs::FindByName(*world, "Cherry")->NUMBER, 1);
}

TEST_F(ItemsTest, AFlyingItem20PixelsAwayArrivesInTheThirdFrame) {
    ItemInstance it;
    it.kind = 1;
    it.x = 100;
    it.y = 100;
    it.motion = ItemFlying;
    it.targetX = 120;
    it.targetY = 100;
    // One frame covers 8 pixels. At that pace the second reaches 116 and the third would overshoot
    // to 124, so the item must be set exactly on its target, 120.
    it.Move(nullptr, nullptr);
    EXPECT_FLOAT_EQ(it.x, 108);
    it.Move(nullptr, nullptr);
    EXPECT_EQ(it.motion, ItemFlying);
    it.Move(nullptr, nullptr);
    EXPECT_EQ(it.motion, ItemStill);
    EXPECT_FLOAT_EQ(it.x, 120);
    EXPECT_FLOAT_EQ(it.y, 100);
}

// Rows 10 to 13 and row 15 are solid.
int SolidRows(const Level*, int row, int) { return (row >= 10 && row <= 13) || row == 15; }

TEST_F(ItemsTest, AFallingItemLeavesItsStartTilesAndLandsOnTheNextSolid) {
    ItemInstance it;
    it.kind = 1;
    it.x = 100;
    it.y = 255;  // row 10; its first tested frame (the 11th) is at 310, row 12, still solid
    it.motion = ItemFalling;
    it.inSolid = 1;
    // With inSolid set, solid rows are ignored until a free one has been met. Fifteen frames bring
    // y to 255 + 105 = 360, the free row 14, and the sixteenth to 375, row 15, where it lands. The
    // limit of 100 keeps a fall that never ends from hanging the test.
    for (int frame = 0; frame < 100 && it.motion == ItemFalling; ++frame) it.Move(nullptr, SolidRows);
    EXPECT_EQ(it.motion, ItemStill);
    EXPECT_FLOAT_EQ(it.y, 15 * 25 - 16);
    EXPECT_EQ(it.kind, 1);
}

TEST_F(ItemsTest, WithoutInSolidTheFallStopsAtTheFirstSolidAfterItsEleventhFrame) {
    ItemInstance it;
    it.kind = 1;
    it.x = 100;
    it.y = 200;  // starts above row 10; the first ten frames test nothing
    it.motion = ItemFalling;
    int frames = 0;
    while (it.motion == ItemFalling && frames < 100) {
        it.Move(nullptr, SolidRows);
        ++frames;
    }
    // y after n frames: 200 + n(n-1)/2; frame 10 reaches 245 (row 9), frame
    // 11 reaches 255 (row 10, solid).
    EXPECT_EQ(frames, 11);
    // The item is set on top of the solid row, not left where it was tested: row 10 begins at 250,
    // so y goes back from 255 to 234.
    EXPECT_FLOAT_EQ(it.y, 10 * 25 - 16);
}

TEST_F(ItemsTest, AnItemOutsideThePlayAreaIsFreed) {
    // The area is half open: x from 0 up to but not including 800, y likewise to 544. The -0.5
    // case fails if the position is truncated to a whole number before the test.
    struct Case {
        float x, y;
        bool kept;
    } cases[] = {
        {0, 0, true}, {799.5f, 543.5f, true}, {-0.5f, 10, false}, {800, 10, false}, {10, 544, false}};
    for (const Case& c : cases) {
        ItemInstance it;
        it.kind = 1;
        it.x = c.x;
        it.y = c.y;
        it.Move(nullptr, nullptr);
        EXPECT_EQ(it.kind != 0, c.kept) << c.x << "," << c.y;
    }
    // A falling item that has dropped below the map is freed too.
    ItemInstance fall;
    fall.kind = 1;
    fall.x = 100;
    fall.y = 500;
    fall.fallSpeed = 20;
    fall.motion = ItemFalling;
    for (int i = 0; i < 5 && fall.kind; ++i) fall.Move(nullptr, nullptr);
    EXPECT_EQ(fall.kind, 0);
}

TEST_F(ItemsTest, FlyBobbingIsATriangleWave) {
    // Slot 3, FLY 2: period 3 + 20 = 23 frames each way, up to 23 / 2 = 11 px.
    int highest = 0, lowest = 99;
    // These 46 frames are one full cycle: the offset sinks from 11 to 0 over the first 23 and
    // climbs back over the next 23.
    for (int n = 0; n < 46; ++n) {
        int e = ItemInstances::BobOffset(3, 2, n);
        highest = std::max(highest, e);
        lowest = std::min(lowest, e);
    }
    EXPECT_EQ(highest, 11);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(ItemInstances::BobOffset(3, 2, 0), 11);  // n / f even: f - n mod f
    EXPECT_EQ(ItemInstances::BobOffset(3, 2, 23), 0);  // odd: n mod f
    EXPECT_EQ(ItemInstances::BobOffset(3, 2, 45), 11);
    EXPECT_EQ(ItemInstances::BobOffset(3, 2, 46), 11);
    EXPECT_EQ(ItemInstances::BobOffset(3, 0, 17), 0);
}

TEST_F(ItemsTest, FrameEventsOpenAndCloseTheTeleportUnderTheItem) {
    auto anim = std::make_unique<Animation>();
    const char* script =
        "*ANIMATION Rotation\n{\n*DELAY 100\n*FRAME Main, 0\n*EVENT OpenTeleport\n*FRAME Main, 1\n"
        "*EVENT CloseTeleport\n}\n";
    anim->LoadText("", "x.anm", script, std::strlen(script));
    // Cherry has NUMBER 1, so its animation is looked up at index 1. The world owns it from here
    // on, and anim is null.
    world->ItemAnimations[1] = std::move(anim);
    Teleport* normal = Teleports::Add(*world, 2, 3, 90, 90, 1);
    Teleport* locked = Teleports::Add(*world, 2, 3, 300, 300, 2);
    // The second Cherry lies over this teleport and raises the same open event, which must leave
    // an always closed one shut.
    locked->activationType = kTeleportAlwaysClosed;
    ASSERT_NE(Place("Cherry", 100, 100), nullptr);
    ASSERT_NE(Place("Cherry", 310, 310), nullptr);

    ItemInstances::UpdateEvents(*world, slots, 2, 3);
    EXPECT_STREQ(slots[0].event, "OpenTeleport");
    EXPECT_EQ(normal->closed, 0);
    EXPECT_EQ(locked->closed, 1);
    GameClock::Set(1100);
    ItemInstances::UpdateEvents(*world, slots, 2, 3);
    EXPECT_STREQ(slots[0].event, "CloseTeleport");
    EXPECT_EQ(normal->closed, 1);
    // Still within the second frame's delay of 100: an event is reported in the update that enters
    // its frame, then cleared, so it does not fire again.
    GameClock::Set(1150);
    ItemInstances::UpdateEvents(*world, slots, 2, 3);
    EXPECT_STREQ(slots[0].event, "");
}

TEST_F(ItemsTest, AHiddenItemAppearsWhenItsTimeComes) {
    ItemInstance* it = Place("Cherry");
    it->visible = 0;
    it->appearTime = 1500;
    ItemInstances::UpdateEvents(*world, slots, 2, 3);
    EXPECT_EQ(it->visible, 0);
    // The time is inclusive: at exactly 1500 the item appears, and appearTime goes back to 0.
    GameClock::Set(1500);
    ItemInstances::UpdateEvents(*world, slots, 2, 3);
    EXPECT_EQ(it->visible, 1);
    EXPECT_EQ(it->appearTime, 0);
}

TEST_F(ItemsTest, NormalizeLeavesAZeroVector) {
    Vector2 v{3, 4};
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    // A zero vector has length 0, and dividing by that would give NaN, so it has to stay as it is.
    Vector2 z;
    z.Normalize();
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
}

}  // namespace

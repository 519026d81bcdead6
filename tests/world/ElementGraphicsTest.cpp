// Element graphics: sizes from definitions, the blend into the level
// picture, tinting, parental control, the draw order and what the level
// picture's redraw touches.

#include <algorithm>
#include <cstring>
#include <vector>

#include "Engine/Core/Settings.h"
#include "Engine/Graphics/Graphics.h"
#include "tests/world/DefsFixture.h"
#include "world/World.h"

namespace {

using worldtest::SolidBmp;

// Packs 8-bit channels as 5-6-5 by dropping low bits, independently of the engine's tables. For
// example 0x80, 0x40, 0x20 gives 0x8000 + 0x0200 + 0x0004 = 0x8204.
uint16_t Pack(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// A 32-bit picture w x h of one colour and alpha.
std::unique_ptr<Bitmap> Solid32(int w, int h, uint32_t rgb, uint8_t a) {
    auto b = std::make_unique<Bitmap>(uint32_t(w), uint32_t(h), 32);
    // size counts bytes and a pixel takes four, stored blue, green, red, alpha. Swapping the order
    // would exchange red and blue in every expected value.
    for (size_t i = 0; i < b->size; i += 4) {
        b->pixels[i] = uint8_t(rgb);
        b->pixels[i + 1] = uint8_t(rgb >> 8);
        b->pixels[i + 2] = uint8_t(rgb >> 16);
        b->pixels[i + 3] = a;
    }
    return b;
}

// The right and bottom edges are exclusive, so x runs to 799 and y to 543.
constexpr RECT kWhole{0, 0, 800, 544};

// Holds a 16-bit picture of 800 x 544 pixels, cleared to 0, as the target for the blends and level
// drawing. A pixel still 0 was either not drawn or drawn black.
class ElementGraphicsTest : public worldtest::WorldDefsTest {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        // Settings are global and the parental control test changes them, so they are reset both
        // before and after each test.
        ResetSettingsToDefaults();
        // Expected pixels come from Pack, which is 5-6-5, so that layout is selected before the
        // tables are built.
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
    }
    void TearDown() override {
        ResetSettingsToDefaults();
        WorldDefsTest::TearDown();
    }
    // A registered definition with a picture of its own.
    int Def(const char* name, std::unique_ptr<Bitmap> picture, int animated = 0) {
        // The definition is made by the real parser, then given its picture directly, so no file
        // is needed. The parameter hides the fixture's pixel buffer of the same name.
        char text[128];
        std::snprintf(text, sizeof text, "*ELEMENT %s\n{\n}\n", name);
        ElementDefs::ParseGroupText(*world, text);
        const int i = ElementDefs::FindByName(*world, name);
        world->ElementDefTable[i].pPicture = std::move(picture);
        world->ElementDefTable[i].hasAnimation = animated;
        // Marks the graphics as present, so the definition stands for one already loaded.
        world->ElementDefTable[i].loaded = 1;
        return i;
    }
    std::vector<uint16_t> picture = std::vector<uint16_t>(800 * 544, 0);
    // The index is not checked against the row: At(800, 0) is the same pixel as At(0, 1). Tests
    // use this to see whether drawing runs over into the next row.
    uint16_t& At(int x, int y) { return picture[size_t(y) * 800 + size_t(x)]; }
};

// A static size is four tenths of the picture, truncated, then snapped to the nearest multiple of
// 25. So 33 gives 13 and goes up to 25, while 32 gives 12 and goes down to 0.
TEST_F(ElementGraphicsTest, SizeFromDefinition) {
    struct Case {
        int w, h, animated, wantW, wantH;
    } cases[] = {
        {100, 60, 0, 50, 25},  // 40 x 24 snapped to 25
        {10, 10, 0, 0, 0},     // 4 snaps down to 0
        {63, 63, 0, 25, 25},   // 25.2
        {50, 75, 1, 50, 75},   // an animation keeps its full size
        {33, 32, 0, 25, 0},    // 13.2 goes up to 25, 12.8 truncates to 12 and down
    };
    // Each case starts from an empty world, so the "E" defined for the case before is gone and its
    // picture cannot be measured again.
    for (const Case& c : cases) {
        *world = World();
        Def("E", Solid32(c.w, c.h, 0, 255), c.animated);
        PlacedElement e;
        // The placed name is lower case and the definition is "E", so the lookup has to ignore
        // case.
        std::snprintf(e.name, sizeof e.name, "e");
        PlacedElementSizeFromDefinition(*world, e);
        EXPECT_EQ(e.w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(e.h, c.wantH) << c.w << "x" << c.h;
    }
}

TEST_F(ElementGraphicsTest, APictureBesideAnAnimationMakesAnAnimatedElementOfTheFullSize) {
    // Gear.bmp is the element's picture and Gear0.bmp the animation's one cell. Both lie under the
    // group's path, so loading also depends on the group being applied.
    Put("Elements\\Blocks\\Gear.bmp", SolidBmp(40, 30, 0x808080));
    Put("Elements\\Blocks\\Gear0.bmp", SolidBmp(40, 30, 0x808080));
    Put("Elements\\Blocks\\Gear.anm",
        "*SURFACE Main\n{\n*SIZE 1, 1\n*BITMAP_SIZE 40, 30\n*FILES Gear0\n}\n*ANIMATION animation\n{\n*FRAME "
        "Main, 0\n}\n");
    ElementDefs::ParseGroupText(*world,
                                "*GROUP Blocks\n{\n*PATH Blocks\n}\n*ELEMENT Gear\n{\n*BELONGS_TO_GROUP "
                                "Blocks\n}\n");
    const int i = ElementDefs::FindByName(*world, "Gear");
    EXPECT_EQ(ElementDefs::LoadGraphics(*world, i), 1);
    // The second call returns 0 because nothing is left to load, which is not a failure.
    EXPECT_EQ(ElementDefs::LoadGraphics(*world, i), 0) << "loaded already";
    const ElementDef& d = world->ElementDefTable[i];
    ASSERT_TRUE(d.pPicture);
    EXPECT_EQ(d.hasAnimation, 1);
    EXPECT_EQ(d.pPicture->bpp, 32u);
    // Byte 3 is the alpha of the first pixel. The source file is 24-bit and has none, so loading
    // must fill in 255 or the blend would leave the element invisible.
    EXPECT_EQ(d.pPicture->pixels[3], 255) << "without an alpha picture it is opaque";
    Level level(0);
    PlacedElement* e = level.AddElement(*world, 0, 0, "Gear");
    ASSERT_NE(e, nullptr);
    // The full size shows that the animated rule was used: as a static element 40 x 30 would
    // become 25 x 0 (16 goes up, 12 goes down).
    EXPECT_EQ(e->w, 40);
    EXPECT_EQ(e->h, 30);
    EXPECT_TRUE(e->flags & PlacedAnimated);
}

TEST_F(ElementGraphicsTest, AnAnimationAloneGivesAnOpaque32BitPicture) {
    // An 8-bit cell: the picture taken from it must not reach the blend at
    // its own depth.
    Bitmap cell(4, 4, 8);
    // There is a cell file and a script but no Solo.bmp, so the picture can come from the
    // animation alone.
    Put("Elements\\Solo0.bmp", SolidBmp(4, 4, 0x102030));
    Put("Elements\\Solo.anm",
        "*SURFACE Main\n{\n*SIZE 1, 1\n*BITMAP_SIZE 4, 4\n*FILES Solo0\n}\n*ANIMATION animation\n{\n*FRAME "
        "Main, "
        "0\n}\n");
    ElementDefs::ParseGroupText(*world, "*ELEMENT Solo\n{\n}\n");
    const int i = ElementDefs::FindByName(*world, "Solo");
    ElementDefs::LoadGraphics(*world, i);
    const ElementDef& d = world->ElementDefTable[i];
    ASSERT_TRUE(d.pPicture);
    // The blend handles 32-bit and 16-bit pictures and ignores other depths, so a picture left at
    // another depth would not appear.
    EXPECT_EQ(d.pPicture->bpp, 32u);
    EXPECT_EQ(d.pPicture->pixels[3], 255);
    EXPECT_EQ(d.hasAnimation, 1);
}

// Each channel is (source x alpha + target x (255 - alpha)) / 255, truncated. White over black at
// alpha 128 gives 128 per channel, packed as 0x8410. Alphas 0 and 255 must give exactly the target
// and the source.
TEST_F(ElementGraphicsTest, TheBlendFormulaAndItsPacking) {
    struct Case {
        uint32_t src, dst;
        uint8_t a;
    } cases[] = {{0xFFFFFF, 0x000000, 128}, {0x102030, 0xF0E0D0, 1},   {0xFF0000, 0x00FF00, 254},
                 {0x7F7F7F, 0x808080, 77},  {0xABCDEF, 0x123456, 255}, {0xABCDEF, 0x123456, 0}};
    for (const Case& c : cases) {
        auto pic = Solid32(1, 1, c.src, c.a);
        uint16_t px = Graphics::RGBTo16(c.dst);
        Element::BlendBitmap(*pic, 0, 0, &px, 1, 0, RECT{0, 0, 1, 1});
        // The target lost its low bits when it was stored in 16 bits, so the expected value starts
        // from the colour read back, not from the one in the table.
        const uint32_t d = uint32_t(Graphics::Display.PixelToRGB[Graphics::RGBTo16(c.dst)]);
        auto ch = [&](int shift) {
            return (((c.src >> shift) & 0xFF) * c.a + ((d >> shift) & 0xFF) * (255u - c.a)) / 255u;
        };
        EXPECT_EQ(px, Pack(ch(16), ch(8), ch(0)))
            << std::hex << c.src << " over " << c.dst << " a " << int(c.a);
    }
}

// Flag 4 swaps left and right, 8 swaps top and bottom, and 12 does both. order[i] names the source
// pixel expected at output i, so flag 4 gives green red / white blue.
TEST_F(ElementGraphicsTest, MirrorFlagsTurnThePicture) {
    // 2 x 2: red green / blue white.
    Bitmap pic(2, 2, 32);
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        pic.pixels[i * 4] = uint8_t(colours[i]);
        pic.pixels[i * 4 + 1] = uint8_t(colours[i] >> 8);
        pic.pixels[i * 4 + 2] = uint8_t(colours[i] >> 16);
        pic.pixels[i * 4 + 3] = 255;
    }
    auto P = [&](int i) { return Graphics::RGBTo16(colours[i]); };
    struct Case {
        unsigned flags;
        int order[4];
    } cases[] = {{0, {0, 1, 2, 3}}, {4, {1, 0, 3, 2}}, {8, {2, 3, 0, 1}}, {12, {3, 2, 1, 0}}};
    for (const Case& c : cases) {
        uint16_t out[4] = {};
        Element::BlendBitmap(pic, 0, 0, out, 2, c.flags, RECT{0, 0, 2, 2});
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], P(c.order[i])) << "flags " << c.flags << " pixel " << i;
    }
}

// The expected counts are the overlap of picture and clip. At (-10, -5) 30 columns and 25 rows are
// left; with the clip 110 to 120 by 105 to 200, 10 columns and rows 105 to 129 are left.
TEST_F(ElementGraphicsTest, TheBlendIsClippedAtEveryEdgeOfThePictureAndTheRectangle) {
    // A 40 x 30 picture hanging over each edge; writes outside the 800 x 544
    // buffer (or reads outside the picture) are caught by the sanitizers.
    auto pic = Solid32(40, 30, 0xFFFFFF, 255);
    const uint16_t white = Pack(255, 255, 255);
    struct Case {
        int x, y;
        RECT clip;
        int drawn;  // pixels expected white
    } cases[] = {
        {-10, -5, kWhole, 30 * 25},
        {780, 530, kWhole, 20 * 14},
        {-39, 0, kWhole, 1 * 30},
        {799, 543, kWhole, 1},
        {-40, 0, kWhole, 0},
        {800, 0, kWhole, 0},
        {0, 544, kWhole, 0},
        {100, 100, RECT{110, 105, 120, 200}, 10 * 25},
        {100, 100, RECT{0, 0, 0, 0}, 0},
        {-2000000000, 2000000000, kWhole, 0},
        {10, 10, RECT{-100, -100, 5000, 5000}, 40 * 30},
    };
    // The buffer is cleared for each case because the check counts white pixels over all of it. A
    // pixel drawn in the wrong place shows up whenever it changes the total.
    for (const Case& c : cases) {
        std::fill(picture.begin(), picture.end(), 0);
        Element::BlendBitmap(*pic, c.x, c.y, picture.data(), 800, 0, c.clip);
        EXPECT_EQ(std::count(picture.begin(), picture.end(), white), c.drawn) << c.x << "," << c.y;
    }
}

TEST_F(ElementGraphicsTest, SixteenBitPicturesAreCopiedAndOtherDepthsLeftAlone) {
    Bitmap sixteen(3, 2, 16);
    // size is in bytes, so a step of 2 visits each pixel and sets its low byte, making it 0x005A.
    for (uint32_t i = 0; i < sixteen.size; i += 2) sixteen.pixels[i] = 0x5A;
    // Three columns from x = 798 leave room for two. An unclipped third would land at index 800,
    // which is the pixel (0, 1) checked below.
    Element::BlendBitmap(sixteen, 798, 0, picture.data(), 800, 0, kWhole);
    EXPECT_EQ(At(798, 0), 0x5A);
    EXPECT_EQ(At(799, 1), 0x5A);
    EXPECT_EQ(At(0, 1), 0) << "nothing wraps round to the next row";
    Bitmap eight(3, 2, 8), twentyFour(3, 2, 24);
    // Both pictures are filled with 0xFF so that any byte copied from them would show against the
    // zeroed buffer.
    std::memset(eight.pixels, 0xFF, eight.size);
    std::memset(twentyFour.pixels, 0xFF, twentyFour.size);
    std::fill(picture.begin(), picture.end(), 0);
    Element::BlendBitmap(eight, 0, 0, picture.data(), 800, 0, kWhole);
    Element::BlendBitmap(twentyFour, 0, 0, picture.data(), 800, 0, kWhole);
    EXPECT_EQ(std::count(picture.begin(), picture.end(), 0), 800 * 544);
}

// The 50 x 50 picture is stretched to 100 x 20 at (10, 10), so the masked half covers x 10 to 59
// and the plain half x 60 to 109.
TEST_F(ElementGraphicsTest, APlacedElementIsTintedThroughItsMaskAndResampledToItsSize) {
    const int i = Def("Block", Solid32(50, 50, 0x804020, 255));
    // The mask tints the left half only.
    auto mask = Solid32(50, 50, 0, 255);
    // Sets the three colour bytes and leaves alpha alone. White is bright enough to be tinted, and
    // the black right half is not.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 25; ++x) std::memset(mask->pixels + (y * 50 + x) * 4, 0xFF, 3);
    world->ElementDefTable[i].pMask = std::move(mask);
    PlacedElement e;
    e.flags = PlacedPresent | PlacedShown;
    e.w = 100;
    e.h = 20;
    e.colour = 0xFF8000;
    Element::Draw(*world, i, 10, 10, picture.data(), 800, &e, kWhole);
    // Left: 2 * (c * k / 255) per channel, capped; right: as it was.
    EXPECT_EQ(At(15, 20), Pack(255, 2 * (0x40 * 0x80 / 255), 0));
    EXPECT_EQ(At(105, 20), Pack(0x80, 0x40, 0x20));
    // The last pixel inside, at 10 + 100 - 1 and 10 + 20 - 1. With the two checks that follow, it
    // fixes the exact size.
    EXPECT_NE(At(109, 29), 0);
    EXPECT_EQ(At(110, 20), 0) << "100 wide";
    EXPECT_EQ(At(50, 30), 0) << "20 high";

    // The same again from the cache, and with the cache off: the same pixels.
    std::vector<uint16_t> first = picture;
    // The first draw stored its tinted and resampled picture, so the next draw with the same size
    // and colour can use it.
    EXPECT_EQ(world->ElementPictures.Count(), 1u);
    std::fill(picture.begin(), picture.end(), 0);
    Element::Draw(*world, i, 10, 10, picture.data(), 800, &e, kWhole);
    EXPECT_EQ(picture, first);
    // The cache is switched off and emptied, so the third draw has to compute its pixels anew.
    world->ElementPictures.enabled = false;
    world->ElementPictures.Clear();
    std::fill(picture.begin(), picture.end(), 0);
    Element::Draw(*world, i, 10, 10, picture.data(), 800, &e, kWhole);
    EXPECT_EQ(picture, first);
}

// Sizes come from level files and may be anything. Zero or negative ones draw nothing; a huge one
// must be limited before a picture of that size is made.
TEST_F(ElementGraphicsTest, SizesFromAFileThatMakeNoSenseAreSkippedOrCapped) {
    const int i = Def("Block", Solid32(10, 10, 0xFFFFFF, 255));
    PlacedElement e;
    e.flags = PlacedPresent | PlacedShown;
    for (auto [w, h] : {std::pair{0, 10}, {10, -5}, {-2147483647 - 1, 3}}) {
        e.w = w;
        e.h = h;
        Element::Draw(*world, i, 0, 0, picture.data(), 800, &e, kWhole);
        EXPECT_EQ(std::count(picture.begin(), picture.end(), 0), 800 * 544) << w << "x" << h;
    }
    e.w = 2147483647;
    e.h = 30;
    // From x = -100 the element has to be at least 900 wide to reach column 799, so the cap may
    // not be as low as the width of the level.
    Element::Draw(*world, i, -100, 0, picture.data(), 800, &e, kWhole);
    EXPECT_EQ(At(799, 29), Pack(255, 255, 255)) << "capped, still drawn";
}

// The same check runs for both drawing paths: static elements go into the level picture with the
// background, animated ones onto the frame afterwards. Each is red with the option at 0 and absent
// with it at 1.
TEST_F(ElementGraphicsTest, ParentalControlHidesTerrificElementsStaticAndAnimated) {
    Def("Back000", Solid32(100, 100, 0x000000, 255));
    const int gore = Def("Gore", Solid32(25, 25, 0xFF0000, 255));
    // Set before the element is placed, because placing it carries the mark over into the
    // PlacedTerrific flag tested below.
    world->ElementDefTable[gore].TERRIFIC = 1;
    // An animated one too, with a one-cell animation of its own.
    Def("Spikes", Solid32(25, 25, 0xFF0000, 255), 1);
    const int spikes = ElementDefs::FindByName(*world, "Spikes");
    world->ElementDefTable[spikes].TERRIFIC = 1;
    auto& anim = world->ElementDefTable[spikes].pAnimation;
    anim = std::make_unique<Animation>();
    Put("Spikes0.bmp", SolidBmp(25, 25, 0xFF0000));
    const char script[] =
        "*SURFACE Main\n{\n*SIZE 1, 1\n*BITMAP_SIZE 25, 25\n*FILES Spikes0\n}\n*ANIMATION "
        "animation\n{\n*FRAME "
        "Main, 0\n}\n";
    // The length leaves out the terminating zero of the array.
    anim->LoadText("", "Spikes.anm", script, sizeof script - 1);

    for (int parent : {0, 1}) {
        Settings.ParentOption = parent;
        Level level(0);
        PlacedElement* g = level.AddElement(*world, 100, 100, "Gore");
        PlacedElement* s = level.AddElement(*world, 300, 100, "Spikes");
        ASSERT_TRUE(g && s);
        // The sizes are set by hand because 25 pixels would scale to 10 and snap to 0, and an
        // element of no size is not drawn with either option.
        g->w = g->h = s->w = s->h = 25;
        EXPECT_TRUE(g->flags & PlacedTerrific);
        std::fill(picture.begin(), picture.end(), 0);
        // With no partial redraw pending, the background call covers the whole level and not just
        // a rectangle.
        world->PartialRedraw = 0;
        level.DrawBackground(*world, picture.data(), 800);
        Surface* frame = Surface::Create(800, 544);
        level.AnimateElements(*world);
        level.DrawAnimatedElements(*world, frame);
        const uint16_t red = Pack(255, 0, 0);
        EXPECT_EQ(At(110, 110) == red, parent == 0) << "static, parent option " << parent;
        EXPECT_EQ(frame->Row(110)[310] == red, parent == 0) << "animated, parent option " << parent;
        frame->Release();
    }
}

// ReleaseUnused also loads what the level needs, so it must fall back to Back000 for the unknown
// name just as drawing does.
TEST_F(ElementGraphicsTest, AnUnknownBackgroundTilesBack000AndThatPictureIsLoaded) {
    Put("Elements\\Back000.bmp", SolidBmp(30, 20, 0x00FF00));
    ElementDefs::ParseGroupText(*world, "*ELEMENT Back000\n{\n}\n");
    Level level(0);
    std::snprintf(level.backgroundName, sizeof level.backgroundName, "NoSuchBack");
    ElementDefs::ReleaseUnused(*world, level);
    ASSERT_TRUE(world->ElementDefTable[ElementDefs::FindByName(*world, "Back000")].pPicture);
    level.DrawBackground(*world, picture.data(), 800);
    // The level is no multiple of the 30 x 20 tile: 26 tiles leave 20 columns and 27 leave 4 rows.
    // A full count means the cut tiles at the edges are drawn too.
    EXPECT_EQ(std::count(picture.begin(), picture.end(), Pack(0, 255, 0)), 800 * 544);
}

// Tiling advances by the picture's size, and a step of 0 would never reach the far edge.
TEST_F(ElementGraphicsTest, AnEmptyBackgroundPictureDrawsNothingAndEnds) {
    const int i = Def("Back000", std::make_unique<Bitmap>());
    ASSERT_TRUE(world->ElementDefTable[i].pPicture);
    Level level(0);
    level.DrawBackground(*world, picture.data(), 800);  // must return
    EXPECT_EQ(std::count(picture.begin(), picture.end(), 0), 800 * 544);
}

// Sorting fills drawOrder with slot numbers and moves no element, so pointers to placed elements
// stay valid. Priorities compare as unsigned, largest first: slots 1 (-1), 2 (20), 0 and 3 (both
// 5), then 4 (0).
TEST_F(ElementGraphicsTest, SortingOrdersDrawingNotSlots) {
    Def("A", Solid32(25, 25, 0, 255));
    Level level(0);
    const int priorities[] = {5, -1, 20, 5, 0};
    for (int p : priorities) level.AddElement(*world, 0, 0, "A")->sortPriority = p;
    level.SortElements();
    // -1 is the largest unsigned; ties keep their order; free slots (0) last.
    EXPECT_EQ(level.drawOrder[0], 1);
    EXPECT_EQ(level.drawOrder[1], 2);
    EXPECT_EQ(level.drawOrder[2], 0);
    EXPECT_EQ(level.drawOrder[3], 3);
    // Slot 4 has priority 0 like the free slots behind it, and comes before them because ties keep
    // their order.
    EXPECT_EQ(level.drawOrder[4], 4);
    EXPECT_EQ(level.elements[1].sortPriority, -1) << "elements stay in their slots";
}

// A creature standing on a spring is held by a pointer in the spring's slot. If removing another
// element shifted the slots, that binding would end up on the wrong element.
TEST_F(ElementGraphicsTest, ASpringboardBindingSurvivesAnotherBlockBreaking) {
    Def("Back000", Solid32(100, 100, 0, 255));
    Def("Spring", Solid32(25, 25, 0x00FF00, 255));
    Def("Crumble", Solid32(25, 25, 0x8A5A3C, 255));
    Level level(0);
    PlacedElement* crumble = level.AddElement(*world, 0, 500, "Crumble");
    crumble->sortPriority = 20;
    crumble->w = crumble->h = 25;
    PlacedElement* spring = level.AddElement(*world, 50, 475, "Spring");
    spring->sortPriority = 15;
    spring->w = spring->h = 25;
    spring->CONTROL = ControlJump;
    // Just an address to compare; nothing in the test uses it as a creature.
    int creature = 0;
    spring->pBoundCreature = &creature;  // what play's creature holds: this slot
    world->CurrentLevel = &level;
    world->PrerenderLevel(picture.data(), 800);
    EXPECT_EQ(At(10, 510), Pack(0x8A, 0x5A, 0x3C));

    // The block breaks: its slot is freed and only its rectangle redrawn.
    crumble->flags &= ~PlacedPresent;
    // The rectangle matches the block's place, 25 x 25 from (0, 500). The second prerender keeps
    // the rest of the picture, so the buffer is not cleared in between.
    world->RequestPartialRedraw(RECT{0, 500, 25, 525});
    world->PrerenderLevel(picture.data(), 800);
    EXPECT_STREQ(spring->name, "Spring");
    EXPECT_EQ(spring->pBoundCreature, &creature);
    EXPECT_EQ(spring->CONTROL, ControlJump);
    // Prerendering sorts again: the block with priority 20 came first before, and with it gone the
    // 15 of slot 1 leads.
    EXPECT_EQ(level.drawOrder[0], 1) << "the spring is drawn first now";
    EXPECT_EQ(At(10, 510), 0) << "the block's rectangle shows the background";
    // The level is a local of this test, so the world must not keep a pointer to it.
    world->CurrentLevel = nullptr;
}

// Requests are clipped to 800 x 544 when made, and drawing then stays inside the stored rectangle.
// Rows 530 to 543 are 14 full rows, and row 529 must keep its 0.
TEST_F(ElementGraphicsTest, APartialRedrawIsClippedToTheLevelAndTouchesOnlyItsRectangle) {
    Def("Back000", Solid32(100, 100, 0x0000FF, 255));
    Level level(0);
    world->RequestPartialRedraw(RECT{-50, 530, 5000, 9000});
    EXPECT_EQ(world->RedrawRectangle.left, 0);
    EXPECT_EQ(world->RedrawRectangle.top, 530);
    EXPECT_EQ(world->RedrawRectangle.right, 800);
    EXPECT_EQ(world->RedrawRectangle.bottom, 544);
    EXPECT_EQ(world->RedrawLevel, 1);
    level.DrawBackground(*world, picture.data(), 800);
    EXPECT_EQ(std::count(picture.begin(), picture.end(), Pack(0, 0, 255)), 800 * 14);
    EXPECT_EQ(At(0, 529), 0);
    int l, t, r, b;
    level.RedrawRectangle(l, t, r, b);
    EXPECT_EQ(t, 530);
    EXPECT_EQ(b, 544);
    // A second block before the prerender: both are redrawn.
    world->RedrawLevel = world->PartialRedraw = 0;  // the game screen's prerender done
    // While a request is pending, the next one widens it to the box around both: left 100 and top
    // 50 are the smaller values, right 325 and bottom 125 the larger. The flags are cleared first,
    // or the earlier rectangle would be included.
    world->RequestPartialRedraw(RECT{100, 100, 125, 125});
    world->RequestPartialRedraw(RECT{300, 50, 325, 75});
    EXPECT_EQ(world->RedrawRectangle.left, 100);
    EXPECT_EQ(world->RedrawRectangle.top, 50);
    EXPECT_EQ(world->RedrawRectangle.right, 325);
    EXPECT_EQ(world->RedrawRectangle.bottom, 125);
    world->RedrawLevel = world->PartialRedraw = 0;
    // Clipping leaves no width and no height here, and the edges must meet rather than cross.
    world->RequestPartialRedraw(RECT{900, -40, 950, -10});  // wholly outside: empty
    EXPECT_EQ(world->RedrawRectangle.left, world->RedrawRectangle.right);
    EXPECT_EQ(world->RedrawRectangle.top, world->RedrawRectangle.bottom);
    // A rectangle written straight into the record is held to the level too.
    world->RedrawRectangle = RECT{-100, 600, 5000, -7};
    level.DrawBackground(*world, picture.data(), 800);
    level.RedrawRectangle(l, t, r, b);
    EXPECT_TRUE(l == 0 && t == 544 && r == 800 && b == 544) << l << " " << t << " " << r << " " << b;
}

TEST_F(ElementGraphicsTest, ColourisingAnAnimationTintsWhereTheMaskIsBright) {
    // The mask's cell: bright on the left half, dark on the right.
    std::string mask = SolidBmp(4, 1, 0xFFFFFF);
    // Pixels start after the 54-byte header at three bytes each. Four of them make 12 bytes, so
    // the row has no padding to allow for.
    for (int x = 2; x < 4; ++x) std::memset(&mask[54 + size_t(x) * 3], 0x10, 3);
    PutTintCell(4, SolidBmp(4, 1, 0x804020), mask);
    Animation anim, maskAnim;
    ASSERT_EQ(anim.Load("", "Cell.anm"), 1);
    ASSERT_EQ(maskAnim.Load("", "Cellm.anm"), 1);
    struct Case {
        uint32_t colour;
    } cases[] = {{0x808080}, {0xFF0000}, {0x204080}};
    // The cell is held in 16 bits, so the expected tint starts from the colour read back from the
    // surface.
    const uint32_t base = uint32_t(Graphics::Display.PixelToRGB[anim.surfaces[0].surface->Row(0)[0]]);
    for (const Case& c : cases) {
        auto tinted = EngineColorizeAnimation(anim, maskAnim, c.colour);
        ASSERT_TRUE(tinted);
        const uint16_t* row = tinted->surfaces[0].surface->Row(0);
        auto ch = [&](int shift) {
            // Multiply, divide by 255, then double, in that order, because the truncation falls
            // before the doubling. The cap at 255 keeps a bright channel from spilling over: 255 x
            // 128 / 255 x 2 is 256.
            return std::min<uint32_t>(255, ((c.colour >> shift) & 0xFF) * ((base >> shift) & 0xFF) / 255 * 2);
        };
        EXPECT_EQ(row[0], Pack(ch(16), ch(8), ch(0))) << std::hex << c.colour;
        EXPECT_EQ(row[3], anim.surfaces[0].surface->Row(0)[3]) << "dark in the mask: untouched";
        // The tinted animation needs its own surface, since the loop tints the same source again
        // with the next colour.
        EXPECT_NE(tinted->surfaces[0].surface, anim.surfaces[0].surface) << "a copy of its own";
    }
    // The default colour keeps the colours up to the formula's rounding.
    auto same = EngineColorizeAnimation(anim, maskAnim, 0x808080);
    const uint32_t kept = uint32_t(Graphics::Display.PixelToRGB[same->surfaces[0].surface->Row(0)[0]]);
    for (int shift : {16, 8, 0})
        EXPECT_LE(std::abs(int((kept >> shift) & 0xFF) - int((base >> shift) & 0xFF)), 8);
}

}  // namespace

/*
 * Checks pixel surfaces by comparing their whole storage with what a plain per-pixel loop would
 * have left there. A typical blit test fills source and destination from one pseudo-random
 * generator, takes a snapshot with Storage, applies ReferenceBlit to that snapshot, runs the real
 * blit and compares. The snapshot has to come before the real call, because it also holds the
 * pixels that must survive. The generator's state is shared and runs on from test to test, so the
 * data a test sees depends on which ones ran before it in the same process.
 */
#include "Engine/Graphics/Surface.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "Engine/Graphics/Graphics.h"

namespace {

// Every surface of these tests has a padded pitch, so a blitter that steps
// rows by the width writes into the wrong place and is caught.
class PaddedPitch : public ::testing::Test {
protected:
    void SetUp() override {
        oldPad_ = Graphics::Display.nPitchPad;
        // Must be set before a surface is made: the pad is added to the width at creation, so 7
        // pixels give a pitch of 20.
        Graphics::Display.nPitchPad = 13;
    }
    // Display is global, so the old pad goes back for the tests that do not use this fixture.
    void TearDown() override { Graphics::Display.nPitchPad = oldPad_; }

private:
    int oldPad_ = 0;
};

struct SurfaceDeleter {
    // Gives up one reference instead of deleting, since other owners may still hold the surface.
    void operator()(Surface* s) const {
        if (s) s->Release();
    }
};
using SurfacePtr = std::unique_ptr<Surface, SurfaceDeleter>;

SurfacePtr Make(int w, int h) { return SurfacePtr(Surface::Create(w, h)); }

uint32_t g_seed = 12345;
// A xorshift step. The state must not be 0, or it would stay 0 for good; from a nonzero seed it
// cannot get there.
uint32_t Next() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 17;
    g_seed ^= g_seed << 5;
    return g_seed;
}

// Fills the whole storage, padding included, so the padding acts as canary.
void FillAll(Surface& s, uint16_t key, int keyPercent) {
    uint16_t* p = s.Pixels();
    size_t n = size_t(s.Pitch()) * size_t(s.Height());
    for (size_t i = 0; i < n; ++i) {
        uint16_t v = uint16_t(Next());
        // A random value that happens to equal the key gets its lowest bit flipped, 0xF81F
        // becoming 0xF81E, so a keyPercent of 0 leaves no key pixel at all and 100 leaves nothing
        // else.
        p[i] = int(Next() % 100) < keyPercent ? key : (v == key ? uint16_t(v ^ 1) : v);
    }
}

std::vector<uint16_t> Storage(const Surface& s) {
    return std::vector<uint16_t>(s.Pixels(), s.Pixels() + size_t(s.Pitch()) * size_t(s.Height()));
}

// The plain reading of a keyed copy, pixel by pixel.
void ReferenceBlit(std::vector<uint16_t>& dst, int dpitch, int x, int y, const std::vector<uint16_t>& src,
                   int spitch, const RECT& r, bool keyed, uint16_t key) {
    for (int row = r.top; row < r.bottom; ++row)
        for (int col = r.left; col < r.right; ++col) {
            uint16_t v = src[size_t(row) * spitch + col];
            if (keyed && v == key) continue;
            // Source coordinates become destination ones by taking off the rectangle's corner:
            // with r.left 4, r.top 1 and a target of (5, 2), source pixel (4, 1) lands on (5, 2).
            dst[size_t(y + row - r.top) * dpitch + (x + col - r.left)] = v;
        }
}

// A surface the system cannot give is a null surface and a logged failure,
// never an exception that ends the game. The child process gets a small
// address space, so the largest surface (512 MB) cannot be had.
#if !defined(__SANITIZE_ADDRESS__)
int HugeSurfacesUnderALimit() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    // The first number in statm is the process's present size in pages, so the limit is what is
    // already mapped plus 96 MB, enough for ordinary work.
    const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(96) << 20);
    const rlimit r{room, room};
    setrlimit(RLIMIT_AS, &r);
    // A marker that is not dereferenced: finding it unchanged shows that a failed CreateSurface
    // leaves the caller's pointer alone.
    Surface* s = reinterpret_cast<Surface*>(1);
    const int made =
        Graphics::CreateSurface(Surface::kMaxSide, Surface::kMaxSide, &s, DDSCAPS_OFFSCREENPLAIN);
    Surface* bare = Surface::Create(Surface::kMaxSide, Surface::kMaxSide);
    return made == 0 && bare == nullptr && s == reinterpret_cast<Surface*>(1) ? 0 : 1;
}
#endif

TEST(SurfaceDeathTest, MemoryTheSystemRefusesIsAFailedSurface) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
#else
    // This style starts the test program afresh for the child, and the lowered limit ends with
    // that child instead of starving the later tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(HugeSurfacesUnderALimit()), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace

TEST_F(PaddedPitch, PitchExceedsWidthAndPixelsStartBlack) {
    SurfacePtr s = Make(7, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Pitch(), 20);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(s->Row(y)[x], 0);
}

TEST(Surface, RefusesEmptyAndOversizedShapes) {
    EXPECT_EQ(Surface::Create(0, 5), nullptr);
    EXPECT_EQ(Surface::Create(5, -1), nullptr);
    EXPECT_EQ(Surface::Create(Surface::kMaxSide + 1, 1), nullptr);
}

TEST(Surface, SharedSheetLivesUntilTheLastOwnerReleases) {
    Surface* s = Surface::Create(4, 4);
    ASSERT_NE(s, nullptr);
    Surface* copy = s;
    // Create hands out the first reference, so the second owner makes two. AddRef and Release both
    // return the count after the change.
    EXPECT_EQ(copy->AddRef(), 2u);
    EXPECT_EQ(s->Release(), 1u);
    copy->Row(3)[3] = 0x1234;  // still alive (ASan would catch a use after free)
    EXPECT_EQ(copy->Row(3)[3], 0x1234);
    SafeRelease(copy);
    EXPECT_EQ(copy, nullptr);
    SafeRelease(copy);  // releasing a cleared pointer is harmless
}

// Keyed and unkeyed blits of many widths (every vector tail), offsets and key
// densities, against the reference; the whole destination storage (padding
// included) must match, so no pixel outside the rectangle is touched.
TEST_F(PaddedPitch, BlitMatchesTheReferenceBitForBit) {
    const uint16_t key = 0xF81F;
    for (int keyed = 0; keyed < 2; ++keyed)
        for (int density : {0, 30, 100})
            for (int w = 1; w <= 41; w += 5)
                for (int dx : {0, 1, 3}) {
                    SurfacePtr src = Make(48, 9), dst = Make(50, 12);
                    FillAll(*src, key, density);
                    FillAll(*dst, key, 0);
                    // The key is set for the unkeyed rounds too, which shows that without the flag
                    // key pixels are copied like the others.
                    src->SetColorKey(key);
                    // The rectangle ends at the source's last column and last row, so its left
                    // edge moves with w (47 for w 1, 7 for w 41) and reading too far right would
                    // fetch padding.
                    RECT r{src->Width() - w, 2, src->Width(), 9};
                    std::vector<uint16_t> want = Storage(*dst);
                    ReferenceBlit(want, dst->Pitch(), dx, 1, Storage(*src), src->Pitch(), r, keyed != 0, key);
                    ASSERT_EQ(dst->BltFast(dx, 1, src.get(), &r,
                                           keyed ? DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT : DDBLTFAST_WAIT),
                              DD_OK);
                    ASSERT_EQ(Storage(*dst), want)
                        << "keyed " << keyed << " density " << density << " w " << w << " dx " << dx;
                }
}

TEST(Surface, RowKernelMatchesTheReferenceAtEveryLength) {
    for (int n = 0; n <= 70; ++n) {
        // Two spare elements follow the n pixels; they must come out unchanged, which catches a
        // kernel that rounds the length up to a whole vector.
        std::vector<uint16_t> s(n + 2), d(n + 2), want;
        for (auto& v : s) v = (Next() & 1) ? 7 : uint16_t(Next());
        for (auto& v : d) v = uint16_t(Next());
        want = d;
        for (int i = 0; i < n; ++i)
            if (s[i] != 7) want[i] = s[i];
        BlitRowKeyed(d.data(), s.data(), n, 7);
        ASSERT_EQ(d, want) << "length " << n;
    }
}

TEST_F(PaddedPitch, ASourceWithoutKeyCopiesEveryPixel) {
    SurfacePtr src = Make(3, 1), dst = Make(3, 1);
    src->Row(0)[0] = 0xF81F;
    dst->Row(0)[0] = 0x1111;
    // The flag asks for keying, but no key was set on the source. The null rectangle stands for
    // the whole source.
    ASSERT_EQ(dst->BltFast(0, 0, src.get(), nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(dst->Row(0)[0], 0xF81F);
}

TEST_F(PaddedPitch, RectanglesThatDoNotFitDrawNothing) {
    struct Case {
        const char* what;
        int x, y;
        RECT r;
    } cases[] = {
        {"right of the target", 95, 0, {0, 0, 10, 10}},
        {"below the target", 0, 45, {0, 0, 10, 10}},
        {"left of the target", -1, 0, {0, 0, 10, 10}},
        {"above the target", 0, -3, {0, 0, 10, 10}},
        {"source past its right edge", 0, 0, {25, 0, 33, 4}},
        {"source past its bottom", 0, 0, {0, 15, 4, 21}},
        {"source with negative left", 0, 0, {-1, 0, 4, 4}},
        {"empty source", 0, 0, {4, 4, 4, 8}},
        {"inverted source", 0, 0, {8, 0, 4, 4}},
        {"huge x", 2147483600, 0, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SurfacePtr src = Make(32, 20), dst = Make(100, 50);
        // No source pixel equals the key 0, so a blit that drew part of a bad rectangle could not
        // hide behind skipped pixels.
        FillAll(*src, 0, 0);
        FillAll(*dst, 0, 0);
        src->SetColorKey(0);
        std::vector<uint16_t> before = Storage(*dst);
        // A rectangle that sticks out is refused whole, not clipped: x 95 plus 10 columns passes
        // the width of 100, though five columns would fit.
        EXPECT_EQ(dst->BltFast(c.x, c.y, src.get(), &c.r, DDBLTFAST_SRCCOLORKEY), DDERR_INVALIDRECT)
            << c.what;
        EXPECT_EQ(Storage(*dst), before) << c.what;
    }
    SurfacePtr dst = Make(4, 4);
    EXPECT_EQ(dst->BltFast(0, 0, nullptr, nullptr, 0), DDERR_INVALIDPARAMS);
}

TEST_F(PaddedPitch, OverlappingBlitWithinOneSurfaceReadsBeforeWriting) {
    for (int keyed = 0; keyed < 2; ++keyed)
        for (int shift : {-3, -1, 1, 3}) {
            SurfacePtr s = Make(20, 6);
            FillAll(*s, 5, 20);
            s->SetColorKey(5);
            RECT r{4, 1, 14, 5};
            std::vector<uint16_t> want = Storage(*s);
            // The source argument is a separate copy, so the reference cannot read its own output.
            // Positive shifts also move one row down, so a top-down copy would overwrite row 2
            // before reading it.
            ReferenceBlit(want, s->Pitch(), 4 + shift, 1 + (shift > 0), Storage(*s), s->Pitch(), r,
                          keyed != 0, 5);
            ASSERT_EQ(s->BltFast(4 + shift, 1 + (shift > 0), s.get(), &r, keyed ? DDBLTFAST_SRCCOLORKEY : 0),
                      DD_OK);
            EXPECT_EQ(Storage(*s), want) << "keyed " << keyed << " shift " << shift;
        }
}

TEST_F(PaddedPitch, ColorFillCoversTheRectangleOnly) {
    SurfacePtr s = Make(10, 6);
    FillAll(*s, 0, 0);
    std::vector<uint16_t> want = Storage(*s);
    RECT r{2, 1, 9, 4};
    // Right and bottom are exclusive: {2, 1, 9, 4} covers columns 2 to 8 and rows 1 to 3.
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 9; ++x) want[size_t(y) * s->Pitch() + x] = 0xBEEF;
    ASSERT_EQ(s->ColorFill(&r, 0xBEEF), DD_OK);
    EXPECT_EQ(Storage(*s), want);

    RECT outside{2, 1, 11, 4};
    EXPECT_EQ(s->ColorFill(&outside, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(Storage(*s), want);

    ASSERT_EQ(s->ColorFill(nullptr, 0x0001), DD_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(s->Row(y)[x], 0x0001);
    // Index 10 is the first padding element of row 0, just past the ten visible pixels.
    EXPECT_EQ(s->Row(0)[10], want[10]) << "padding is not part of the surface";
}

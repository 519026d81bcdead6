// Animation scripts from arbitrary bytes: parse, then step and ask for
// frames and events as a user would. Cell pictures named "c" exist (a small
// 24-bit BMP), so FILES lines copy real pixels into the sheets.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Graphics.h"
#include "fuzz/FuzzQuiet.h"
#include "platform/null/NullPlatform.h"

namespace {

std::string CellDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/wmfuzz-anm-XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (!d) return std::string("/nonexistent/");
        std::string p = std::string(d) + "/c.bmp";
        // 5 x 3 pixels, rows padded to 16 bytes.
        unsigned char bmp[54 + 48] = {'B', 'M', 102, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                      0,   0,   0,   5, 0, 0, 0, 3, 0, 0, 0,  1, 0, 24, 0};
        for (int i = 54; i < 54 + 48; ++i) bmp[i] = (unsigned char)(i * 37);
        if (FILE* f = std::fopen(p.c_str(), "wb")) {
            std::fwrite(bmp, 1, sizeof bmp, f);
            std::fclose(f);
        }
        static std::string made = d;
        std::atexit([] {
            unlink((made + "/c.bmp").c_str());
            rmdir(made.c_str());
        });
        return std::string(d) + "/";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir inTemp;  // the log goes there, not into the build tree
    LogStart();            // and is started anew so it does not grow
    auto anim = std::make_unique<Animation>();
    const std::string dir = CellDir();
    anim->LoadText(dir.c_str(), "fuzz.anm", reinterpret_cast<const char*>(data), size);

    AnimState st;
    uint32_t t = 0;
    for (int s = 0; s <= anim->SequenceCount() && s < kAnimMaxSequences; ++s) {
        // One past the last: a name no sequence has.
        const char* name = s < anim->SequenceCount() ? anim->sequences[size_t(s)].name : "";
        for (int step = 0; step < 70; ++step) {
            t += 37;
            nullplat::SetTicks(t);
            anim->Update(&st, step == 0 ? name : nullptr, 0);
            st.direction = (step % 5) - 2;
            Surface* sheet = nullptr;
            RECT r;
            anim->GetFrame(&st, &sheet, &r);
            if (sheet) {
                // The rectangle must lie inside its sheet.
                if (r.left < 0 || r.top < 0 || r.right > sheet->Width() || r.bottom > sheet->Height())
                    std::abort();
                volatile uint16_t px = sheet->Row(r.top)[r.left];
                (void)px;
            }
            (void)anim->GetEventName(&st);
            (void)anim->GetEventParam(&st, step % 3);
        }
    }
    auto copy = std::make_unique<Animation>();
    copy->Assign(*anim);
    anim.reset();
    copy->Clear();
    return 0;
}

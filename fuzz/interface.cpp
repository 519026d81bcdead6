// Fuzzes the menu-definition parser: the input is a menu file. It is also
// written as "input.dat", and "u0.txt", "u1.txt" and "u3.txt" hold files of
// 0, 1 and 3 bytes, so TEXT_FILE_UNICODE and TEXT_FILE can read short,
// odd-sized and arbitrary files.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "fuzz/FuzzQuiet.h"

namespace {

void Write(const char* name, const void* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

size_t WideLength(const char16_t* s, size_t capacity) {
    size_t n = 0;
    while (n < capacity && s[n]) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir dir;
    static bool made = [] {
        Write("u0.txt", "", 0);
        Write("u1.txt", "\xff", 1);
        Write("u3.txt",
              "\xff\xfe"
              "A",
              3);
        // Runs before the harness removes its directory.
        std::atexit([] {
            std::string d = FuzzTempDir();
            for (const char* n : {"/u0.txt", "/u1.txt", "/u3.txt"}) unlink((d + n).c_str());
        });
        return true;
    }();
    (void)made;
    Write("input.dat", data, size);

    const char* text = reinterpret_cast<const char*>(data);
    Interface ui;
    ui.Parse(text, text + size);
    if (ui.Count < 0 || ui.Count > kMaxInterfaceControls) std::abort();
    for (int i = 0; i < ui.Count; ++i) {
        const Control* c = ui.Controls[i];
        if (!c) std::abort();
        if (strnlen(c->Name, sizeof c->Name) >= sizeof c->Name) std::abort();
        if (strnlen(c->AppearEffect, sizeof c->AppearEffect) >= sizeof c->AppearEffect) std::abort();
        if (strnlen(c->DisappearEffect, sizeof c->DisappearEffect) >= sizeof c->DisappearEffect) std::abort();
        if (WideLength(c->Text, kControlTextSize) >= size_t(kControlTextSize)) std::abort();
        if (WideLength(c->Tip, kControlTextSize) >= size_t(kControlTextSize)) std::abort();
        if (c->Font < 0 || c->Font > 2) std::abort();
    }
    if (ui.Count > 0 && ui.FindControl(ui.Controls[0]->Name) != ui.Controls[0]) std::abort();
    ui.DeleteControls();
    if (ui.Count != 0) std::abort();
    return 0;
}

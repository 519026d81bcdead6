// Fuzzes the keyword-script reader over memory: the first line of the input
// is the keyword to find, the rest is the script.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Core/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string all(reinterpret_cast<const char*>(data), size);
    size_t nl = all.find('\n');
    std::string name = all.substr(0, nl == std::string::npos ? 0 : nl);
    std::string text = nl == std::string::npos ? all : all.substr(nl + 1);
    const char* t = text.c_str();  // stops at the first zero, like a FileBuffer
    const char* end = t + std::strlen(t);

    char key[16], value[24];
    for (const char* p = Script::FindKeyword(name.c_str(), t, nullptr); p;
         p = Script::FindKeyword(name.c_str(), p, nullptr)) {
        if (p <= t || p > end) std::abort();
        std::snprintf(value, sizeof value, "keep");
        int n = Script::ReadValue(p, value, sizeof value, 1);
        if (n < 0 || size_t(n) >= sizeof value) std::abort();
        const char* block = Script::FindBlockEnd(p);
        if (block && (block < p || block > end)) std::abort();
        for (const char* k = Script::NextKeyword(p, block, key, sizeof key); k;
             k = Script::NextKeyword(k, block, key, sizeof key)) {
            if (k > end || std::strlen(key) >= sizeof key) std::abort();
            Script::ReadValue(k, value, sizeof value, 0);
        }
    }
    Script::ReadName(t, key, sizeof key);
    return 0;
}

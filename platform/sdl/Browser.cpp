/*
 * Hands a URL to xdg-open as a detached process; a failed start is reported on stderr.
 */
#include "platform/Browser.h"

#include <cstdio>

namespace plat {

bool OpenInBrowser(const char* url) {
    // Null or empty fails without a message.
    if (!url || !*url) return false;
    std::string error;
    if (SpawnDetached({"xdg-open", url}, &error)) return true;
    std::fprintf(stderr, "xdg-open could not be started: %s\n", error.c_str());
    return false;
}

}  // namespace plat

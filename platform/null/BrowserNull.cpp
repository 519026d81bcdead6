
/*
 * Keeps the addresses in one list that tests read and clear; a null or empty address is refused
 * and not recorded.
 */
#include "platform/Browser.h"
#include "platform/null/NullBrowser.h"

namespace {
std::vector<std::string> g_pages;
}

namespace plat {

bool OpenInBrowser(const char* url) {
    if (!url || !*url) return false;
    g_pages.emplace_back(url);
    return true;
}

}  // namespace plat

namespace nullplat {

const std::vector<std::string>& OpenedPages() { return g_pages; }
void ClearOpenedPages() { g_pages.clear(); }

}  // namespace nullplat

#pragma once
// The null backend's browser: pages are recorded, nothing starts.

#include <string>
#include <vector>

namespace nullplat {

// Every address plat::OpenInBrowser was given, oldest first.
const std::vector<std::string>& OpenedPages();
void ClearOpenedPages();

}  // namespace nullplat

#pragma once
// Opening a web page in the user's browser. The real backend starts
// "xdg-open" with the address as its one argument (no shell); the null
// backend only records the address.

#include <string>
#include <vector>

namespace plat {

// False when the page could not be handed on.
bool OpenInBrowser(const char* url);

// Starts argv[0] (searched on PATH) with the arguments exactly as given, no
// shell, and does not wait for it; a helper thread collects its exit. False
// (error says why) when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv, std::string* error);

}  // namespace plat

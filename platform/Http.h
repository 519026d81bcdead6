#pragma once
// One HTTP request at a time per caller, for the score post. Implemented
// over libcurl in platform/services; safe to call from a worker thread once
// HttpGlobalInit has run on the main thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Once, on the main thread, before any worker posts; later calls do nothing.
// False when the library could not start (every request then fails).
bool HttpGlobalInit();

struct HttpRequest {
    std::string url;   // http:// or https:// only
    std::string body;  // sent with the request (the verb stays GET)
    std::string verb = "GET";
    std::vector<std::string> headers;  // "Name: value" lines without CR LF
    std::string agent;                 // used only when headers hold no User-Agent
    std::string referer;
    long connectTimeoutMs = 15000;
    long totalTimeoutMs = 60000;
    size_t maxReply = 1023;  // reply bytes kept; the transfer ends once they are in
    // Checked while the transfer runs; true aborts it soon after.
    const std::atomic<bool>* cancel = nullptr;
    // Called once the connection stands, before the request is sent.
    std::function<void()> onConnected;
};

struct HttpReply {
    bool done = false;       // a reply came back (whatever its status)
    bool cancelled = false;  // ended by the cancel flag
    // Why a reply that had begun did not come back whole (done is false):
    bool cutShort = false;  // the connection closed before its end
    bool tooLong = false;   // a header was longer than the library takes
    long status = 0;        // HTTP status, 0 when none was received
    std::string body;       // at most maxReply bytes; what came, also when cut short
    std::string error;      // why it failed, when done is false
};

HttpReply HttpPerform(const HttpRequest& request);

}  // namespace plat

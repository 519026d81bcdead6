/*
 * Sends one HTTP request per call through libcurl and reports the outcome in an HttpReply.
 * HttpGlobalInit has to run first: it loads the library once and leaves the function table, the
 * ready flag and any problem text in globals that HttpPerform reads. HttpPerform checks the
 * request, sets up a handle of its own and blocks until the transfer ends. Meanwhile libcurl calls
 * back into OnConnected, OnData and OnProgress, which share a Transfer on the caller's stack. The
 * result code and that Transfer together decide which reply flags are set.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <string>

#include "platform/services/LazyLibrary.h"

namespace plat {

namespace {

// libcurl and the TLS libraries under it are opened when the first post
// starts, not at the game's start.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

std::once_flag g_once;
bool g_ready = false;
Curl g_curl;
std::string g_problem;

// The pointers stay valid after the local LazyLibrary is gone, because it has no destructor that
// closes the library.
bool OpenCurl(Curl& c) {
    LazyLibrary l;
    const bool ok = l.Open(WM_CURL_SONAME) && l.Find(c.globalInit, "curl_global_init") &&
                    l.Find(c.init, "curl_easy_init") && l.Find(c.setopt, "curl_easy_setopt") &&
                    l.Find(c.perform, "curl_easy_perform") && l.Find(c.getinfo, "curl_easy_getinfo") &&
                    l.Find(c.cleanup, "curl_easy_cleanup") && l.Find(c.strerror, "curl_easy_strerror") &&
                    l.Find(c.slistAppend, "curl_slist_append") && l.Find(c.slistFreeAll, "curl_slist_free_all");
    if (!ok) g_problem = l.Problem();
    return ok;
}

struct Transfer {
    const HttpRequest* request;
    HttpReply* reply;
    bool full = false;       // maxReply bytes are in: the rest is not wanted
    bool connected = false;  // the connection stood and the request went out
};

// Returning a count other than the one received makes libcurl stop with a write error. With
// maxReply 100 and 80 bytes stored, a chunk of 50 adds 20, sets full and returns 0. A body of
// exactly maxReply bytes ends the same way.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Cannot wrap below zero: the body never grows past maxReply, and reaching it ends the
    // transfer.
    const size_t room = t->request->maxReply - t->reply->body.size();
    t->reply->body.append(data, n < room ? n : room);
    if (t->reply->body.size() >= t->request->maxReply) {
        t->full = true;
        return 0;  // ends the transfer: the rest is never read
    }
    return n;
}

// A nonzero return makes libcurl give up with CURLE_ABORTED_BY_CALLBACK, which HttpPerform reports
// as cancelled. The cancel pointer may be null.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->request->cancel && t->request->cancel->load() ? 1 : 0;
}

// libcurl calls this once the connection is up, just before it sends the request.
int OnConnected(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->connected = true;
    if (t->request->onConnected) t->request->onConnected();
    return CURL_PREREQFUNC_OK;
}

// The name must be followed directly by a colon, in any letter case: "user-agent: x" matches
// "User-Agent", but "User-Agents: x" does not.
bool HasHeader(const std::vector<std::string>& headers, const char* name) {
    const size_t n = std::strlen(name);
    for (const std::string& h : headers)
        if (h.size() > n && strncasecmp(h.c_str(), name, n) == 0 && h[n] == ':') return true;
    return false;
}

// A header line past the library's limit: older libraries call it running
// out of memory, newer ones have a code of its own. Once connected, the
// reply is what is too large.
bool HeaderTooLarge(CURLcode rc, bool connected) {
#if LIBCURL_VERSION_NUM >= 0x080600
    if (rc == CURLE_TOO_LARGE) return true;
#endif
    return connected && rc == CURLE_OUT_OF_MEMORY;
}

// A CR or LF would start a new header line inside the request, and a zero byte would cut the text
// short when it is passed as a C string.
bool SafeLine(const std::string& s) {
    for (char c : s)
        if (c == '\r' || c == '\n' || c == 0) return false;
    return true;
}

}  // namespace

bool HttpGlobalInit() {
    std::call_once(g_once, [] {
        // The && keeps globalInit from being called through a null pointer when loading failed.
        g_ready = OpenCurl(g_curl) && g_curl.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!g_ready && g_problem.empty()) g_problem = "the HTTP library does not start";
    });
    return g_ready;
}

HttpReply HttpPerform(const HttpRequest& request) {
    HttpReply reply;
    if (!g_ready) {
        reply.error = g_problem.empty() ? "the HTTP library is not started" : g_problem;
        return reply;
    }
    if (strncasecmp(request.url.c_str(), "http://", 7) != 0 &&
        strncasecmp(request.url.c_str(), "https://", 8) != 0) {
        reply.error = "only http and https addresses are posted to";
        return reply;
    }
    if (!SafeLine(request.url) || !SafeLine(request.agent) || !SafeLine(request.referer) ||
        !SafeLine(request.verb)) {
        reply.error = "a line break in the request";
        return reply;
    }
    for (const std::string& h : request.headers)
        if (!SafeLine(h)) {
            reply.error = "a line break in a header";
            return reply;
        }

    const Curl& c = g_curl;
    CURL* curl = c.init();
    if (!curl) {
        reply.error = "no HTTP handle";
        return reply;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer t{&request, &reply};
    curl_slist* headers = nullptr;
    bool headersOk = true;
    for (const std::string& h : request.headers) {
        // A failed append returns null and leaves the old list intact, so headers keeps its value
        // and can still be freed.
        curl_slist* next = c.slistAppend(headers, h.c_str());
        if (!next)
            headersOk = false;
        else
            headers = next;
    }
    // No "Expect: 100-continue" wait before the body.
    if (curl_slist* next = c.slistAppend(headers, "Expect:"))
        headers = next;
    else
        headersOk = false;

    // libcurl writes here during the transfer, so the buffer has to outlive the handle. It starts
    // zeroed, so an empty first byte later means no detailed message was given.
    c.setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which would act on the whole process.
    c.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    c.setopt(curl, CURLOPT_URL, request.url.c_str());
    c.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    c.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; its 3xx status comes back as the reply.
    c.setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    c.setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    c.setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The loopback never goes through a proxy.
    c.setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    c.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    c.setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    c.setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    c.setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    if (!HasHeader(request.headers, "User-Agent") && !request.agent.empty())
        c.setopt(curl, CURLOPT_USERAGENT, request.agent.c_str());
    if (!request.referer.empty()) c.setopt(curl, CURLOPT_REFERER, request.referer.c_str());
    c.setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!request.body.empty()) {
        // The explicit size lets the body hold zero bytes. POSTFIELDS does not copy, so
        // request.body must stay unchanged until the transfer ends.
        c.setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        c.setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
    // After POSTFIELDS, which would make the verb POST.
    c.setopt(curl, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
    c.setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    c.setopt(curl, CURLOPT_WRITEDATA, &t);
    // libcurl calls the progress function only with NOPROGRESS off; without this, cancel would
    // have no effect.
    c.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    c.setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    c.setopt(curl, CURLOPT_XFERINFODATA, &t);

    c.setopt(curl, CURLOPT_PREREQFUNCTION, OnConnected);
    c.setopt(curl, CURLOPT_PREREQDATA, &t);

    CURLcode rc = headersOk ? c.perform(curl) : CURLE_OUT_OF_MEMORY;
    long status = 0;
    c.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.status = status;
    // A write error with full set is the stop OnData asked for, so the shortened body counts as
    // done. An HTTP error status such as 404 is also done; the caller has to look at status.
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.full)) {
        reply.done = true;
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        reply.cancelled = true;
        reply.error = "cancelled";
    } else {
        reply.error = errorBuffer[0] ? errorBuffer : c.strerror(rc);
        // A reply that had begun: its status or its first bytes are in.
        reply.cutShort = rc == CURLE_PARTIAL_FILE || (rc == CURLE_RECV_ERROR && status != 0);
        reply.tooLong = HeaderTooLarge(rc, t.connected);
    }
    // The handle goes first, since it still refers to the header list.
    c.cleanup(curl);
    c.slistFreeAll(headers);
    return reply;
}

}  // namespace plat

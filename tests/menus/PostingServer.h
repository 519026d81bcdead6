#pragma once
// A scripted HTTP server on 127.0.0.1 (a free port) for the score post's
// tests: it takes connections one after another, records each request whole
// and answers as told. Every wait is bounded; nothing leaves the loopback.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wmtest {

class LoopbackServer {
public:
    enum class Mode {
        Reply,   // status line, headers and body, then close
        Silent,  // read the request, then say nothing until stopped
        Raw,     // body is the whole reply as sent, headers and all, then close
    };

    LoopbackServer(Mode mode, int status = 200, std::string body = "");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string Base() const;
    // The requests received so far, each as its raw bytes.
    std::vector<std::string> Requests();
    // Waits (bounded) until n requests are in; false when they never came.
    bool WaitForRequests(size_t n, int timeoutMs = 10000);

    // A port on which nothing listens (bound, then closed).
    static int ClosedPort();

private:
    void Run();
    void Serve(int fd);

    Mode mode_;
    int status_;
    std::string body_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace wmtest

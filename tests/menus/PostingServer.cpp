/*
 * Runs a small scripted HTTP server on a thread of its own. The constructor opens the listening
 * socket and starts Run, which accepts one connection at a time and lets Serve read the request,
 * record it and answer by mode. The test's thread reads the recorded requests under the same lock
 * that Serve writes them with. The waits on the server's thread are short and look at the stop
 * flag again, so the destructor can set it, join the thread and only then close the listening
 * socket.
 */
#include "PostingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace wmtest {

namespace {

constexpr int kMaxConnections = 8;
// Checked before each read, so a recorded request can pass this by almost one buffer of 4096
// bytes.
constexpr size_t kMaxRequest = 64 * 1024;

int ListenOnLoopback(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then tells which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// Whether the bytes hold a whole request: its headers and as many body
// bytes as Content-Length says.
bool Complete(const std::string& r) {
    const size_t end = r.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    size_t want = 0;
    const std::string head = r.substr(0, end);
    for (size_t pos = 0; pos < head.size();) {
        size_t eol = head.find("\r\n", pos);
        // The head was cut before its blank line, so its last line has no line end; pos then lands
        // past the size and ends the loop.
        if (eol == std::string::npos) eol = head.size();
        const std::string line = head.substr(pos, eol - pos);
        // 15 is the length of "Content-Length:", and atol skips the space after it. Without this
        // header want stays 0 and the request ends at its blank line.
        if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
            want = size_t(std::atol(line.c_str() + 15));
        pos = eol + 2;
    }
    return r.size() >= end + 4 + want;
}

}  // namespace

LoopbackServer::LoopbackServer(Mode mode, int status, std::string body)
    : mode_(mode), status_(status), body_(std::move(body)) {
    listen_ = ListenOnLoopback(&port_);
    if (listen_ >= 0) thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
}

std::string LoopbackServer::Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LoopbackServer::Requests() {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
}

bool LoopbackServer::WaitForRequests(size_t n, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (Requests().size() >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Requests().size() >= n;
}

int LoopbackServer::ClosedPort() {
    int port = 0;
    const int fd = ListenOnLoopback(&port);
    if (fd >= 0) close(fd);
    return port;
}

void LoopbackServer::Run() {
    for (int served = 0; served < kMaxConnections && !stop_.load();) {
        pollfd p{listen_, POLLIN, 0};
        // A timeout only goes round again to look at the stop flag; it does not count as a served
        // connection.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++served;
        Serve(fd);
        close(fd);
    }
}

void LoopbackServer::Serve(int fd) {
    std::string request;
    char buf[4096];
    while (!stop_.load() && request.size() < kMaxRequest && !Complete(request)) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, size_t(n));
    }
    {
        std::lock_guard<std::mutex> g(lock_);
        // Recorded before the answer goes out, so a client that has its reply can already find its
        // request in Requests(). A request broken off early is recorded as far as it came.
        requests_.push_back(request);
    }
    if (mode_ == Mode::Silent) {
        while (!stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
    }
    std::string reply =
        mode_ == Mode::Raw
            ? body_
            : "HTTP/1.1 " + std::to_string(status_) + " Scripted\r\nContent-Type: text/plain\r\n" +
                  "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
    for (size_t sent = 0; sent < reply.size();) {
        // MSG_NOSIGNAL turns a client that has hung up into a failed send instead of a SIGPIPE
        // that would end the test program. One send may take only part of the reply, hence the
        // loop.
        const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
}

}  // namespace wmtest

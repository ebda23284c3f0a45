/*
 * Answers HTTP requests on a loopback port from one thread, one connection at a time. The
 * constructor binds the port and starts Serve, which looks up the body by path and replies, or
 * keeps the connection open when told not to answer. Bodies can be changed from the test's thread
 * while it runs, so a mutex guards them; the destructor joins the thread before closing its
 * sockets.
 */
#include "tests/support/LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Numbers.h"

namespace test {

std::string ClockBody(double serverNow) {
    return "{\"status\":\"ok\",\"timestamp\":" + engine::Numbers::Double(serverNow) + "}";
}

LocalServer::LocalServer(std::string defaultBody, bool answer) : answer_(answer), defaultBody_(std::move(defaultBody)) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // On failure the port stays 0 and no thread runs. Otherwise the system picks a free port, as
    // none was asked for, and getsockname reads it back.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 64) != 0) return;
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LocalServer::~LocalServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int c : held_) close(c);
    if (fd_ >= 0) close(fd_);
}

std::string LocalServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::Route(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(body);
}

void LocalServer::SetDefaultBody(std::string body) {
    std::lock_guard lock(mutex_);
    defaultBody_ = std::move(body);
}

void LocalServer::SetClock(double serverNow) { Route(kClockPath, ClockBody(serverNow)); }

std::string LocalServer::BodyFor(const std::string& request) {
    // "GET /path?query HTTP/1.1"
    std::string path;
    const size_t start = request.find(' ');
    if (start != std::string::npos) {
        // For "GET /a?x=1 HTTP/1.1" start is 3 and end is 6, so the path is /a.
        const size_t end = request.find_first_of(" ?", start + 1);
        path = request.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    std::lock_guard lock(mutex_);
    auto it = routes_.find(path);
    return it != routes_.end() ? it->second : defaultBody_;
}

void LocalServer::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // Waiting at most 10 ms lets the loop notice stop_ when nobody connects.
        if (poll(&p, 1, 10) != 1) continue;
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        // The connectivity check only connects: a connection closed before a
        // request is complete is counted and gets no answer.
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd q{c, POLLIN, 0};
            // A client silent for 2 seconds ends the reading, so it cannot block the others for
            // good.
            if (poll(&q, 1, 2000) != 1) break;
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        if (request.empty()) {
            close(c);
            continue;
        }
        if (!answer_) {
            // Only this thread touches held_ until the destructor has joined it, so it needs no
            // lock.
            held_.push_back(c);
            continue;
        }
        const std::string body = BodyFor(request);
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        // MSG_NOSIGNAL turns a client that has gone into an error instead of a SIGPIPE.
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(c);
    }
}

} // namespace test

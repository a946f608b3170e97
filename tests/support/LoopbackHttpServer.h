#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 for the download tests: each path answers with a status
// line, headers and body set by the test, or never answers at all (until the server stops);
// a path with no answer gets a 404. Every request is counted by path. One thread accepts,
// one serves each connection.
class LoopbackHttpServer {
public:
    struct Answer {
        std::string status = "200 OK";
        std::string body;
        bool stall = false;             // accept, read the request and never answer
        std::string extraHeaders = "";  // whole lines, each ending in "\r\n"
        bool withLength = true;         // false: no Content-Length, the body ends with the connection
    };

    LoopbackHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 16);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackHttpServer() {
        stopping_ = true;
        acceptor_.join();
        for (std::thread& connection : connections_) connection.join();
        close(listener_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return host() + path; }
    // A host on a port where nothing listens: connections are refused.
    static std::string refusingHost() {
        int port = 0;
        {
            LoopbackHttpServer closed;
            port = closed.port_;
        }
        return "http://127.0.0.1:" + std::to_string(port);
    }

    void answer(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    int requestsFor(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto found = requests_.find(path);
        return found == requests_.end() ? 0 : found->second;
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection >= 0) connections_.emplace_back([this, connection] { serve(connection); });
        }
    }

    static std::string requestedPath(int connection) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return {};
            request.append(buffer, static_cast<size_t>(got));
        }
        const size_t start = request.find(' ') + 1;
        return request.substr(start, request.find(' ', start) - start);
    }

    void serve(int connection) {
        const std::string path = requestedPath(connection);
        Answer reply{"404 Not Found", "", false};
        {
            std::lock_guard lock(mutex_);
            ++requests_[path];
            const auto found = answers_.find(path);
            if (found != answers_.end()) reply = found->second;
        }
        if (reply.stall) {
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::string text = "HTTP/1.1 " + reply.status + "\r\nConnection: close\r\n" + reply.extraHeaders;
            if (reply.withLength) text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            text += "\r\n" + reply.body;
            for (size_t sent = 0; sent < text.size();) {
                const ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
        }
        close(connection);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> requests_;
};

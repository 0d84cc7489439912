#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Servers on 127.0.0.1 with ephemeral ports for the engine's tests.

// A cpp-httplib server for ordinary replies, listening from construction to destruction.
class HttpServer {
  public:
    explicit HttpServer(
        const std::function<void(httplib::Server&)>& routes,
        std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>());
    ~HttpServer();

    std::string Url(const std::string& path) const;

  private:
    std::unique_ptr<httplib::Server> server;
    int port;
    std::thread thread;
};

class RawServer;

// One accepted connection of a RawServer.
class RawConnection {
  public:
    RawConnection(int fd, RawServer& server);

    // The request head and its "Content-Length:" body, as received; empty when the peer left.
    std::string ReadRequest();
    void Send(const std::string& bytes);
    // Waits until the peer closes or the server stops, sending nothing.
    void Hold();

  private:
    int fd;
    RawServer& server;
};

// A raw TCP server for replies a real server would not send: each connection is handed to the
// handler on a thread of its own, and closed when the handler returns.
class RawServer {
  public:
    explicit RawServer(std::function<void(RawConnection&)> handler);
    ~RawServer();

    std::string Url(const std::string& path) const;
    int Connections() const { return accepted; }
    // The requests read by ReadRequest, in order.
    std::vector<std::string> Requests() const;

  private:
    friend class RawConnection;
    void Accept();

    std::function<void(RawConnection&)> handler;
    int listener;
    int port;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    mutable std::mutex mutex;
    std::vector<int> openFds;
    std::vector<std::string> requests;
    std::vector<std::thread> threads;
    std::thread acceptThread;
};

// An HTTP/1.1 reply head with the given status line and header lines (each without CR LF).
std::string ReplyHead(const std::string& status, const std::vector<std::string>& lines);

// The bytes gzip-compressed.
std::string Gzip(const std::string& bytes);

// Polls the condition until it holds or the deadline passes; returns the last result.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

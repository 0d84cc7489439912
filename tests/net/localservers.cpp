/*
 * Runs the test servers on threads of their own, with helpers to build replies and to wait.
 * HttpServer leaves the protocol to cpp-httplib; RawServer accepts sockets itself and gives each a
 * thread, where a RawConnection reads and sends as the handler asks. Those threads share the
 * request list and the open sockets under one mutex. A stopping flag, looked at between polls of
 * 50 ms, ends their waits when the server is destroyed.
 */
#include "localservers.h"

#include <zlib.h>

#include <QDeadlineTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

HttpServer::HttpServer(const std::function<void(httplib::Server&)>& routes,
                       std::unique_ptr<httplib::Server> server)
    : server(std::move(server)) {
    // Enough threads for every client of a test at once: a queued connection could outwait
    // the client's time-out on a slow (sanitizer) build.
    this->server->new_task_queue = [] {
        return new httplib::ThreadPool(32);
    };
    routes(*this->server);
    // Bound before the thread starts, so that Url knows the port and a failure is thrown in the
    // test's own thread.
    port = this->server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("no port for the test server");
    thread = std::thread([this] { this->server->listen_after_bind(); });
    // The destructor's stop() needs a running server to act on; called too early, it could leave
    // the thread listening and join() waiting.
    WaitFor([this] { return this->server->is_running(); });
}

HttpServer::~HttpServer() {
    server->stop();
    thread.join();
}

std::string HttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

RawConnection::RawConnection(int fd, RawServer& server)
    : fd(fd)
    , server(server) {}

std::string RawConnection::ReadRequest() {
    std::string request;
    size_t wanted = std::string::npos;
    char buffer[4096];
    while (request.size() < wanted && !server.stopping) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0)
            continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        request.append(buffer, size_t(n));
        const size_t headEnd = request.find("\r\n\r\n");
        if (wanted == std::string::npos && headEnd != std::string::npos) {
            std::string head = request.substr(0, headEnd);
            for (char& c : head)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            const size_t length = head.find("\r\ncontent-length:");
            // The name searched for is 17 characters long with its CR LF and colon, and stoul
            // skips the space after it. With the blank line found at 60 and a length of 5, wanted
            // is 60 + 4 + 5 = 69; without the header it is 64.
            wanted = headEnd + 4 +
                     (length == std::string::npos ? 0 : std::stoul(head.substr(length + 17)));
        }
    }
    const std::lock_guard guard(server.mutex);
    server.requests.push_back(request);
    return request;
}

void RawConnection::Send(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error, where SIGPIPE would end the
        // whole test program.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

void RawConnection::Hold() {
    char buffer[4096];
    while (!server.stopping) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

RawServer::RawServer(std::function<void(RawConnection&)> handler)
    : handler(std::move(handler)) {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0 in the zeroed address lets the system choose a free one, which getsockname reads
    // back.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener, 64) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no port for the raw test server");
    port = ntohs(address.sin_port);
    acceptThread = std::thread([this] { Accept(); });
}

RawServer::~RawServer() {
    stopping = true;
    // Wakes the blocked accept4. Once Accept has ended no thread is added, so the threads are
    // joined below without the mutex, which handlers still have to take in order to finish.
    shutdown(listener, SHUT_RDWR);
    acceptThread.join();
    close(listener);
    {
        const std::lock_guard guard(mutex);
        for (const int fd : openFds)
            shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& thread : threads)
        thread.join();
}

void RawServer::Accept() {
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ++accepted;
        const std::lock_guard guard(mutex);
        openFds.push_back(fd);
        threads.emplace_back([this, fd] {
            RawConnection connection(fd, *this);
            handler(connection);
            {
                const std::lock_guard guard(mutex);
                // Taken off the list before the close: the system may reuse the number at once,
                // and the destructor could then shut down another socket.
                std::erase(openFds, fd);
            }
            close(fd);
        });
    }
}

std::string RawServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> RawServer::Requests() const {
    const std::lock_guard guard(mutex);
    return requests;
}

std::string ReplyHead(const std::string& status, const std::vector<std::string>& lines) {
    std::string head = "HTTP/1.1 " + status + "\r\n";
    for (const std::string& line : lines)
        head += line + "\r\n";
    return head + "\r\n";
}

std::string Gzip(const std::string& bytes) {
    z_stream stream{};
    // 31 is the largest window, 15, plus 16 for a gzip header and trailer in place of zlib's.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // The condition gets one more look, as it may have come true during the last sleep.
        if (deadline.hasExpired())
            return condition();
        QThread::msleep(5);
    }
    return true;
}

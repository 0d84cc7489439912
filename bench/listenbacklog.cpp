// fake-lofter's HTTP library listens with a backlog of 5. A downloader that opens 15
// connections at once then overflows the queue, and each dropped connection attempt costs a
// 1 s retransmission: a stall of the test server, not of the client being measured. This
// stands in for listen() (linked into the micro-benchmarks, preloaded into fake-lofter by
// run.py) and asks for the system's largest queue instead.

#include <dlfcn.h>
#include <sys/socket.h>

extern "C" int listen(int socket, int) {
    using Listen = int (*)(int, int);
    static const auto next = reinterpret_cast<Listen>(dlsym(RTLD_NEXT, "listen"));
    return next(socket, SOMAXCONN);
}

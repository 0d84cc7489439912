// What one FetchUrl call costs against a local server, beside a bare libcurl transfer of the
// same address: small and large bodies, from 1 and from 15 threads at once. The engine's
// 10 ms pause after each read is part of its wall time by design; its CPU time is the
// overhead proper.

#include "fakelofter.h"

#include "net/fetchurl.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <string>

namespace {

constexpr int smallBody = 1024;
constexpr int largeBody = 1024 * 1024;

// One blog with one post whose two pictures are the two bodies.
fakelofter::Site TwoBodies() {
    curl_global_init(CURL_GLOBAL_DEFAULT); // once, before the threads of the baseline start
    const QString json = QStringLiteral(R"({"blogs": [{"name": "bench", "id": 1, "posts": [
        {"title": "bodies", "pictures": [{"size": %1}, {"size": %2}]}]}]})");
    std::string error;
    return *fakelofter::ParseSite(json.arg(smallBody).arg(largeBody).toUtf8(), error);
}

const fakelofter::FakeLofter& Server() {
    static const fakelofter::FakeLofter server(TwoBodies());
    return server;
}

std::string AddressOf(int64_t bytes) {
    return Server().pictureUrls(true).at(bytes == smallBody ? 0 : 1);
}

// As a download worker fetches a picture, into memory.
qsizetype FetchWithEngine(const std::string& address) {
    ST_URLREQUEST request(QString::fromStdString(address), QString(), 20000);
    CUrlResponse response;
    return FetchUrl(request, response, URLF_KEEPCACHE | URLF_USECACHE) ? response.body.size() : -1;
}

size_t Append(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The least a client does: a fresh handle, one transfer into memory.
qsizetype FetchWithCurl(const std::string& address) {
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return result == CURLE_OK ? qsizetype(body.size()) : -1;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <qsizetype (*fetch)(const std::string&)> void BM_Fetch(benchmark::State& state) {
    const std::string address = AddressOf(state.range(0));
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    for (auto _ : state) {
        if (fetch(address) != state.range(0)) {
            state.SkipWithError("a fetch failed or came back short");
            break;
        }
    }
    const double calls = double(state.iterations());
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - wallStart;
    state.counters["wall_ms_per_call"] = {wall.count() / calls, benchmark::Counter::kAvgThreads};
    state.counters["cpu_ms_per_call"] = {(ThreadCpuMs() - cpuStart) / calls,
                                         benchmark::Counter::kAvgThreads};
}

// A few hundred calls in all for each body size and thread count.
bool Register(const char* name, void (*function)(benchmark::State&)) {
    struct Run {
        int bytes, threads, callsPerThread;
    };
    for (const Run run : {Run{smallBody, 1, 300}, Run{smallBody, 15, 20}, Run{largeBody, 1, 100},
                          Run{largeBody, 15, 10}}) {
        benchmark::RegisterBenchmark(name, function)
            ->ArgName("bytes")
            ->Arg(run.bytes)
            ->Threads(run.threads)
            ->Iterations(run.callsPerThread)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}

const bool registered = Register("BM_FetchUrl", &BM_Fetch<FetchWithEngine>) &&
                        Register("BM_CurlEasyBaseline", &BM_Fetch<FetchWithCurl>);

} // namespace

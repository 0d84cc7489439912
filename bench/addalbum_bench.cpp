// AddAlbum when every post of a blog has the same title: each album needs the next free
// " (n)" suffix, the case that would be quadratic if names were searched one by one.

#include "model/albumlist.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_AddAlbumSameTitle(benchmark::State& state) {
    const auto albums = int(state.range(0));
    ST_PERLISTRECORD templ;
    templ.name = QStringLiteral("同一个标题");
    templ.pageUrl = QStringLiteral("http://127.0.0.1/gen/post/186a1_1a2b0001");
    for (auto _ : state) {
        auto list = std::make_unique<ST_ALBUMLIST>();
        for (int i = 0; i < albums; ++i)
            AddAlbum(*list, templ);
        benchmark::DoNotOptimize(list->count());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(albums);
}

BENCHMARK(BM_AddAlbumSameTitle)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

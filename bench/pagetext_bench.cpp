// Finding the pictures and the post's text of a 2 MB post page in each theme, cleaning it as a
// name, and decoding it from its gzip reply; and reading an archive reply of 2 MB.

#include "archivecall.h"
#include "generate.h"
#include "gzip.h"
#include "pages.h"

#include "model/filename.h"
#include "net/bodydecoding.h"
#include "net/urlresponse.h"
#include "sites/archivecall.h"
#include "sites/lofterpostpictures.h"
#include "sites/lofterposttext.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

constexpr std::size_t pageBytes = 2 * 1024 * 1024;
const std::string base = "http://127.0.0.1:8080/";

fakelofter::Blog GeneratedBlog(int posts, int pictures) {
    fakelofter::Blog blog;
    blog.name = "gen";
    blog.title = "生成的博客";
    blog.id = "900001";
    fakelofter::GenerateOptions options;
    options.posts = posts;
    options.pictures = pictures;
    fakelofter::GeneratePosts(blog, options);
    return blog;
}

// A post page of 30 pictures inside 2 MB of the text, markup and runs of blanks that real
// pages carry around the content area; in the classic theme or another one.
std::string PostPageUtf8(fakelofter::Theme theme = fakelofter::Theme::Classic) {
    fakelofter::Blog blog = GeneratedBlog(3, 30);
    blog.theme = theme;
    const std::string post = fakelofter::PostPage(base, blog, 1);
    const std::string line = "    <p class=\"text\">春日的风吹过湖面，  樱花落在 &quot;旧书&quot; "
                             "上 &amp; 猫在窗台打盹。&nbsp;&hellip;</p>\n";
    std::string filler;
    while (filler.size() + line.size() < (pageBytes - post.size()) / 2)
        filler += line;
    return filler + post + filler;
}

const QString& PostPage() {
    static const QString page = QString::fromStdString(PostPageUtf8());
    return page;
}

// The picture addresses of the 2 MB page; the argument is the page's theme.
void BM_PostPictures(benchmark::State& state) {
    const std::string utf8 = PostPageUtf8(fakelofter::Theme(state.range(0)));
    const QString page = QString::fromStdString(utf8);
    qsizetype addresses = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(addresses = LofterPostPictures(page).size());
    state.counters["pictures"] = double(addresses);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(BM_PostPictures)
    ->ArgName("theme")
    ->DenseRange(int(fakelofter::Theme::Classic), int(fakelofter::Theme::Legacy))
    ->Unit(benchmark::kMillisecond);

// The post's text of the 2 MB page as the text file's lines; the argument is the page's theme.
// Themes without a known place for the text cost their search alone.
void BM_PostPageText(benchmark::State& state) {
    const std::string utf8 = PostPageUtf8(fakelofter::Theme(state.range(0)));
    const QString page = QString::fromStdString(utf8);
    for (auto _ : state) {
        const std::optional<PostText> text = LofterPostPageText(page, 30, QStringLiteral("标题"));
        benchmark::DoNotOptimize(text ? PlainPostText(*text).size() : -1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(BM_PostPageText)
    ->ArgName("theme")
    ->DenseRange(int(fakelofter::Theme::Classic), int(fakelofter::Theme::Legacy))
    ->Unit(benchmark::kMillisecond);

void BM_CleanFileNamePostPage(benchmark::State& state) {
    for (auto _ : state) {
        QString text = PostPage();
        CleanFileName(text, CLEAN_FALLBACK_TIME, true);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PostPageUtf8().size()));
}
BENCHMARK(BM_CleanFileNamePostPage)->Unit(benchmark::kMillisecond);

void BM_GetTextGzipPostPage(benchmark::State& state) {
    CUrlResponse response;
    response.body = QByteArray::fromStdString(fakelofter::Gzip(PostPageUtf8()));
    response.compressed = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(response.GetText(TEXT_INFLATE).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PostPageUtf8().size()));
}
BENCHMARK(BM_GetTextGzipPostPage)->Unit(benchmark::kMillisecond);

// The archive reader's SplitText and consuming ExtractBetween over a reply of 2 MB (some 5,000
// posts in one text).
void BM_ReadArchiveReply(benchmark::State& state) {
    const fakelofter::Blog blog = GeneratedBlog(5000, 0);
    fakelofter::ArchiveQuery query;
    query.blogId = blog.id;
    query.before = std::numeric_limits<std::int64_t>::max();
    query.count = 5000;
    const std::string reply = fakelofter::ArchiveReply(&blog, query);
    const QString text = QString::fromStdString(reply);
    qsizetype posts = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(posts = ReadArchivePage(text).posts.size());
    state.counters["posts"] = double(posts);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(reply.size()));
}
BENCHMARK(BM_ReadArchiveReply)->Unit(benchmark::kMillisecond);

} // namespace

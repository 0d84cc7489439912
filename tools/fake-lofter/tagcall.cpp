#include "tagcall.h"

#include "appcall.h"
#include "apppost.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <chrono>

namespace fakelofter {

namespace {

struct Tagged {
    const Blog* blog;
    const Post* post;
};

// The milliseconds of a month: [start, end).
struct Span {
    std::int64_t start;
    std::int64_t end;
};

// The month "yyyyMM" in China time (UTC+8), where the service's calendar stands.
std::optional<Span> MonthNamed(const std::string& text) {
    const auto digits = Count(text);
    if (text.size() != 6 || !digits)
        return std::nullopt;
    using namespace std::chrono;
    const year_month asked{year(static_cast<int>(*digits / 100)),
                           month(static_cast<unsigned>(*digits % 100))};
    if (!asked.ok())
        return std::nullopt;
    const auto start = [](const year_month& first) {
        return duration_cast<milliseconds>((sys_days(first / 1) - hours(8)).time_since_epoch())
            .count();
    };
    return Span{start(asked), start(asked + months(1))};
}

// The orders other than "new", which the service ranks by popularity: here the posts with the
// most pictures first, the newest first among those of as many.
bool ByPopularity(const std::string& type) {
    return type == "date" || type == "week" || type == "month" || type == "total";
}

QJsonObject Item(const std::string& base, const Blog& blog, const Post& post,
                 const ServeOptions& options) {
    QJsonValue view = QJsonValue::Null; // a private post keeps its place, without its view
    if (!post.isPrivate) {
        QJsonObject summary = AppPostSummary(blog, post);
        summary["photoCount"] = static_cast<qint64>(post.pictures.size());
        // A tag lists the first picture only.
        const std::vector<AppPicture> pictures = AppCallPictures(base, blog, post, options);
        if (!pictures.empty())
            summary["firstImage"] =
                QJsonObject{{"orign", QString::fromStdString(pictures.front().orign)}};
        view = summary;
    }
    // The counts sit beside the post, not in it.
    QJsonObject data{{"postView", view}};
    if (const std::optional<QJsonObject> counts = AppPostCounts(post))
        data["postCount"] = *counts;
    return QJsonObject{{"postData", data}, {"blogInfo", AppBlogInfo(blog)}};
}

} // namespace

std::string TagReply(const AppRequest& request) {
    const Site& site = request.site;
    const ServeOptions& options = site.options;
    const Form form(request.body);
    const std::string tag = form.value("tag");
    const std::optional<std::size_t> offset = Offset(form);
    const std::string postYm = options.tagIgnoresMonth ? "" : form.value("postYm");
    const std::optional<Span> month = MonthNamed(postYm);
    if (tag.empty() || !offset || (!postYm.empty() && !month))
        return CodeEnvelope(400, "参数错误", {});

    std::vector<Tagged> posts;
    for (const Blog& blog : site.blogs) {
        for (const Post& post : blog.posts) {
            const bool inMonth = !month || (post.time >= month->start && post.time < month->end);
            if (inMonth && std::find(post.tags.begin(), post.tags.end(), tag) != post.tags.end())
                posts.push_back({&blog, &post});
        }
    }
    const bool popular = ByPopularity(form.value("type"));
    std::stable_sort(posts.begin(), posts.end(), [popular](const Tagged& a, const Tagged& b) {
        if (popular && a.post->pictures.size() != b.post->pictures.size())
            return a.post->pictures.size() > b.post->pictures.size();
        return a.post->time > b.post->time;
    });
    if (options.tagCap > 0 && posts.size() > options.tagCap)
        posts.resize(options.tagCap);

    const Page page = PageOf(posts.size(), *offset, options.tagPageSize);
    QJsonArray list;
    for (std::size_t i = page.first; i < page.end; ++i)
        list.append(Item(request.base, *posts[i].blog, *posts[i].post, options));
    return CodeEnvelope(0, "", QJsonObject{{"list", list}, {"offset", page.next}});
}

} // namespace fakelofter

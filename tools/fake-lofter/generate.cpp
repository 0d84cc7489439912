/*
 * Fills a blog with made-up posts that depend only on the options, the blog's id and each post's
 * place. GeneratePosts goes from newest to oldest and takes permalinks and times from
 * DefaultPermalink and DefaultTime. One random engine and one picture counter run through all
 * posts, so changing the pictures per post also changes the sizes and types of later ones.
 */
#include "generate.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace fakelofter {

namespace {

const std::array<const char*, 8> titleWords = {"春日手帖", "旅行笔记", "猫咪日常", "城市夜景",
                                               "花与叶",   "海边",     "雨天",     "胶片"};

// Mostly JPEG, as on the real service, with some PNG and GIF pictures among them.
const char* GeneratedExt(std::size_t picture) {
    // GIF is tested first and wins where both rules match: picture 54 is 10 modulo 11 and 4 modulo
    // 5, and becomes a GIF.
    if (picture % 11 == 10)
        return "gif";
    if (picture % 5 == 4)
        return "png";
    return "jpg";
}

} // namespace

std::string DefaultPermalink(const Blog& blog, std::size_t index) {
    // Shaped like the service's: the blog id and a post number, both in hexadecimal.
    char text[64];
    // The id must start with a decimal number, or std::stoull throws. Id "900001" with index 0
    // gives "dbba1_1a2b0000".
    std::snprintf(text, sizeof text, "%llx_%llx", std::stoull(blog.id),
                  0x1a2b0000ULL + static_cast<unsigned long long>(index));
    return text;
}

std::int64_t DefaultTime(std::size_t index) {
    // One post an hour, going back from 2023-11-14 22:13:20 UTC.
    return 1700000000000LL - static_cast<std::int64_t>(index) * 3600000LL;
}

void GeneratePosts(Blog& blog, const GenerateOptions& options) {
    std::mt19937_64 random(options.seed);
    // Both limits are included, so maxSize must not be below minSize; equal limits give a span of
    // 1 and one fixed size.
    const std::uint64_t span = options.maxSize - options.minSize + 1;
    blog.posts.clear();
    std::size_t pictureNumber = 0;
    const auto every = static_cast<std::size_t>(std::max(options.privateEvery, 0));
    for (std::size_t i = 0; i < static_cast<std::size_t>(options.posts); ++i) {
        Post post;
        if (i % 10 == 9) {
            post.noticeLinkTitle = "随手记 " + std::to_string(i + 1);
        } else if (i % 7 == 6 && !blog.posts.back().title.empty()) {
            // Post 0 never gets here, so back() has a post to return. Index 6 repeats the title of
            // index 5; index 20 gets its own, because index 19 has none.
            post.title = blog.posts.back().title;
        } else {
            post.title =
                std::string(titleWords[i % titleWords.size()]) + " " + std::to_string(i + 1);
        }
        post.permalink = DefaultPermalink(blog, i);
        post.time = DefaultTime(i);
        post.tags = options.tags;
        post.isPrivate = every > 0 && (i + 1) % every == 0;
        for (int p = 0; p < options.pictures; ++p) {
            Picture picture;
            picture.ext = GeneratedExt(pictureNumber++);
            picture.size = options.minSize + random() % span;
            post.pictures.push_back(picture);
        }
        blog.posts.push_back(std::move(post));
    }
}

} // namespace fakelofter

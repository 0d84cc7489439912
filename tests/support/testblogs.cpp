/*
 * Builds blogs in memory for the fake server, from single pictures up to whole blogs; the larger
 * builders go through the smaller ones, so names, ids and times follow one scheme.
 */
#include "support/testblogs.h"

using fakelofter::Blog;
using fakelofter::Picture;
using fakelofter::Post;

Picture Pic(std::uint64_t size, std::string ext) {
    Picture picture;
    picture.size = size;
    picture.ext = std::move(ext);
    return picture;
}

Post MakePost(std::string title, int number, std::vector<Picture> pictures) {
    Post post;
    post.title = std::move(title);
    post.permalink = "1a2b_" + std::to_string(number);
    // Each number is one hour older than the one before: number 1 gives 1699996400000, number 2
    // gives 1699992800000.
    post.time = 1700000000000LL - number * 3600000LL;
    post.pictures = std::move(pictures);
    return post;
}

Blog BlogOf(std::vector<Post> posts) {
    Blog blog;
    blog.name = "blog";
    blog.title = "春日手帖";
    blog.id = "100001";
    blog.posts = std::move(posts);
    return blog;
}

Blog MakeBlog(const std::vector<std::string>& titles, int pictures) {
    std::vector<Post> posts;
    int number = 0;
    // The number is raised before use, so the first title becomes number 1, the newest post.
    for (const std::string& title : titles)
        posts.push_back(MakePost(title, ++number, std::vector<Picture>(size_t(pictures))));
    return BlogOf(std::move(posts));
}

Blog NumberedBlog(int posts) {
    std::vector<std::string> titles;
    for (int i = 1; i <= posts; ++i)
        titles.push_back("post " + std::to_string(i));
    return MakeBlog(titles);
}

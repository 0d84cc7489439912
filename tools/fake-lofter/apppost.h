#pragma once

#include "apppictures.h"
#include "site.h"

#include <QJsonObject>

#include <string>
#include <vector>

namespace fakelofter {

// A post as the phone app's calls send it: one writer for the blog listing, a post's detail, a
// tag's posts and a collection.

// The blog beside its posts: blogId, blogName and blogNickName (the blog's title).
QJsonObject AppBlogInfo(const Blog& blog);

// What every view of a post holds: id, blogId, permalink, title, digest, type, publishTime and
// tagList (the post's tags, a JSON array).
QJsonObject AppPostSummary(const Blog& blog, const Post& post);

// The post's pictures at the addresses the app's calls give them: base + their path with the
// app's resizing queries, or on the stores the options name.
std::vector<AppPicture> AppCallPictures(const std::string& base, const Blog& blog, const Post& post,
                                        const ServeOptions& options);

// The post's counts as the interface gives them ("postCount": {"postHot": N, ...}); none when
// the post has no heat.
std::optional<QJsonObject> AppPostCounts(const Post& post);

// The whole post: its summary, its counts, its blogInfo, by its type the field that holds its
// pictures
// ("photoLinks", "content", "images" or "embed"), its "caption" and "photoCaptions" when it has
// them, and for a caller signed in (signedIn) who bought its extra, "returnContent".
QJsonObject AppPost(const std::string& base, const Blog& blog, const Post& post,
                    const ServeOptions& options, bool signedIn);

} // namespace fakelofter

#pragma once

#include "model/listedblog.h"
#include "sites/lofteraddress.h"

#include <QString>

// What one listing reads, taken once from the address a user gave: the listing, the download,
// a run over many addresses and a subscription pass this value and never read the address
// again.
struct Source {
    enum Kind : uint8_t {
        None,       // nothing that can be listed: problem says why
        Blog,       // a blog's posts
        Post,       // one post, listed with its blog
        Tag,        // a tag's posts, in named.order
        Collection, // a collection's posts, in its own order
        BlogLikes,  // the posts a blog liked
        MyLikes,    // the posts the signed-in user liked
    };
    Kind kind = None;
    QString address;     // as given, trimmed, with a scheme; empty when none was given
    QString blogAddress; // Blog, Post, BlogLikes: the blog's home, ending with "\"
    LofterAddress named; // the tag and its order, the collection's id, the post's permalink
    QString problem;     // None: what the user is told
};

// Reads the address as "获取相册" takes it, or with likes as "获取喜欢" does.
Source ReadSource(const QString& typed, bool likes = false);

// What is known of the source before it is listed: its identifier, its order, and a tag's
// name; the listing adds the rest.
SourceFacts SourceFactsOf(const Source& source);

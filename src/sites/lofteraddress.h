#pragma once

#include <QString>

// What a LOFTER address the user pasted names, by its path, on any host: a stand-in of the
// service serves the same paths below its own address, a blog at its root or below a word that
// names it. What is no tag, collection, like page or post is a blog, on any host but the
// service's own home.
struct LofterAddress {
    enum Kind {
        Blog,       // a blog, or a page of it
        Tag,        // "/tag/<tag>[/<order>]"
        Collection, // "/front/blog/collection/share?collectionId=N", "/collection/<blog>/?…"
        Post,       // a blog's "/post/<hex blog id>_<hex post id>"
        MyLikes,    // "/like": the posts the signed-in user liked
        Other,      // the service's home, or no address: no blog, tag, collection or post
    };
    Kind kind = Other;
    QString tag;          // Tag: decoded
    QString order;        // Tag: "new", "date", "week", "month" or "total"
    QString collectionId; // Collection: as the address gives it
    QString permalink;    // Post: as the address gives it
};

LofterAddress ReadLofterAddress(const QString& address);

// Whether a post's permalink is "<hex blog id>_<hex post id>", as the service makes them.
bool IsServicePermalink(const QString& permalink);

// The address of blog blogName's home, on the service or on the stand-in that served
// listingAddress.
QString BlogAddressNamed(const QString& blogName, const QString& listingAddress);

// The words a user reads when an address names nothing that can be listed.
QString AcceptedAddressesText();

#pragma once

#include <QString>

struct AppState;
struct ST_MORESETTINGS;
class JobWindow;

// How a listing through the phone-app interface ended.
enum class AppListing {
    Listed,      // the interface answered; the albums it gave are in the list
    NoBlog,      // the interface says the blog does not exist (already told)
    Unavailable, // no answer that the interface gives: the web archive may list the blog
    CutShort,    // a later page failed: the albums listed so far are in the list (already told)
    Stopped,
};

// The blog's domain as the interface names blogs: the host of a blog's address on the service;
// on a stand-in that serves the interface beside the blog, its first path word + ".lofter.com".
// Empty when the address does not tell it to the interface at apiBase.
QString AppBlogDomain(const QString& blogAddress, const QString& apiBase);

// Lists the blog at blogAddress through the interface, which names it blogDomain (none: the
// interface cannot be asked), each post an album with its pictures and their count.
AppListing ListLofterApp(const QString& blogAddress, const QString& blogDomain,
                         const ST_MORESETTINGS& settings, AppState& state, JobWindow& window);

#pragma once

#include <cstdint>

// Why a page of the service was not read, or why a listing read from such pages gave nothing.
enum class PageFailure : uint8_t {
    None,         // the page was read
    Unreachable,  // no reply: no connection, a time-out, a reply cut short
    ServerError,  // a reply with an error status
    TooLarge,     // a page longer than any page of the service, or one that inflates so
    SignInNeeded, // the service sent its sign-in page instead
    RateLimited,  // the service still refused to answer so often after every wait
    Stopped,      // the user stopped the job meanwhile
    // Listing only.
    NotABlogAddress, // the address box holds no web address
    NotAnArchive,    // the blog's archive page is none, or names no blog
    ArchiveRefused,  // the archive call answered with an error
    BlogNotFound,    // the app interface says the blog does not exist
    NoInterface,     // the app interface could not list the blog, or not all of it
};

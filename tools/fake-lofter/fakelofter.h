#pragma once

#include "ratelimit.h"
#include "site.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace fakelofter {

// What a request was answered with.
enum class Hit {
    ArchivePage,    // "<blog>/view"
    ArchiveCall,    // the archive call, answered
    ArchiveRefused, // the archive call answered with the remote-call error: malformed, or in the
                    // dialect the blog does not speak
    PostPage,       // "<blog>/post/<permalink>"
    RateLimited,    // a post page refused as too frequent (302 to the notice, or 429 or 503)
    RateLimitPage,  // "front/blog/post-redirect/rate-limiting", the notice
    Picture,        // an original picture
    ReducedPicture, // a picture asked for with the resizing query
    SignIn,         // "login", which sets the cookies of the guarded blogs, me and the interface
    SignInPage,     // "front/login", where loginRedirect sends visitors
    Guarded,        // a guarded blog's page or call without the cookie: the login page, or with
                    // loginRedirect the redirect to "front/login"; also "like" and the likes
                    // call without me's cookie
    Refused,        // a picture answered with 403 (no Referer) or its own status
    ApiCall,        // the phone app's interface "v2.0/blogHomePage.api", whatever it answered
    MarkedCopy,     // "marked/img/...", a copy of a picture with the blog's mark
    RetiredStore,   // "nos.netease.com/imglfN/...", answered 403 as the retired store does
    DetailCall,     // the app's call for one post, "oldapi/post/detail.api", whatever it answered
    TagCall,        // the app's call for a tag's posts, "newapi/tagPosts.json", likewise
    CollectionCall, // the app's call for a collection, "v1.1/postCollection.api", likewise
    LikesCall,      // the app's call for a blog's likes, "v1.1/batchdata.api", likewise
    LikesPage,      // "like", the signed-in user's likes
    FavCall,        // the remote call for those likes, answered
    FavRefused,     // that call answered with the remote-call error: malformed
    NotFound,
};
constexpr std::size_t hitKinds = static_cast<std::size_t>(Hit::NotFound) + 1;

struct RequestRecord {
    Hit hit;
    int status;
    std::string method;
    std::string target; // path and query, as sent
    std::string referer;
    std::string body;
    // The phone app's sign-in headers "lofter-phone-login-auth" and "Authorization" as the
    // request carried them; empty when it did not.
    std::string loginAuth;
    std::string authorization;
};

// The LOFTER stand-in: serves the blogs of a site description on 127.0.0.1 from a thread of
// its own, from construction to destruction.
class FakeLofter {
  public:
    using Log = std::function<void(const std::string& line)>;

    // Port 0 takes a free port. Throws std::runtime_error when the port cannot be bound. The log,
    // when given, receives one line per request after its reply was sent (see README.md).
    explicit FakeLofter(Site site, int port = 0, Log log = {});
    ~FakeLofter();
    FakeLofter(const FakeLofter&) = delete;
    FakeLofter& operator=(const FakeLofter&) = delete;

    std::string baseUrl() const { return base_; } // "http://127.0.0.1:PORT/"
    std::string blogUrl(const std::string& name) const { return base_ + name + "/"; }

    // Every picture of every blog, in blog, post and page order: as post pages link them (the
    // resizing query, entities decoded), or with original set, without the query.
    std::vector<std::string> pictureUrls(bool original) const;
    // The same pictures, in the same order, as the post page of each blog's theme offers them
    // (entities decoded), or with original set where the originals are served (see README.md).
    // The mobile page offers only the first picture of a video post.
    std::vector<std::string> themedPictureUrls(bool original) const;

    int count(Hit hit) const { return counts_[static_cast<std::size_t>(hit)]; }
    std::vector<RequestRecord> requests() const;
    // The most requests answered at the same time since the start, each counted from its
    // routing until the last piece of its reply goes out (the delay and the paced body
    // included): never more than the connections the clients had waiting for replies at once.
    int mostAtOnce() const { return mostAtOnce_; }

    // Changes what is served from the next request on, e.g. new posts between two runs.
    void edit(const std::function<void(Site&)>& change);

  private:
    struct Reply;
    class Answering;
    // A picture's address, or nullopt to leave the picture out.
    using Address =
        std::function<std::optional<std::string>(const Blog&, const Post&, std::size_t index)>;

    void route();
    void answer(const httplib::Request& request, httplib::Response& response, Reply reply);
    // The blog's name is the path's first word, or the one served at the root.
    Reply archivePage(const httplib::Request& request, const std::string& blogName);
    Reply archiveCall(const httplib::Request& request);
    Reply postPage(const httplib::Request& request, const std::string& blogName,
                   const std::string& permalink);
    std::string rootBlog() const;
    Reply likesPage(const httplib::Request& request);
    Reply favCall(const httplib::Request& request);
    Reply picture(const httplib::Request& request, bool marked);
    Reply apiCall(const httplib::Request& request);
    Reply appCall(AppCall call, const httplib::Request& request);
    Reply signIn();
    Reply guarded(const Blog& blog) const;
    Reply rateLimited(const ServeOptions& options) const;
    Reply redirect(Hit hit, const std::string& path) const;
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    // The address of every picture of every blog, in blog, post and page order.
    std::vector<std::string> eachPicture(const Address& address) const;

    std::unique_ptr<httplib::Server> server_;
    std::string base_;
    Log log_;
    PostPageLimiter postPageLimiter_;

    mutable std::shared_mutex siteMutex_;
    Site site_;

    std::array<std::atomic<int>, hitKinds> counts_{};
    // The app's calls of each kind since the start, for the failures of the first ones.
    std::array<std::atomic<int>, appCallKinds> appCalls_{};
    std::atomic<int> answering_{0};
    std::atomic<int> mostAtOnce_{0};
    mutable std::mutex recordsMutex_;
    std::vector<RequestRecord> records_;

    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace fakelofter

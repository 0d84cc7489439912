#include "fakelofter.h"

#include "appcall.h"
#include "archivecall.h"
#include "collectioncall.h"
#include "detailcall.h"
#include "favcall.h"
#include "gzip.h"
#include "likescall.h"
#include "pages.h"
#include "pictureaddress.h"
#include "picturebytes.h"
#include "postlistcall.h"
#include "tagcall.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>

namespace fakelofter {

using Clock = std::chrono::steady_clock;

struct FakeLofter::Reply {
    Reply(Hit hit, int status, std::string body, std::string type = "text/html; charset=utf-8")
        : hit(hit)
        , status(status)
        , body(std::move(body))
        , type(std::move(type)) {}

    Hit hit;
    int status;
    std::string body; // the page; empty for a picture
    std::string type;
    std::optional<PictureBytes> picture; // sent instead of the body when set
    httplib::Headers headers;
};

namespace {

// One of the app's calls beside the blog listing: where it stands, what it counts as, the
// envelope of its replies, and what answers it from the site and the form body.
struct AppRoute {
    const char* path;
    Hit hit;
    Envelope envelope;
    std::string (*reply)(const AppRequest& request);
};

// In the order of AppCall.
const AppRoute appRoutes[] = {
    {"/oldapi/post/detail\\.api", Hit::DetailCall, MetaEnvelope, DetailReply},
    {"/newapi/tagPosts\\.json", Hit::TagCall, CodeEnvelope, TagReply},
    {"/v1\\.1/postCollection\\.api", Hit::CollectionCall, MetaEnvelope, CollectionReply},
    {"/v1\\.1/batchdata\\.api", Hit::LikesCall, MetaEnvelope, LikesReply},
};
static_assert(std::size(appRoutes) == appCallKinds);

const char* const word = "([A-Za-z0-9_-]+)";
const char* const jsonType = "application/json; charset=utf-8";
const char* const signInPagePath = "front/login";
const char* const rateLimitPath = "front/blog/post-redirect/rate-limiting";

// Measured from the routing of a request to the end of its reply, on the thread serving it.
thread_local Clock::time_point requestStart;
// The requests being answered when this thread's request began, itself included; 0 for a
// request that no route answered.
thread_local int requestAtOnce = 0;

const Blog* BlogWithId(const Site& site, const std::string& id) {
    for (const Blog& blog : site.blogs) {
        if (blog.id == id)
            return &blog;
    }
    return nullptr;
}

std::optional<std::size_t> PostIndex(const Blog& blog, const std::string& permalink) {
    for (std::size_t i = 0; i < blog.posts.size(); ++i) {
        if (blog.posts[i].permalink == permalink)
            return i;
    }
    return std::nullopt;
}

bool CarriesCookie(const httplib::Request& request, const std::string& cookie) {
    if (cookie.empty())
        return true;
    const auto [first, last] = request.headers.equal_range("Cookie");
    for (auto header = first; header != last; ++header) {
        const std::string& line = header->second;
        for (std::size_t at = 0; at < line.size();) {
            std::size_t end = line.find(';', at);
            if (end == std::string::npos)
                end = line.size();
            std::size_t begin = line.find_first_not_of(' ', at);
            if (begin < end && line.compare(begin, end - begin, cookie) == 0)
                return true;
            at = end + 1;
        }
    }
    return false;
}

// Whether the request comes from the site's signed-in web user.
bool CarriesMyCookie(const httplib::Request& request, const Site& site) {
    return site.me && CarriesCookie(request, site.me->cookie);
}

// The headers that carry the phone app's sign-in.
const char* const loginAuthHeader = "lofter-phone-login-auth";
const char* const authorizationHeader = "Authorization";

// Whether the request carries the site's interface token in either sign-in header.
bool SignedIn(const httplib::Request& request, const std::string& token) {
    if (token.empty())
        return false;
    for (const char* header : {loginAuthHeader, authorizationHeader}) {
        const auto [first, last] = request.headers.equal_range(header);
        if (std::any_of(first, last, [&token](const auto& entry) { return entry.second == token; }))
            return true;
    }
    return false;
}

const char* ImageType(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return "image/png";
    case PictureFormat::Gif:
        return "image/gif";
    case PictureFormat::Bmp:
        return "image/bmp";
    case PictureFormat::Webp:
        return "image/webp";
    case PictureFormat::Jpeg:
        break;
    }
    return "image/jpeg";
}

} // namespace

// One request being answered, from its routing until the last piece of its reply is handed to
// the connection. The client cannot have the whole reply before that piece, so two requests
// counted at once were both waiting for their replies on the client's side, each on a
// connection of its own.
class FakeLofter::Answering {
  public:
    explicit Answering(FakeLofter& server)
        : server_(server) {
        const int now = ++server.answering_;
        int most = server.mostAtOnce_;
        while (now > most && !server.mostAtOnce_.compare_exchange_weak(most, now)) {
        }
        requestAtOnce = now;
    }
    ~Answering() { end(); }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

    void end() {
        if (!ended_) {
            ended_ = true;
            --server_.answering_;
        }
    }

  private:
    FakeLofter& server_;
    bool ended_ = false; // on the thread that serves the request only
};

FakeLofter::FakeLofter(Site site, int port, Log log)
    : server_(std::make_unique<httplib::Server>())
    , log_(std::move(log))
    , site_(std::move(site)) {
    // Downloaders open up to 15 connections at once, and each holds a thread while it lasts.
    server_->new_task_queue = [] {
        return new httplib::ThreadPool(64);
    };
    // Short, so that a client that keeps its connection open does not hold up the destructor.
    server_->set_keep_alive_timeout(2);
    // The library listens with a queue of 5: fifteen connections arriving at once overflow
    // it, and each dropped one waits a second for its retransmission. Catch the listening
    // socket so that its queue can be raised once it is bound.
    int listening = -1;
    server_->set_socket_options([&listening](int socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    route();
    const std::string host = "127.0.0.1";
    if (port == 0)
        port = server_->bind_to_any_port(host);
    else if (!server_->bind_to_port(host, port))
        port = -1;
    server_->set_socket_options(httplib::default_socket_options);
    if (port < 0 || ::listen(listening, SOMAXCONN) != 0)
        throw std::runtime_error("fake-lofter: cannot listen on " + host);
    base_ = "http://" + host + ":" + std::to_string(port) + "/";
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop that comes before the listening loop has started would be lost, and the
    // destructor would wait for that loop for ever.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeLofter::~FakeLofter() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    server_->stop();
    thread_.join();
}

void FakeLofter::route() {
    server_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = Clock::now();
        requestAtOnce = 0;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (log_) {
        server_->set_logger(
            [this](const httplib::Request& request, const httplib::Response& response) {
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
                char timing[32];
                std::snprintf(timing, sizeof timing, "%.1f ms", ms);
                log_(request.method + " " + request.target + " " + std::to_string(response.status) +
                     " " + response.get_header_value("Content-Length") + " " + timing + " " +
                     std::to_string(requestAtOnce) + " at once");
                requestAtOnce = 0;
            });
    }
    using Make = std::function<Reply(const httplib::Request&)>;
    const auto serve = [this](Make make) {
        return [this, make = std::move(make)](const httplib::Request& request,
                                              httplib::Response& response) {
            answer(request, response, make(request));
        };
    };
    server_->Get("/login", serve([this](const auto&) { return signIn(); }));
    server_->Get(std::string("/") + signInPagePath, serve([this](const auto&) {
                     return Reply{Hit::SignInPage, 200, LoginPage(base_)};
                 }));
    server_->Get(std::string("/") + rateLimitPath, serve([this](const auto&) {
                     return Reply{Hit::RateLimitPage, 200, RateLimitPage(base_)};
                 }));
    server_->Get(std::string("/") + word + "/view", serve([this](const httplib::Request& request) {
                     return archivePage(request, request.matches[1]);
                 }));
    server_->Post(std::string("/") + word +
                      "/dwr/call/plaincall/ArchiveBean\\.getArchivePostByTime\\.dwr",
                  serve(std::bind_front(&FakeLofter::archiveCall, this)));
    server_->Get(std::string("/") + word + "/post/" + word,
                 serve([this](const httplib::Request& request) {
                     return postPage(request, request.matches[1], request.matches[2]);
                 }));
    // The blog served at the root, as one on a domain of its own.
    server_->Get("/view", serve([this](const httplib::Request& request) {
                     return archivePage(request, rootBlog());
                 }));
    server_->Post("/dwr/call/plaincall/ArchiveBean\\.getArchivePostByTime\\.dwr",
                  serve(std::bind_front(&FakeLofter::archiveCall, this)));
    server_->Get(std::string("/post/") + word, serve([this](const httplib::Request& request) {
                     return postPage(request, rootBlog(), request.matches[1]);
                 }));
    server_->Get("/like", serve(std::bind_front(&FakeLofter::likesPage, this)));
    server_->Post("/dwr/call/plaincall/PostBean\\.getFavTrackItem\\.dwr",
                  serve(std::bind_front(&FakeLofter::favCall, this)));
    server_->Post("/v2\\.0/blogHomePage\\.api", serve(std::bind_front(&FakeLofter::apiCall, this)));
    for (std::size_t i = 0; i < appCallKinds; ++i) {
        server_->Post(appRoutes[i].path, serve([this, i](const httplib::Request& request) {
                          return appCall(static_cast<AppCall>(i), request);
                      }));
    }
    // The service's picture hosts stand below this server's address: today's serves the same
    // files as this server, the retired one refuses every picture.
    const std::string picturePath =
        std::string("img/") + word + "/" + word + "/(extra/)?([0-9]+)\\.([A-Za-z0-9]+)";
    server_->Get(
        "/(?:imglf[0-9]*\\.lf127\\.net/)?" + picturePath,
        serve([this](const httplib::Request& request) { return picture(request, false); }));
    server_->Get("/marked/" + picturePath,
                 serve([this](const httplib::Request& request) { return picture(request, true); }));
    server_->Get("/nos\\.netease\\.com/imglf[0-9]*/.*", serve([](const auto&) {
                     return Reply{Hit::RetiredStore, 403, ErrorPage(403)};
                 }));
    const auto notFound = [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response, Reply{Hit::NotFound, 404, ErrorPage(404)});
    };
    server_->Get(".*", notFound);
    server_->Post(".*", notFound);
}

void FakeLofter::answer(const httplib::Request& request, httplib::Response& response, Reply reply) {
    // Held by the body's provider, which ends it before the last piece; ends with this function
    // when no body goes out.
    const auto answering = std::make_shared<Answering>(*this);
    ServeOptions options;
    {
        std::shared_lock lock(siteMutex_);
        options = site_.options;
    }
    ++counts_[static_cast<std::size_t>(reply.hit)];
    {
        std::lock_guard lock(recordsMutex_);
        records_.push_back({reply.hit, reply.status, request.method, request.target,
                            request.get_header_value("Referer"), request.body,
                            request.get_header_value(loginAuthHeader),
                            request.get_header_value(authorizationHeader)});
    }
    if (!waitUntil(Clock::now() + std::chrono::milliseconds(options.delayMs))) {
        response.status = 503;
        return;
    }

    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.headers.emplace(name, value);
    // The library would send a provider of no bytes as a body without a length.
    if (!reply.picture && reply.body.empty()) {
        response.set_content(std::string(), reply.type);
        return;
    }
    if (!reply.picture && options.gzip &&
        request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
        reply.body = Gzip(reply.body);
        response.set_header("Content-Encoding", "gzip");
        response.set_header("Vary", "Accept-Encoding");
    }

    // A provider with a known length, so that Content-Length is always sent, also when the
    // bytes are paced out in small pieces to keep to the bandwidth limit.
    const auto source = std::make_shared<const Reply>(std::move(reply));
    std::uint64_t size = source->picture ? source->picture->size() : source->body.size();
    // A picture cut to its first half, behind a length that says so or without one.
    const PictureEnding ending = source->picture ? options.pictureEnding : PictureEnding::Whole;
    if (ending == PictureEnding::ShortLength || ending == PictureEnding::EarlyEnd)
        size = std::max<std::uint64_t>(size / 2, 1);
    const std::uint64_t bytesPerSecond = static_cast<std::uint64_t>(options.rateKBps) * 1024;
    const std::size_t piece =
        bytesPerSecond ? std::clamp<std::uint64_t>(bytesPerSecond / 50, 1024, 65536) : 65536;
    const Clock::time_point start = Clock::now();
    const auto provider = [this, source, piece, bytesPerSecond, start, answering](
                              std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        const std::size_t count = std::min(length, piece);
        // With this piece the client can have the whole reply and ask for the next one.
        if (count == length)
            answering->end();
        bool written;
        if (source->picture) {
            std::string buffer(count, '\0');
            source->picture->copy(offset, buffer.data(), count);
            written = sink.write(buffer.data(), count);
        } else {
            written = sink.write(source->body.data() + offset, count);
        }
        if (!written)
            return false;
        if (bytesPerSecond == 0)
            return true;
        const auto due =
            start + std::chrono::microseconds((offset + count) * 1000000ULL / bytesPerSecond);
        return waitUntil(due);
    };
    if (ending != PictureEnding::EarlyEnd) {
        response.set_content_provider(size, source->type, provider);
        return;
    }
    response.set_chunked_content_provider(
        source->type, [provider, size](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= size) {
                sink.done();
                return true;
            }
            return provider(offset, std::size_t(size - offset), sink);
        });
}

std::string FakeLofter::rootBlog() const {
    std::shared_lock lock(siteMutex_);
    return site_.options.rootBlog;
}

FakeLofter::Reply FakeLofter::archivePage(const httplib::Request& request,
                                          const std::string& blogName) {
    std::shared_lock lock(siteMutex_);
    const Blog* blog = BlogNamed(site_, blogName);
    if (!blog)
        return {Hit::NotFound, 404, ErrorPage(404)};
    if (!CarriesCookie(request, blog->cookie))
        return guarded(*blog);
    return {Hit::ArchivePage, 200, ArchivePage(base_, *blog)};
}

FakeLofter::Reply FakeLofter::archiveCall(const httplib::Request& request) {
    const std::string script = "text/javascript; charset=utf-8";
    const Reply refused{Hit::ArchiveRefused, 200, RemoteCallFailure(), script};
    const auto query = ParseArchiveCall(request.body);
    if (!query)
        return refused;
    std::shared_lock lock(siteMutex_);
    // The service answers by the id in the call, whichever blog address the call went to.
    const Blog* blog = BlogWithId(site_, query->blogId);
    if (blog && !CarriesCookie(request, blog->cookie))
        return guarded(*blog);
    // Its remote-call layer fails a call whose parameters do not fit the method it serves.
    if (blog && query->params != blog->archiveParams)
        return refused;
    return {Hit::ArchiveCall, 200, ArchiveReply(blog, *query), script};
}

// The signed-in user's likes, guarded by their login cookie as a guarded blog is by its own.
FakeLofter::Reply FakeLofter::likesPage(const httplib::Request& request) {
    std::shared_lock lock(siteMutex_);
    if (!CarriesMyCookie(request, site_))
        return {Hit::Guarded, 200, LoginPage(base_)};
    return {Hit::LikesPage, 200, LikesPage(base_)};
}

FakeLofter::Reply FakeLofter::favCall(const httplib::Request& request) {
    const std::string script = "text/javascript; charset=utf-8";
    const auto query = ParseFavCall(request.body);
    if (!query)
        return {Hit::FavRefused, 200, RemoteCallFailure(), script};
    std::shared_lock lock(siteMutex_);
    if (!CarriesMyCookie(request, site_))
        return {Hit::Guarded, 200, LoginPage(base_)};
    return {Hit::FavCall, 200, FavReply(base_, site_, *site_.me, *query), script};
}

FakeLofter::Reply FakeLofter::postPage(const httplib::Request& request, const std::string& blogName,
                                       const std::string& permalink) {
    std::shared_lock lock(siteMutex_);
    const Blog* blog = BlogNamed(site_, blogName);
    const auto index = blog ? PostIndex(*blog, permalink) : std::nullopt;
    if (!index)
        return {Hit::NotFound, 404, ErrorPage(404)};
    if (!CarriesCookie(request, blog->cookie))
        return guarded(*blog);
    const auto interval = std::chrono::milliseconds(site_.options.postPageIntervalMs);
    if (blog->rateLimited || !postPageLimiter_.admit(request.remote_addr, interval))
        return rateLimited(site_.options);
    return {Hit::PostPage, 200, PostPage(base_, *blog, *index)};
}

FakeLofter::Reply FakeLofter::picture(const httplib::Request& request, bool marked) {
    std::shared_lock lock(siteMutex_);
    const Blog* blog = BlogNamed(site_, request.matches[1]);
    const auto index = blog ? PostIndex(*blog, request.matches[2]) : std::nullopt;
    const Post* post = index ? &blog->posts[*index] : nullptr;
    // A paid extra's pictures stand in a folder of their own below the post's.
    const bool extra = request.matches[3].length() > 0;
    const std::vector<Picture>* pictures = !post         ? nullptr
                                           : !extra      ? &post->pictures
                                           : post->extra ? &post->extra->pictures
                                                         : nullptr;
    const std::size_t number = std::strtoul(request.matches[4].str().c_str(), nullptr, 10);
    if (!pictures || number == 0 || number > pictures->size() ||
        (*pictures)[number - 1].ext != request.matches[5])
        return {Hit::NotFound, 404, ErrorPage(404)};
    const Picture& picture = (*pictures)[number - 1];
    const std::string path =
        extra ? ExtraPicturePaths(*blog, *post)[number - 1] : PicturePath(*blog, *post, number - 1);
    if (picture.status != 200)
        return {Hit::Refused, picture.status, ErrorPage(picture.status)};
    // Like the service's picture hosts, which serve only pages of their own site.
    if ((blog->requireReferer || picture.requireReferer) &&
        request.get_header_value("Referer").rfind(base_, 0) != 0)
        return {Hit::Refused, 403, ErrorPage(403)};
    const bool reduced = request.has_param("imageView");
    const Hit hit = marked ? Hit::MarkedCopy : reduced ? Hit::ReducedPicture : Hit::Picture;
    Reply reply{hit, 200, {}, ImageType(FormatOf(picture))};
    // The marked copy is another file: other bytes, whatever its size.
    const std::uint64_t seed = SeedOf(path) + (marked ? 1 : 0);
    const bool trailing = site_.options.pictureEnding == PictureEnding::Trailing;
    reply.picture.emplace(FormatOf(picture), reduced ? ReducedSize(picture.size) : picture.size,
                          seed, trailing ? trailingBytes : 0);
    return reply;
}

// Neither guarded nor rate limited: the app's interface lists any blog to anyone.
FakeLofter::Reply FakeLofter::apiCall(const httplib::Request& request) {
    const std::string json = jsonType;
    std::shared_lock lock(siteMutex_);
    switch (site_.options.apiFailure) {
    case ApiFailure::None:
        break;
    case ApiFailure::Status500:
        return {Hit::ApiCall, 500, ErrorPage(500)};
    case ApiFailure::Html:
        return {Hit::ApiCall, 200, LoginPage(base_)};
    case ApiFailure::Meta:
        return {Hit::ApiCall, 200, PostListError(500), json};
    }
    const auto query = ParsePostListCall(request.body);
    if (!query)
        return {Hit::ApiCall, 200, PostListError(400), json};
    const Blog* blog = BlogNamed(site_, query->blogName);
    return {
        Hit::ApiCall, 200,
        PostListReply(base_, blog, *query, site_.options, SignedIn(request, site_.interfaceToken)),
        json};
}

// Like the blog listing, open to anyone; each call fails as the site's callFailures says.
FakeLofter::Reply FakeLofter::appCall(AppCall call, const httplib::Request& request) {
    const AppRoute& route = appRoutes[static_cast<std::size_t>(call)];
    std::shared_lock lock(siteMutex_);
    const ServeOptions& options = site_.options;
    // Counted whether it fails or not: the "busy" failures give way after the first calls.
    const bool first = appCalls_[static_cast<std::size_t>(call)]++ < options.busyTimes;
    const auto failure = options.callFailures.find(call);
    switch (failure == options.callFailures.end() ? CallFailure::None : failure->second) {
    case CallFailure::None:
        break;
    case CallFailure::Status500:
        return {route.hit, 500, ErrorPage(500)};
    case CallFailure::Html:
        return {route.hit, 200, LoginPage(base_)};
    case CallFailure::Envelope:
        return {route.hit, 200, route.envelope(500, "服务器错误", {}), jsonType};
    case CallFailure::Busy:
        if (first)
            return {route.hit, 200, route.envelope(429, "请求过于频繁，请稍后再试", {}), jsonType};
        break;
    case CallFailure::Http429:
        if (first) {
            Reply reply{route.hit, 429, {}, "text/plain"};
            reply.headers.emplace("Retry-After", "1");
            return reply;
        }
        break;
    }
    const AppRequest asked{base_, site_, request.body, SignedIn(request, site_.interfaceToken)};
    return {route.hit, 200, route.reply(asked), jsonType};
}

FakeLofter::Reply FakeLofter::signIn() {
    std::shared_lock lock(siteMutex_);
    Reply reply{Hit::SignIn, 200, SignedInPage(base_, site_)};
    const std::string kept = "; Path=/; Max-Age=31536000";
    for (const Blog& blog : site_.blogs) {
        // Kept for a year, as the service's login cookie is, so that it outlives a restart.
        if (!blog.cookie.empty())
            reply.headers.emplace("Set-Cookie", blog.cookie + kept);
    }
    if (site_.me)
        reply.headers.emplace("Set-Cookie", site_.me->cookie + kept);
    // The web keeps the phone app's sign-in too, for the pages that call the app's interface.
    if (!site_.interfaceToken.empty())
        reply.headers.emplace("Set-Cookie",
                              "LOFTER-PHONE-LOGIN-AUTH=" + site_.interfaceToken + kept);
    return reply;
}

FakeLofter::Reply FakeLofter::guarded(const Blog& blog) const {
    if (blog.loginRedirect)
        return redirect(Hit::Guarded, signInPagePath);
    return {Hit::Guarded, 200, LoginPage(base_)};
}

FakeLofter::Reply FakeLofter::rateLimited(const ServeOptions& options) const {
    Reply reply = options.rateLimitStatus == 302
                      ? redirect(Hit::RateLimited, rateLimitPath)
                      : Reply{Hit::RateLimited, options.rateLimitStatus, RateLimitPage(base_)};
    if (options.rateLimitRetryAfter)
        reply.headers.emplace("Retry-After", std::to_string(*options.rateLimitRetryAfter));
    return reply;
}

FakeLofter::Reply FakeLofter::redirect(Hit hit, const std::string& path) const {
    const std::string location = base_ + path;
    Reply reply{hit, 302, RedirectPage(location)};
    reply.headers.emplace("Location", location);
    return reply;
}

bool FakeLofter::waitUntil(Clock::time_point deadline) {
    std::unique_lock lock(stopMutex_);
    return !stopSignal_.wait_until(lock, deadline, [this] { return stopping_; });
}

std::vector<std::string> FakeLofter::pictureUrls(bool original) const {
    return eachPicture([this, original](const Blog& blog, const Post& post, std::size_t index) {
        return std::optional(original ? base_ + PicturePath(blog, post, index)
                                      : PagePictureAddress(base_, blog, post, index));
    });
}

std::vector<std::string> FakeLofter::themedPictureUrls(bool original) const {
    return eachPicture([this, original](const Blog& blog, const Post& post, std::size_t index) {
        return ThemedPictureAddress(base_, blog, post, index, original);
    });
}

std::vector<std::string> FakeLofter::eachPicture(const Address& address) const {
    std::shared_lock lock(siteMutex_);
    std::vector<std::string> urls;
    for (const Blog& blog : site_.blogs) {
        for (const Post& post : blog.posts) {
            for (std::size_t i = 0; i < post.pictures.size(); ++i) {
                if (auto url = address(blog, post, i))
                    urls.push_back(std::move(*url));
            }
        }
    }
    return urls;
}

std::vector<RequestRecord> FakeLofter::requests() const {
    std::lock_guard lock(recordsMutex_);
    return records_;
}

void FakeLofter::edit(const std::function<void(Site&)>& change) {
    std::unique_lock lock(siteMutex_);
    change(site_);
}

} // namespace fakelofter

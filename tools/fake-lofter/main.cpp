// fake-lofter: serves blogs from a description until it is stopped (see README.md).

#include "fakelofter.h"
#include "generate.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <pthread.h>
#include <string>

namespace {

const char* const usage =
    "usage: fake-lofter [--port N] [--generate POSTS,PICS[,SEED]] [--delay-ms N]\n"
    "                   [--rate KBPS] [--gzip on|off] [--page-interval-ms N]\n"
    "                   [--theme classic|bigimg|mobile|legacy]\n"
    "                   [--api-failure none|status500|html|meta] [--api-retired-raw]\n"
    "                   [--api-marked-orign] [--call-failure CALL=MODE]...\n"
    "                   [--tag-cap N] [--tag-ignores-month]\n"
    "                   [--picture-ending whole|trailing|short-length|early-end]\n"
    "                   [--print-pictures] [--log] [FILE.json]\n"
    "CALL is detail, tag, collection or likes; MODE none, status500, html, envelope, busy\n"
    "or http429.\n"
    "Prints its base address as the first line, then serves until SIGINT or SIGTERM; SIGHUP\n"
    "reads the description again (posts added to it are served from then on).\n";

// Returns the exit status for a bad command line or description, so that main can write "return
// Fail(...)". Failures while serving exit with 1 instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "fake-lofter: %s\n%s", message.c_str(), usage);
    return 2;
}

// Takes the whole text as one decimal number from min to max; on failure out keeps its value, so
// defaults survive.
bool ReadNumber(const std::string& text, long long min, long long max, long long& out) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // An empty text needs its own test, since strtoll leaves end at the terminator there as well.
    // "12x" stops at the x and is refused. A number too large for long long comes back as the
    // largest one and fails the range check, as the callers' limits are far lower.
    if (text.empty() || *end != '\0' || value < min || value > max)
        return false;
    out = value;
    return true;
}

// "POSTS,PICS[,SEED]" into the options of a generated blog.
bool ReadGenerate(const std::string& text, fakelofter::GenerateOptions& options) {
    // The third value is the seed used when only two are given.
    long long values[3] = {0, 0, 1};
    std::size_t count = 0, at = 0;
    // Each round reads up to the next comma or the end and puts at one past it, so at exceeds the
    // size once the text is used up. "10,3" moves at from 0 to 3 to 5 and ends with two values.
    // "10,3," stops at 5, equal to its size, and the next round refuses the empty third value.
    for (; count < 3 && at <= text.size(); ++count) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        if (!ReadNumber(text.substr(at, comma - at), 0, 1000000, values[count]))
            return false;
        at = comma + 1;
    }
    // Refuses a lone number, and a fourth value: after three rounds "1,2,3,4" still has at 6
    // within its size of 7.
    if (count < 2 || at <= text.size())
        return false;
    options.posts = static_cast<int>(values[0]);
    options.pictures = static_cast<int>(values[1]);
    options.seed = static_cast<std::uint64_t>(values[2]);
    return true;
}

// "CALL=MODE" into the failure of one of the app's calls.
bool ReadCallFailure(const std::string& text,
                     std::map<fakelofter::AppCall, fakelofter::CallFailure>& failures) {
    const std::size_t equals = text.find('=');
    const auto call = fakelofter::AppCallNamed(text.substr(0, equals));
    // Without "=" the mode must not be looked up: npos + 1 wraps to 0 and would take the whole
    // text as the mode.
    const auto failure = equals == std::string::npos
                             ? std::nullopt
                             : fakelofter::CallFailureNamed(text.substr(equals + 1));
    if (!call || !failure)
        return false;
    // When a call is named twice, the later mode replaces the earlier one.
    failures[*call] = *failure;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    long long port = 0;
    std::string file, gzip;
    // -1 means the option was not given, which leaves the description's value alone. 0 cannot
    // serve for that, being a real setting such as "no limit".
    long long delayMs = -1, rateKBps = -1, pageIntervalMs = -1, tagCap = -1;
    std::optional<fakelofter::Theme> theme;
    std::optional<fakelofter::ApiFailure> apiFailure;
    std::optional<fakelofter::PictureEnding> pictureEnding;
    bool printPictures = false, log = false, apiRetiredRaw = false, apiMarkedOrign = false,
         tagIgnoresMonth = false;
    std::map<fakelofter::AppCall, fakelofter::CallFailure> callFailures;
    std::optional<fakelofter::GenerateOptions> generate;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches none of its branches and ends in the
        // "unknown or incomplete" message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--print-pictures") {
            printPictures = true;
        } else if (arg == "--log") {
            log = true;
        } else if (arg == "--api-retired-raw") {
            apiRetiredRaw = true;
        } else if (arg == "--api-marked-orign") {
            apiMarkedOrign = true;
        } else if (arg == "--tag-ignores-month") {
            tagIgnoresMonth = true;
        } else if (arg == "--call-failure" && hasValue) {
            if (!ReadCallFailure(argv[++i], callFailures))
                return Fail("--call-failure wants CALL=MODE, e.g. tag=busy");
        } else if (arg == "--tag-cap" && hasValue) {
            if (!ReadNumber(argv[++i], 0, 1000000000, tagCap))
                return Fail("--tag-cap wants a number of posts (0: no cap)");
        } else if (arg == "--port" && hasValue) {
            if (!ReadNumber(argv[++i], 0, 65535, port))
                return Fail("--port wants a number from 0 to 65535");
        } else if (arg == "--delay-ms" && hasValue) {
            if (!ReadNumber(argv[++i], 0, 600000, delayMs))
                return Fail("--delay-ms wants a number of milliseconds");
        } else if (arg == "--rate" && hasValue) {
            if (!ReadNumber(argv[++i], 0, 1000000000, rateKBps))
                return Fail("--rate wants a number of KB per second (0: no limit)");
        } else if (arg == "--page-interval-ms" && hasValue) {
            if (!ReadNumber(argv[++i], 0, 3600000, pageIntervalMs))
                return Fail("--page-interval-ms wants a number of milliseconds (0: no limit)");
        } else if (arg == "--theme" && hasValue) {
            theme = fakelofter::ThemeNamed(argv[++i]);
            if (!theme)
                return Fail("--theme wants classic, bigimg, mobile or legacy");
        } else if (arg == "--api-failure" && hasValue) {
            apiFailure = fakelofter::ApiFailureNamed(argv[++i]);
            if (!apiFailure)
                return Fail("--api-failure wants none, status500, html or meta");
        } else if (arg == "--picture-ending" && hasValue) {
            pictureEnding = fakelofter::PictureEndingNamed(argv[++i]);
            if (!pictureEnding)
                return Fail("--picture-ending wants whole, trailing, short-length or early-end");
        } else if (arg == "--gzip" && hasValue) {
            gzip = argv[++i];
            if (gzip != "on" && gzip != "off")
                return Fail("--gzip wants on or off");
        } else if (arg == "--generate" && hasValue) {
            // Starts from fresh defaults, so a repeated --generate keeps nothing of the one
            // before.
            generate.emplace();
            if (!ReadGenerate(argv[++i], *generate))
                return Fail("--generate wants POSTS,PICS or POSTS,PICS,SEED");
        } else if (arg.rfind("-", 0) != 0 && file.empty()) {
            // Only one file is taken; a second one, or a name starting with "-", falls through to
            // the error below.
            file = arg;
        } else {
            return Fail("unknown or incomplete option " + arg);
        }
    }
    if (file.empty() && !generate)
        return Fail("give a description file, --generate, or both");

    // The site as the description file and the options make it, at start and at each SIGHUP.
    const auto makeSite = [&](std::string& error) -> std::optional<fakelofter::Site> {
        // Built from nothing each time, so posts removed from the description disappear on a
        // reload too. The generated blog comes out the same again, as its options and seed do not
        // change.
        fakelofter::Site site;
        if (!file.empty()) {
            auto loaded = fakelofter::LoadSite(file, error);
            if (!loaded)
                return std::nullopt;
            site = std::move(*loaded);
        }
        if (generate) {
            fakelofter::Blog blog;
            blog.name = "gen";
            blog.title = "生成的博客";
            blog.id = "900001";
            // Names and ids must stay unique beside the generated blog. The check runs on reloads
            // as well: a blog named gen added to the file later makes that reload fail.
            for (const fakelofter::Blog& other : site.blogs) {
                if (other.name == blog.name || other.id == blog.id) {
                    error = "the description already has a blog named gen or with id 900001";
                    return std::nullopt;
                }
            }
            fakelofter::GeneratePosts(blog, *generate);
            site.blogs.push_back(std::move(blog));
        }
        // From here on the command line overrides the description, on every reload too.
        if (delayMs >= 0)
            site.options.delayMs = static_cast<int>(delayMs);
        if (rateKBps >= 0)
            site.options.rateKBps = static_cast<int>(rateKBps);
        if (!gzip.empty())
            site.options.gzip = gzip == "on";
        if (pageIntervalMs >= 0)
            site.options.postPageIntervalMs = static_cast<int>(pageIntervalMs);
        if (apiFailure)
            site.options.apiFailure = *apiFailure;
        if (pictureEnding)
            site.options.pictureEnding = *pictureEnding;
        // The plain switches can only turn a behaviour on; leaving one out does not turn off what
        // the description sets.
        site.options.apiRetiredRaw = site.options.apiRetiredRaw || apiRetiredRaw;
        site.options.apiMarkedOrign = site.options.apiMarkedOrign || apiMarkedOrign;
        if (tagCap >= 0)
            site.options.tagCap = static_cast<std::size_t>(tagCap);
        site.options.tagIgnoresMonth = site.options.tagIgnoresMonth || tagIgnoresMonth;
        // Only the calls named on the command line are replaced; the description's failures for
        // other calls remain.
        for (const auto& [call, failure] : callFailures)
            site.options.callFailures[call] = failure;
        // Has to come after the generated blog was added, so that the theme reaches it as well.
        if (theme) {
            for (fakelofter::Blog& blog : site.blogs)
                blog.theme = *theme;
        }
        return site;
    };
    std::string error;
    std::optional<fakelofter::Site> site = makeSite(error);
    if (!site)
        return Fail(error);

    // The serving threads inherit this mask, so that only sigwait below sees the signals and
    // the server is stopped through its destructor.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        fakelofter::FakeLofter::Log logLine;
        // Request lines go to stderr, which leaves stdout to the address and the picture list for
        // a program reading it. Without --log the function stays empty.
        if (log)
            logLine = [](const std::string& line) {
                std::fprintf(stderr, "%s\n", line.c_str());
            };
        fakelofter::FakeLofter server(std::move(*site), static_cast<int>(port), logLine);
        // The address comes from the server and not from the port variable, which is still 0 when
        // a free port was asked for.
        std::printf("%s\n", server.baseUrl().c_str());
        if (printPictures) {
            for (const std::string& url : server.pictureUrls(true))
                std::printf("%s\n", url.c_str());
            // The empty line tells a reader where the picture list ends, since the stream stays
            // open while the server runs.
            std::printf("\n");
        }
        // Stdout is usually fully buffered when it is a pipe, and the loop below blocks; without
        // the flush a waiting program would not get the address.
        std::fflush(stdout);
        // SIGHUP reads the description again: posts added meanwhile are served from then on. A
        // description that cannot be read leaves the site as it was.
        for (int signal = 0; sigwait(&signals, &signal) == 0 && signal == SIGHUP;) {
            // SIGINT and SIGTERM end the loop instead of reaching this point, and leaving the try
            // block then destroys the server.
            std::optional<fakelofter::Site> reloaded = makeSite(error);
            if (!reloaded) {
                std::fprintf(stderr, "fake-lofter: %s; the site stays as it was\n", error.c_str());
                continue;
            }
            // Replaces the whole site, options included, while the server object, its port and its
            // request counts carry on.
            server.edit([&reloaded](fakelofter::Site& served) { served = std::move(*reloaded); });
            std::fprintf(stderr, "fake-lofter: description read again\n");
        }
    } catch (const std::exception& e) {
        // Reached for instance when the port cannot be bound. The usage text is left out, as the
        // command line itself was readable.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

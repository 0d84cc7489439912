/*
 * Makes a single request from the command line's address, headers and post data, and passes on
 * what came back. The arguments are read first, then the work folder and cookies are loaded, and
 * only then is the request sent. It returns 1 when the fetch fails.
 */
#include "commands.h"

#include "cliworkfolder.h"
#include "net/bodydecoding.h"
#include "net/cookiejar.h"
#include "net/fetchurl.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr uint32_t FETCH_TIMEOUT_MS = 20000;

struct FetchArgs {
    QString url;
    QByteArray post;
    // Kept apart from the data so that --post "" still sends a POST, with an empty body.
    bool hasPost = false;
    QStringList headerLines;
    bool text = false;
    QString out;
};

// False on a malformed command line.
bool ParseArgs(const QStringList& args, FetchArgs& parsed) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option missing its value matches no branch, nor can it be the address as it starts
        // with "--", so the line is refused. A second address is refused too.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--text")) {
            parsed.text = true;
        } else if (arg == QLatin1String("--post") && hasValue) {
            parsed.post = args[++i].toUtf8();
            parsed.hasPost = true;
        } else if (arg == QLatin1String("--header") && hasValue) {
            parsed.headerLines += args[++i];
        } else if (arg == QLatin1String("--out") && hasValue) {
            parsed.out = QFileInfo(args[++i]).absoluteFilePath();
        } else if (parsed.url.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            parsed.url = arg;
        } else {
            return false;
        }
    }
    return !parsed.url.isEmpty();
}

} // namespace

// One fetch as the program makes it, to see what the program receives. With --out the body
// goes to the file instead of the terminal.
int RunFetchCommand(const QStringList& args, const GlobalOptions& options) {
    FetchArgs parsed;
    if (!ParseArgs(args, parsed)) {
        QTextStream(stderr) << "usage: skylark-cli fetch URL [--post DATA] [--header LINE]... "
                               "[--text] [--out FILE]\n";
        return 2;
    }
    const std::optional<QString> workFolder = OpenWorkFolder(options);
    if (!workFolder || !LoadCookies(*workFolder, options))
        return EXIT_USAGE;

    ST_URLREQUEST request(parsed.url, parsed.out, FETCH_TIMEOUT_MS);
    // The separator stands between the lines only; none follows the last.
    request.headers = parsed.headerLines.join(QStringLiteral("\r\n"));
    if (parsed.hasPost) {
        request.verb = QStringLiteral("POST");
        request.SetPostData(parsed.post);
    }
    CUrlResponse response;
    if (!FetchUrl(request, response, 0)) {
        QTextStream(stderr) << "skylark-cli: fetch failed: " << parsed.url << "\n";
        return 1;
    }
    // With --out and no --text nothing goes to stdout.
    if (parsed.text) {
        QTextStream(stdout) << response.GetText(TEXT_INFLATE | TEXT_AUTO);
    } else if (parsed.out.isEmpty()) {
        // Written by size and not as a string, so zero bytes in a picture do not cut it short.
        std::fwrite(response.body.constData(), 1, size_t(response.body.size()), stdout);
    }
    return 0;
}

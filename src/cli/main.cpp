/*
 * Runs the command line: takes out the global options, picks the verb and hands it the arguments
 * that remain. One table pairs each verb's name with its usage text and its function; both the
 * dispatch in main and the list in PrintUsage read it, so a new row is enough for a verb to be
 * found and shown. The verb's return value becomes the exit code of the process. Help that was
 * asked for goes to stdout and succeeds, while a malformed command line gets the usage on stderr
 * and EXIT_USAGE.
 */
#include "commands.h"

#include "settings/workfolder.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// One row of the dispatch table.
struct Verb {
    // Compared exactly, case included, with the first argument left after the global options.
    const char* name;
    // Starts with the verb itself, because it is printed straight after "usage: skylark-cli " in
    // main and after an indent in PrintUsage. Later lines bring their own indentation, and the
    // last has no line break, since both callers add one.
    const char* usage;
    // Gets the arguments after the verb's name; the global options are no longer among them but in
    // options.
    int (*run)(const QStringList& args, const GlobalOptions& options);
    bool ownHelp = false; // the verb answers --help itself, in more words
};

// PrintUsage shows the verbs in this order. Only download sets ownHelp; for the others main
// answers --help from the usage text without running them.
const Verb verbs[] = {
    {"settings", "settings                 print the settings of soft.dat in the work folder",
     RunSettingsCommand},
    {"fetch",
     "fetch URL [--post DATA] [--header LINE]... [--text] [--out FILE]\n"
     "                           fetch one address as the program does, cookies included",
     RunFetchCommand},
    {"list",
     "list URL | --likes BLOG [FILTERS]\n"
     "                           list the albums (posts) of a blog, a tag, a collection, your\n"
     "                           likes, or the blog of one post (its line ends with \"*\"), one\n"
     "                           line each; --likes BLOG: the posts the blog liked; FILTERS\n"
     "                           (--since, --until, --type, --tag, --exclude-tag, --min-hot,\n"
     "                           --name) keep the albums that pass them, with their numbers",
     RunListCommand},
    {"download",
     "download URL...|--input-file FILE|--likes BLOG --to DIR [--albums LIST] [OPTIONS]\n"
     "                           download the albums of a blog, a tag or a collection as\n"
     "                           \"下载\" does, or one post; several addresses one after the\n"
     "                           other, each into its own folder below DIR;\n"
     "                           skylark-cli download --help lists the options",
     RunDownloadCommand, true},
    {"subscribe",
     "subscribe URL [--likes] [--to DIR] [FILTERS]\n"
     "                           follow a blog, a tag, a collection or likes: its albums go\n"
     "                           into DIR (default: the current folder) at each update, those\n"
     "                           that pass the filters when given",
     RunSubscribeCommand},
    {"subscriptions",
     "subscriptions            the subscriptions, one line each: number, kind, name, last\n"
     "                           update, its new posts, its outcome, address",
     RunSubscriptionsCommand},
    {"unsubscribe", "unsubscribe N|NAME       stop following a subscription",
     RunUnsubscribeCommand},
    {"update",
     "update [N|NAME...] [--threads N]\n"
     "                           download what is new in the subscriptions (all when none is\n"
     "                           named): each is listed only up to the newest post its last\n"
     "                           update saw, then the new posts of all download together in\n"
     "                           one pool of N threads (default: the program's setting);\n"
     "                           exit codes as download's",
     RunUpdateCommand},
};

// Where the work folder is when --work-folder does not say.
const char* WorkFolderPlace() {
    // PrintUsage shows this twice, under --work-folder and above the list of files, so both places
    // agree. The case of XDG_CONFIG_HOME is told in the environment part of the usage.
    return UsesUserConfigFolder() ? "~/.config/skylark/" : "the current folder";
}

// Prints the whole help to the given stream and returns the matching exit code, so that main can
// return the call's result directly.
int PrintUsage(FILE* to) {
    QTextStream out(to);
    out << "Skylark (云雀LOFTER收藏家), command-line front-end\n\n"
        << "usage: skylark-cli VERB [ARGS]\n"
        << "       skylark-cli --help | --version\n\nverbs:\n";
    for (const Verb& verb : verbs)
        out << "  " << verb.usage << "\n";
    out << "\noptions of every verb, before or after it:\n"
        << "  --cookies FILE           add the cookies of a Netscape cookie file (as browsers'\n"
        << "                           export add-ons write it) for this run; FILE and\n"
        << "                           cookies.txt are not changed\n"
        << "  --page-interval SECONDS  least time between two post pages (default: the\n"
        << "                           program's setting, 3); 0 turns the pacing off\n"
        << "  --api-interval SECONDS   least time between two calls of the phone-app\n"
        << "                           interface (default: the program's setting, 0)\n"
        << "  --source auto|web|app    where the blog is listed: the phone-app interface,\n"
        << "                           falling back to the web archive (auto, the default),\n"
        << "                           the web archive alone, the interface alone\n"
        << "  --limit-rate KBPS        the most KB a second a download takes, all its pictures\n"
        << "                           together (default: the program's setting, none);\n"
        << "                           0 is no limit\n"
        << "  --no-read-pause          read pictures as fast as they come, without the pause\n"
        << "                           of 10 ms after each read that keeps one picture near\n"
        << "                           10 MB/s\n"
        << "  --save-text              write each downloaded post's title, author, time,\n"
        << "                           address, tags and text into \"帖子.txt\" in its album\n"
        << "  --save-replies DIR       keep every request's address and status and the reply's\n"
        << "                           headers and body in DIR, a file each, for a bug report;\n"
        << "                           cookies and sign-in values are written as ***, pictures'\n"
        << "                           bodies left out\n"
        << "  --work-folder DIR        keep the program's files (below) in DIR, created when\n"
        << "                           missing, instead of " << WorkFolderPlace() << "\n"
        << "\naddresses (URL):\n"
        << "  https://NAME.lofter.com/                        a blog\n"
        << "  https://NAME.lofter.com/post/BLOG_POST          one post (hexadecimal ids)\n"
        << "  https://www.lofter.com/tag/TAG[/ORDER]          a tag; ORDER new (the default),\n"
        << "                                                  date, week, month or total\n"
        << "  https://www.lofter.com/front/blog/collection/share?collectionId=ID\n"
        << "  https://www.lofter.com/collection/NAME/?op=collectionDetail&collectionId=ID\n"
        << "                                                  a collection\n"
        << "  https://www.lofter.com/like                     the posts you liked (signed in)\n"
        << "\nexit codes:\n"
        << "  0  done: every album read, every picture saved (or listed)\n"
        << "  1  nothing found, or albums or pictures failed\n"
        << "  2  a malformed command line, or a cookie file that cannot be read\n"
        << "  3  the blog needs a signed-in visitor (sign in, or pass --cookies)\n"
        << "\nfiles, in the work folder (" << WorkFolderPlace() << "):\n"
        << "  soft.dat                 the settings, shared with the desktop app\n"
        << "  skylark.ini              the settings soft.dat has no room for\n"
        << "  cookies.txt              the cookies of the signed-in sites (Netscape format)\n"
        << "  subscriptions.json       the subscriptions and how far their updates came\n"
        << "  下载器扩展设置.ini       extension settings, written by hand, only read\n"
        << "  webprofile/, tmp/        the desktop app's login browser and thumbnails\n"
        << "  pictures go where download --to says\n"
        << "\nenvironment:\n"
        << "  SKYLARK_LOFTER_API       the address of LOFTER's phone-app interface (such as\n"
        << "                           fake-lofter's), instead of the setting's\n"
        << "  SKYLARK_TRACE            1: write trace lines to stderr\n"
        << "  http_proxy, https_proxy, no_proxy\n"
        << "                           the proxy, as curl takes it\n";
    // The variable matters just where the work folder is in the user's configuration folder, so
    // the line is left out elsewhere.
    if (UsesUserConfigFolder())
        out << "  XDG_CONFIG_HOME          the work folder is $XDG_CONFIG_HOME/skylark/ when set\n";
    // The stream tells the two cases apart: stdout means that help was asked for, stderr that the
    // command line was malformed. A caller has to pick the stream with the exit code in mind.
    return to == stdout ? EXIT_DONE : EXIT_USAGE;
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to exist before arguments() is called, and lives until main returns, so the verbs run
    // with an application object in place.
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own name.
    QStringList args = app.arguments().mid(1);
    GlobalOptions options;
    QString error;
    // Comes before the verb is looked up, because the options may stand in front of it: "--source
    // web list URL" has to shrink to "list URL" for "list" to be the first argument.
    if (!TakeGlobalOptions(args, options, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << "\n\n";
        return PrintUsage(stderr);
    }
    // A command line of global options alone is empty by now and ends here too.
    if (args.isEmpty())
        return PrintUsage(stderr);
    // takeFirst also removes the verb from args, so the verb's function sees its own arguments
    // alone.
    const QString verbName = args.takeFirst();
    // These count here in the verb's place alone; "list --help" is answered further down, from the
    // verb's row.
    if (verbName == "--help" || verbName == "-h" || verbName == "help")
        return PrintUsage(stdout);
    if (verbName == "--version") {
        // The compiler joins the three neighbouring literals, so SKYLARK_VERSION has to be a macro
        // that expands to a string literal.
        QTextStream(stdout) << "skylark-cli " SKYLARK_VERSION "\n";
        return EXIT_DONE;
    }
    // Searches all the arguments without regard to their role, so "list --name --help" prints the
    // usage of list instead of filtering by that word.
    const bool helpAsked =
        args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
    for (const Verb& verb : verbs) {
        if (verbName != QLatin1String(verb.name))
            continue;
        // A verb with ownHelp is run with --help still among its arguments and has to look for it
        // itself.
        if (helpAsked && !verb.ownHelp) {
            QTextStream(stdout) << "usage: skylark-cli " << verb.usage << "\n";
            return EXIT_DONE;
        }
        return verb.run(args, options);
    }
    // Reached when no row matched, with or without --help: "foo --help" ends here and returns
    // EXIT_USAGE.
    QTextStream(stderr) << "skylark-cli: unknown verb \"" << verbName << "\"\n\n";
    return PrintUsage(stderr);
}

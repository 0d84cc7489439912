#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

struct Verb {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
};

const Verb verbs[] = {
    {"settings", "settings                 print the settings of soft.dat in this folder",
     RunSettingsCommand},
    {"fetch",
     "fetch URL [--post DATA] [--header LINE]... [--text] [--out FILE]\n"
     "                           fetch one address as the program does, cookies included",
     RunFetchCommand},
    {"list", "list URL                 list the albums (posts) of a blog, one line each",
     RunListCommand},
    {"download",
     "download URL --to DIR [--albums LIST] [OPTIONS]\n"
     "                           download the albums of a blog as \"下载\" does;\n"
     "                           skylark-cli download --help lists the options",
     RunDownloadCommand},
};

int PrintUsage(FILE* to) {
    QTextStream out(to);
    out << "Skylark (云雀LOFTER收藏家), command-line front-end\n\n"
        << "usage: skylark-cli VERB [ARGS]\n\nverbs:\n";
    for (const Verb& verb : verbs)
        out << "  " << verb.usage << "\n";
    return to == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return PrintUsage(stderr);
    const QString verbName = args.takeFirst();
    if (verbName == "--help" || verbName == "-h" || verbName == "help")
        return PrintUsage(stdout);
    for (const Verb& verb : verbs) {
        if (verbName == QLatin1String(verb.name))
            return verb.run(args);
    }
    QTextStream(stderr) << "skylark-cli: unknown verb \"" << verbName << "\"\n\n";
    return PrintUsage(stderr);
}

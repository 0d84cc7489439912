#include "clisession.h"
#include "commands.h"

#include "download/downjob.h"
#include "download/poolcontrol.h"
#include "model/controlids.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <numeric>
#include <set>
#include <unistd.h>

namespace {

const char* const usage =
    "usage: skylark-cli download URL --to DIR [--albums LIST] [--threads N] [--timeout S]\n"
    "           [--min-kb N] [--max-kb N] [--name-base desc|seq|url] [--prefix T] [--suffix T]\n"
    "           [--replace FROM --with TO] [--album-prefix T] [--album-suffix T]\n"
    "           [--no-album-folder] [--list-only] [--orig-names] [--fix-format] [--fix-order]\n"
    "           [--skip-downloaded] [--original|--no-original]\n"
    "LIST holds grid numbers as the list verb prints them, e.g. 1-3,7 (all albums when absent).\n"
    "The options change the settings of this run only; soft.dat keeps its own.\n";

// The settings dialog takes at most this many characters per text.
constexpr qsizetype TEXT_LIMIT = 38;

using Override = std::function<void(ST_DOWNPARAM&, ST_SAVEPARAM&)>;

struct OptionFlag {
    const char* name;
    uint16_t set;
    uint16_t clear;
};

const OptionFlag optionFlags[] = {
    {"--list-only", OPT_THUNDERONLY, 0},          {"--orig-names", OPT_ORIGNAMEFILE, 0},
    {"--fix-format", OPT_FIXFORMAT, 0},           {"--fix-order", OPT_FIXORDER, 0},
    {"--skip-downloaded", OPT_SKIPDOWNLOADED, 0}, {"--original", OPT_ORIGINALPIC, 0},
    {"--no-original", 0, OPT_ORIGINALPIC},
};

struct NumberOption {
    const char* name;
    uint16_t ST_DOWNPARAM::*field;
    int min;
    int max;
};

// The ranges the download settings dialog accepts.
const NumberOption numberOptions[] = {
    {"--threads", &ST_DOWNPARAM::threadCount, 1, 15},
    {"--timeout", &ST_DOWNPARAM::timeoutSec, 10, 65535},
    {"--min-kb", &ST_DOWNPARAM::minSizeK, 0, 65535},
    {"--max-kb", &ST_DOWNPARAM::maxSizeK, 0, 65535},
};

struct TextOption {
    const char* name;
    char16_t (ST_SAVEPARAM::*field)[SAVE_TEXT_UNITS];
};

const TextOption textOptions[] = {
    {"--prefix", &ST_SAVEPARAM::filePrefix},        {"--suffix", &ST_SAVEPARAM::fileSuffix},
    {"--replace", &ST_SAVEPARAM::replaceFrom},      {"--with", &ST_SAVEPARAM::replaceTo},
    {"--album-prefix", &ST_SAVEPARAM::albumPrefix}, {"--album-suffix", &ST_SAVEPARAM::albumSuffix},
};

const std::pair<const char*, uint8_t> nameBases[] = {{"desc", 0}, {"seq", 1}, {"url", 2}};

struct DownloadArgs {
    QString url;
    QString dir;
    QString albums;
    std::vector<Override> overrides;
};

class ArgsError {
  public:
    explicit ArgsError(QString text)
        : text(std::move(text)) {}
    QString text;
};

// Reads one option that takes a value; false when arg is not one of them.
bool ReadValueOption(const QString& arg, const QString& value, DownloadArgs& parsed,
                     bool& sawReplace, bool& sawWith) {
    if (arg == QLatin1String("--to")) {
        parsed.dir = value;
        return true;
    }
    if (arg == QLatin1String("--albums")) {
        parsed.albums = value;
        return true;
    }
    if (arg == QLatin1String("--name-base")) {
        for (const auto& [word, base] : nameBases) {
            if (value == QLatin1String(word)) {
                parsed.overrides.push_back(
                    [base = base](ST_DOWNPARAM&, ST_SAVEPARAM& save) { save.nameBase = base; });
                return true;
            }
        }
        throw ArgsError(QStringLiteral("--name-base wants desc, seq or url"));
    }
    for (const NumberOption& option : numberOptions) {
        if (arg != QLatin1String(option.name))
            continue;
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok || number < option.min || number > option.max)
            throw ArgsError(QStringLiteral("%1 wants a number from %2 to %3")
                                .arg(arg)
                                .arg(option.min)
                                .arg(option.max));
        parsed.overrides.push_back(
            [field = option.field, number](ST_DOWNPARAM& down, ST_SAVEPARAM&) {
                down.*field = uint16_t(number);
            });
        return true;
    }
    for (const TextOption& option : textOptions) {
        if (arg != QLatin1String(option.name))
            continue;
        if (value.size() > TEXT_LIMIT)
            throw ArgsError(
                QStringLiteral("%1 takes at most %2 characters").arg(arg).arg(TEXT_LIMIT));
        sawReplace |= arg == QLatin1String("--replace");
        sawWith |= arg == QLatin1String("--with");
        parsed.overrides.push_back(
            [field = option.field, value](ST_DOWNPARAM&, ST_SAVEPARAM& save) {
                SetFieldText(save.*field, value);
            });
        return true;
    }
    return false;
}

bool ReadFlag(const QString& arg, DownloadArgs& parsed) {
    if (arg == QLatin1String("--no-album-folder")) {
        parsed.overrides.push_back(
            [](ST_DOWNPARAM&, ST_SAVEPARAM& save) { save.albumFolderMode = 1; });
        return true;
    }
    for (const OptionFlag& flag : optionFlags) {
        if (arg == QLatin1String(flag.name)) {
            parsed.overrides.push_back([flag](ST_DOWNPARAM&, ST_SAVEPARAM& save) {
                save.options = uint16_t((save.options | flag.set) & ~flag.clear);
            });
            return true;
        }
    }
    return false;
}

DownloadArgs ParseArgs(const QStringList& args) {
    DownloadArgs parsed;
    bool sawReplace = false;
    bool sawWith = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (ReadFlag(arg, parsed))
            continue;
        if (i + 1 < args.size() && ReadValueOption(arg, args[i + 1], parsed, sawReplace, sawWith)) {
            ++i;
            continue;
        }
        if (!parsed.url.isEmpty() || arg.startsWith(QLatin1String("--")))
            throw ArgsError(QStringLiteral("unknown or incomplete option %1").arg(arg));
        parsed.url = arg;
    }
    if (parsed.url.isEmpty() || parsed.dir.isEmpty())
        throw ArgsError(QStringLiteral("a blog address and --to DIR are needed"));
    if (sawReplace != sawWith)
        throw ArgsError(QStringLiteral("--replace and --with go together"));
    return parsed;
}

// Grid numbers "1-3,7" as first and last number of each range; only the form is checked.
std::vector<std::pair<int, int>> ParseAlbumRanges(const QString& list) {
    static const QRegularExpression item(QStringLiteral("^([0-9]{1,9})(?:-([0-9]{1,9}))?$"));
    std::vector<std::pair<int, int>> ranges;
    for (const QString& piece : list.split(u',')) {
        const QRegularExpressionMatch match = item.match(piece.trimmed());
        const int first = match.captured(1).toInt();
        const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
        if (!match.hasMatch() || first < 1 || last < first)
            throw ArgsError(
                QStringLiteral("--albums: \"%1\" is no grid number or range like 1-3").arg(piece));
        ranges.emplace_back(first, last);
    }
    return ranges;
}

// The album indexes of the ranges, in grid order and each once.
std::vector<int> AlbumIndexes(const std::vector<std::pair<int, int>>& ranges, int albumCount) {
    std::set<int> indexes;
    for (const auto& [first, last] : ranges) {
        if (last > albumCount)
            throw ArgsError(QStringLiteral("--albums: the blog has %1 albums, %2 goes beyond")
                                .arg(albumCount)
                                .arg(last));
        for (int number = first; number <= last; ++number)
            indexes.insert(number - 1);
    }
    return {indexes.begin(), indexes.end()};
}

std::vector<int> AllAlbums(int albumCount) {
    std::vector<int> albums(static_cast<size_t>(albumCount));
    std::iota(albums.begin(), albums.end(), 0);
    return albums;
}

// On a terminal the status labels become one progress line that is redrawn in place; elsewhere
// they are printed line by line.
class DownloadWindow : public CliWindow {
  public:
    void messageBox(const QString& text) override {
        endLine();
        CliWindow::messageBox(text);
    }

    // Ends the progress line, when one is drawn.
    void endLine() {
        std::lock_guard lock(lineMutex_);
        if (drawn_)
            std::fputs("\n", stderr);
        drawn_ = false;
    }

  protected:
    void reportStatus(int id, const QString& text) override {
        if (!terminal_) {
            CliWindow::reportStatus(id, text);
            return;
        }
        std::lock_guard lock(lineMutex_);
        (id == IDC_STATE1 ? albumText_ : pictureText_) = text;
        if (id == IDC_STATE1)
            pictureText_.clear();
        draw();
    }

  private:
    // How far the run is: the albums done plus the share of the current album's pictures.
    double done() const {
        static const QRegularExpression albumPattern(QStringLiteral("第(\\d+)/(\\d+)个图集"));
        static const QRegularExpression picturePattern(QStringLiteral("已下载(\\d+)/(\\d+)"));
        const QRegularExpressionMatch album = albumPattern.match(albumText_);
        const double albums = album.captured(2).toDouble();
        if (!album.hasMatch() || albums <= 0)
            return 1;
        double current = album.captured(1).toDouble() - 1;
        const QRegularExpressionMatch picture = picturePattern.match(pictureText_);
        if (picture.hasMatch() && picture.captured(2).toDouble() > 0)
            current += picture.captured(1).toDouble() / picture.captured(2).toDouble();
        return current / albums;
    }

    void draw() {
        constexpr int width = 30;
        const int filled = std::clamp(int(done() * width + 0.5), 0, width);
        QTextStream(stderr) << "\r[" << QString(filled, u'#') << QString(width - filled, u'-')
                            << "] " << albumText_ << ' ' << pictureText_ << "\x1b[K" << Qt::flush;
        drawn_ = true;
    }

    const bool terminal_ = isatty(STDERR_FILENO) != 0;
    std::mutex lineMutex_;
    QString albumText_;
    QString pictureText_;
    bool drawn_ = false;
};

} // namespace

// Lists the blog as "获取相册" does, then downloads the chosen albums as "下载" does, into DIR.
int RunDownloadCommand(const QStringList& args) {
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << usage;
        return 0;
    }
    DownloadArgs parsed;
    std::vector<std::pair<int, int>> ranges;
    try {
        parsed = ParseArgs(args);
        if (!parsed.albums.isEmpty())
            ranges = ParseAlbumRanges(parsed.albums);
    } catch (const ArgsError& error) {
        QTextStream(stderr) << "skylark-cli: " << error.text << "\n\n" << usage;
        return 2;
    }

    CliSession session;
    if (!session.listBlog(parsed.url)) {
        QTextStream(stderr) << "skylark-cli: no album found at " << parsed.url << '\n';
        return 1;
    }
    AppState& state = session.state;
    const int albumCount = state.albumList.count();
    std::vector<int> albums;
    try {
        albums = ranges.empty() ? AllAlbums(albumCount) : AlbumIndexes(ranges, albumCount);
    } catch (const ArgsError& error) {
        QTextStream(stderr) << "skylark-cli: " << error.text << '\n';
        return 2;
    }

    // After the listing, which saves the settings: these stay with this run.
    for (const Override& apply : parsed.overrides)
        apply(state.softData.downParams[SITE_LOFTER], state.softData.saveParams[SITE_LOFTER]);

    DownloadWindow window;
    window.setText(IDC_SAVEPATH, QFileInfo(parsed.dir).absoluteFilePath());
    window.setSelection(std::move(albums));
    PoolControl control;
    if (!PrepareDownload(state, control))
        return 1;
    const DownloadTally tally = DownJobFunc(state, control, window);
    window.endLine();

    if (tally.failed > 0) {
        QTextStream(stderr) << "skylark-cli: " << tally.failed << " of " << tally.pictures
                            << " pictures failed\n";
        return 1;
    }
    return window.messageCount() > 0 ? 1 : 0;
}

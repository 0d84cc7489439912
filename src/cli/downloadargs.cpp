/*
 * Turns the arguments of a download into a DownloadArgs, and later turns album ranges into
 * indexes. Filter options are taken out first, then the reader goes through the rest once and
 * stops at the first fault. Options that change settings are not applied here: each becomes a
 * small function in the overrides list, to be run in order on a copy of the settings. Tables drive
 * the simple flags, numbers and texts, so another option of these kinds needs only a table row.
 */
#include "downloadargs.h"

#include "filterargs.h"
#include "settings/downlimits.h"

#include <QRegularExpression>

#include <set>

namespace {

// The settings dialog takes at most this many characters per text.
constexpr qsizetype TEXT_LIMIT = 38;

// The bits in set are turned on first, then those in clear are turned off, so a bit in both would
// end up off.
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

// The field is a pointer to a member, so one loop serves all rows. A max must not exceed 65535,
// since the checked number is narrowed to uint16_t.
struct NumberOption {
    const char* name;
    uint16_t ST_DOWNPARAM::*field;
    int min;
    int max;
};

// The ranges the download settings dialog accepts.
const NumberOption numberOptions[] = {
    {"--threads", &ST_DOWNPARAM::threadCount, THREADS_MIN, THREADS_MAX},
    {"--timeout", &ST_DOWNPARAM::timeoutSec, TIMEOUT_MIN_SEC, TIMEOUT_MAX_SEC},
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

// Reads the command line; the first fault ends the reading.
class Reader {
  public:
    explicit Reader(DownloadArgs& parsed)
        : parsed_(parsed) {}

    bool read(const QStringList& args) {
        // An argument is tried as a flag, then as an option with a value, then as an address. A
        // value is taken as it stands, even if it starts with "--". An option that needs a value
        // but comes last falls through to the error.
        for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
            const QString& arg = args[i];
            if (readFlag(arg))
                continue;
            if (i + 1 < args.size() && readValue(arg, args[i + 1])) {
                ++i;
            } else if (!arg.startsWith(QLatin1String("--"))) {
                parsed_.urls.append(arg);
            } else {
                error = QStringLiteral("unknown or incomplete option %1").arg(arg);
            }
        }
        // The blog of --likes is in urls as well, so "--likes a b" counts as two addresses and is
        // refused below.
        const bool oneAddress = parsed_.urls.size() == 1 && parsed_.inputFile.isEmpty();
        if (error.isEmpty() &&
            ((parsed_.urls.isEmpty() && parsed_.inputFile.isEmpty()) || parsed_.dir.isEmpty()))
            error = QStringLiteral("an address (or --input-file FILE) and --to DIR are needed");
        if (error.isEmpty() && parsed_.likes && !oneAddress)
            error = QStringLiteral("--likes BLOG takes one blog and no other address");
        if (error.isEmpty() && !parsed_.albumRanges.empty() && !oneAddress)
            error = QStringLiteral("--albums chooses among the albums of one address");
        // Checked only at the end because the two may come in either order, with other options
        // between them.
        if (error.isEmpty() && sawReplace_ != sawWith_)
            error = QStringLiteral("--replace and --with go together");
        return error.isEmpty();
    }

    QString error;

  private:
    bool readFlag(const QString& arg) {
        if (arg == QLatin1String("--one-album-at-a-time")) {
            parsed_.oneAlbumAtATime = true;
            return true;
        }
        if (arg == QLatin1String("--epub")) {
            parsed_.makeBook = true;
            return true;
        }
        if (arg == QLatin1String("--no-album-folder")) {
            addOverride([](ST_DOWNPARAM&, ST_SAVEPARAM& save) { save.albumFolderMode = 1; });
            return true;
        }
        for (const OptionFlag& flag : optionFlags) {
            if (arg == QLatin1String(flag.name)) {
                // The flag is captured by value and the change is made later. Since overrides run
                // in the order given, "--original --no-original" leaves the bit off.
                addOverride([flag](ST_DOWNPARAM&, ST_SAVEPARAM& save) {
                    save.options = uint16_t((save.options | flag.set) & ~flag.clear);
                });
                return true;
            }
        }
        return false;
    }

    // False when arg is no option that takes a value.
    bool readValue(const QString& arg, const QString& value) {
        if (arg == QLatin1String("--to")) {
            parsed_.dir = value;
        } else if (arg == QLatin1String("--likes")) {
            parsed_.urls.append(value);
            parsed_.likes = true;
        } else if (arg == QLatin1String("--input-file")) {
            parsed_.inputFile = value;
        } else if (arg == QLatin1String("--albums")) {
            readAlbums(value);
        } else if (arg == QLatin1String("--name-base")) {
            readNameBase(value);
        } else {
            // Both return true for a known option with a bad value, having set the error. False
            // would make read() replace that message with the one about an unknown option.
            return readNumber(arg, value) || readText(arg, value);
        }
        return true;
    }

    // Grid numbers "1-3,7"; only their form is checked here.
    void readAlbums(const QString& list) {
        // At most nine digits, so the largest number, 999999999, still fits an int.
        static const QRegularExpression item(QStringLiteral("^([0-9]{1,9})(?:-([0-9]{1,9}))?$"));
        for (const QString& piece : list.split(u',')) {
            // Spaces around a piece are allowed, but an empty piece is a fault: "1-3, 7" gives the
            // pairs (1,3) and (7,7), while "1,,3" is refused.
            const QRegularExpressionMatch match = item.match(piece.trimmed());
            const int first = match.captured(1).toInt();
            const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
            // Grid numbers start at 1, so "0" is refused, and so is a backward range such as
            // "3-1". AlbumIndexes relies on first never being above last.
            if (!match.hasMatch() || first < 1 || last < first) {
                error = QStringLiteral("--albums: \"%1\" is no grid number or range like 1-3")
                            .arg(piece);
                return;
            }
            parsed_.albumRanges.emplace_back(first, last);
        }
    }

    void readNameBase(const QString& value) {
        for (const auto& [word, base] : nameBases) {
            if (value == QLatin1String(word)) {
                addOverride(
                    [base = base](ST_DOWNPARAM&, ST_SAVEPARAM& save) { save.nameBase = base; });
                return;
            }
        }
        error = QStringLiteral("--name-base wants desc, seq or url");
    }

    bool readNumber(const QString& arg, const QString& value) {
        for (const NumberOption& option : numberOptions) {
            if (arg != QLatin1String(option.name))
                continue;
            bool ok = false;
            const int number = value.toInt(&ok);
            // Both ends of the range are allowed. Text that is no whole number fails through ok,
            // and so does one too large for an int.
            if (!ok || number < option.min || number > option.max) {
                error = QStringLiteral("%1 wants a number from %2 to %3")
                            .arg(arg)
                            .arg(option.min)
                            .arg(option.max);
                return true;
            }
            addOverride([field = option.field, number](ST_DOWNPARAM& down, ST_SAVEPARAM&) {
                down.*field = uint16_t(number);
            });
            return true;
        }
        return false;
    }

    bool readText(const QString& arg, const QString& value) {
        for (const TextOption& option : textOptions) {
            if (arg != QLatin1String(option.name))
                continue;
            // The size counts UTF-16 units, so a character outside the basic plane, such as most
            // emoji, counts as two.
            if (value.size() > TEXT_LIMIT) {
                error = QStringLiteral("%1 takes at most %2 characters").arg(arg).arg(TEXT_LIMIT);
                return true;
            }
            // Noted apart from the text itself, so that an empty value still counts as given:
            // --with "" satisfies the pairing check.
            sawReplace_ |= arg == QLatin1String("--replace");
            sawWith_ |= arg == QLatin1String("--with");
            addOverride([field = option.field, value](ST_DOWNPARAM&, ST_SAVEPARAM& save) {
                SetFieldText(save.*field, value);
            });
            return true;
        }
        return false;
    }

    void addOverride(DownloadArgs::Override apply) {
        parsed_.overrides.push_back(std::move(apply));
    }

    DownloadArgs& parsed_;
    bool sawReplace_ = false;
    bool sawWith_ = false;
};

} // namespace

bool ParseDownloadArgs(const QStringList& args, DownloadArgs& parsed, QString& error) {
    QStringList rest = args;
    // Works on a copy, since args is const. The reader knows none of the filter options and would
    // report one left in the list as unknown.
    if (!TakeFilterArgs(rest, parsed.filter, error))
        return false;
    Reader reader(parsed);
    const bool read = reader.read(rest);
    error = reader.error;
    return read;
}

bool AlbumIndexes(const std::vector<std::pair<int, int>>& ranges, int albumCount,
                  std::vector<int>& indexes, QString& error) {
    // The set both sorts and drops repeats: "5,1-3,2" gives the indexes 0, 1, 2, 4.
    std::set<int> unique;
    for (const auto& [first, last] : ranges) {
        // Testing last is enough because first is not above it. The test comes before the loop, so
        // a huge range is refused without being expanded, and indexes is left as it was on
        // failure.
        if (last > albumCount) {
            error = QStringLiteral("--albums: the blog has %1 albums, %2 goes beyond")
                        .arg(albumCount)
                        .arg(last);
            return false;
        }
        for (int number = first; number <= last; ++number)
            unique.insert(number - 1);
    }
    indexes.assign(unique.begin(), unique.end());
    return true;
}

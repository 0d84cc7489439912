/*
 * Splits the filter's options from the rest of a command line, turns their values into an
 * AlbumFilter and applies that filter to a list of album indices. TakeFilterArgs walks the
 * arguments and passes each option with its value to ReadOption, which hands it to the reader for
 * that kind of value; a reader either stores into the filter or sets the error text. KeepPassing
 * belongs after the listing, since it first asks whether the listing holds the fields that the
 * filter reads.
 */
#include "filterargs.h"

#include <QTextStream>

const char* const filterUsage =
    "Only the albums that pass every filter given are taken:\n"
    "  --since YYYY-MM-DD --until YYYY-MM-DD   published within these days (China time);\n"
    "                                  either end may stay open\n"
    "  --type photo,text,video,answer  of these post types\n"
    "  --tag T                         carrying at least one of these tags (may repeat)\n"
    "  --exclude-tag T                 carrying none of these tags (may repeat)\n"
    "  --min-hot N                     at least this heat (the post's 热度)\n"
    "  --name WORD                     whose name holds WORD, as 筛选 does\n"
    "Tags match whole, ignoring case and surrounding spaces.\n";

namespace {

// The optional is overwritten before the check, so a repeated --since replaces the earlier date,
// and a malformed value leaves it empty.
bool ReadDate(const QString& option, const QString& text, std::optional<QDate>& date,
              QString& error) {
    date = FilterDate(text);
    if (!date)
        error = QStringLiteral("%1 takes a date as YYYY-MM-DD, not \"%2\"").arg(option, text);
    return date.has_value();
}

bool ReadTypes(const QString& text, QList<int>& types, QString& error) {
    // Empty parts are kept by split, so the middle of "photo,,text" is looked up like a name.
    for (const QString& name : text.split(u',')) {
        const int type = PostTypeNamed(name);
        if (type == 0) {
            error =
                QStringLiteral("--type takes photo, text, video or answer, not \"%1\"").arg(name);
            return false;
        }
        // Each type is stored once. A second --type adds to the types of the first instead of
        // replacing them.
        if (!types.contains(type))
            types.append(type);
    }
    return true;
}

bool ReadHeat(const QString& text, std::optional<int>& heat, QString& error) {
    bool number = false;
    // toInt also reports failure beyond the range of int, so 3000000000 is refused instead of
    // wrapping around.
    const int read = text.toInt(&number);
    if (!number || read < 0) {
        error = QStringLiteral("--min-hot takes a number of 0 or more, not \"%1\"").arg(text);
        return false;
    }
    heat = read;
    return true;
}

bool ReadTag(const QString& option, const QString& text, QStringList& tags, QString& error) {
    // Trimming serves this check alone; the tag is stored with its surrounding spaces.
    if (text.trimmed().isEmpty()) {
        error = QStringLiteral("%1 takes a tag").arg(option);
        return false;
    }
    tags.append(text);
    return true;
}

// Reads one option with its value; false with error empty when the option is none of the
// filter's.
bool ReadOption(const QString& option, const QString& value, AlbumFilter& filter, QString& error) {
    if (option == QLatin1String("--since"))
        return ReadDate(option, value, filter.since, error);
    if (option == QLatin1String("--until"))
        return ReadDate(option, value, filter.until, error);
    if (option == QLatin1String("--type"))
        return ReadTypes(value, filter.types, error);
    if (option == QLatin1String("--tag"))
        return ReadTag(option, value, filter.anyTags, error);
    if (option == QLatin1String("--exclude-tag"))
        return ReadTag(option, value, filter.noTags, error);
    if (option == QLatin1String("--min-hot"))
        return ReadHeat(value, filter.minHeat, error);
    if (option == QLatin1String("--name")) {
        filter.name = value;
        return true;
    }
    return false;
}

bool IsFilterOption(const QString& arg) {
    // Has to name the same options as ReadOption. One listed here but not read there would make
    // TakeFilterArgs fail with an empty error; one read there but missing here would stay among
    // the other arguments.
    static const QStringList options = {"--since",       "--until",   "--type", "--tag",
                                        "--exclude-tag", "--min-hot", "--name"};
    return options.contains(arg);
}

} // namespace

// args is replaced on success alone. After a failure it is as it was, while filter may already
// hold the options read before the malformed one.
bool TakeFilterArgs(QStringList& args, AlbumFilter& filter, QString& error) {
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!IsFilterOption(args[i])) {
            rest.append(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(args[i]);
            return false;
        }
        // The next argument is the value whatever it looks like: in "--tag --name x" the tag is
        // "--name", and x stays in rest.
        if (!ReadOption(args[i], args[i + 1], filter, error))
            return false;
        ++i;
    }
    // Compared after the loop because the two options may come in either order. Equal dates pass
    // and leave a range of one day.
    if (filter.since && filter.until && *filter.until < *filter.since) {
        error = QStringLiteral("--until %1 comes before --since %2")
                    .arg(filter.until->toString(Qt::ISODate), filter.since->toString(Qt::ISODate));
        return false;
    }
    args = rest;
    return true;
}

bool KeepPassing(const AlbumFilter& filter, const ST_ALBUMLIST& listed, std::vector<int>& albums) {
    if (filter.empty())
        return true;
    const QStringList missing = MissingFields(filter, listed);
    if (!missing.isEmpty()) {
        QTextStream(stderr) << "skylark-cli: the listing gives no post's "
                            << missing.join(QStringLiteral("、"))
                            << ", which the filter reads; the phone-app interface gives them"
                               " (--source app)\n";
        return false;
    }
    const FilterMatcher matcher(filter);
    // The entries are indices into listed and keep their order, so numbers made from them still
    // match the full listing after the filter.
    std::erase_if(albums, [&](int album) { return !matcher.passes(listed.at(album)); });
    return true;
}

void PrintNoneLeft() {
    QTextStream(stderr) << "skylark-cli: 没有符合筛选条件的相册\n";
}

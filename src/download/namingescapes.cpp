/*
 * Fills the "?" escapes of a naming pattern with values from the album record and the listing.
 * Both public functions build a table of pairs, all values worked out beforehand, and
 * ReplaceInOrder applies it to the caller's string in place. An empty value simply removes its
 * escape.
 */
#include "download/namingescapes.h"

#include "state/appstate.h"

#include <QDateTime>
#include <QTimeZone>

#include <initializer_list>
#include <utility>

namespace {

using Escape = std::pair<QString, QString>;

// Each pass searches the whole name, values already put in included, so the order of the pairs
// matters: "?1" with an album named "a?2" becomes "a?2", then "a5" for picture 5.
void ReplaceInOrder(QString& name, std::initializer_list<Escape> escapes) {
    for (const auto& [escape, value] : escapes)
        name.replace(escape, value);
}

QString ListNumber(const ST_PERLISTRECORD& album) {
    return QString::number(album.listIndex + 1);
}

QString PaddedListNumber(const ST_PERLISTRECORD& album) {
    // Pads to at least four digits: listIndex 6 gives 0007, while 12344 gives 12345 uncut.
    return QString::asprintf("%04d", album.listIndex + 1);
}

QString PublishDate(const ST_PERLISTRECORD& album) {
    // Without this an unknown time would put a date around 1970 into the name.
    if (album.publishTime <= 0)
        return {};
    // The service's calendar is China's.
    return QDateTime::fromMSecsSinceEpoch(album.publishTime, QTimeZone(8 * 3600))
        .toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

void ReplaceFileEscapes(QString& name, const AppState& state, const ST_PERLISTRECORD& album,
                        int pictureNumber) {
    ReplaceInOrder(
        name, {
                  {QStringLiteral("?1"), album.name},
                  {QStringLiteral("?2"), QString::number(pictureNumber)},
                  {QStringLiteral("?3"), ListNumber(album)},
                  {QStringLiteral("?4"), album.author},
                  {QStringLiteral("?5"), PublishDate(album)},
                  {QStringLiteral("?6"), QString::number(state.listed.albumList.selectedCount)},
                  {QStringLiteral("?7"), QString::number(state.listed.albumList.count())},
                  {QStringLiteral("?8"), state.listed.blogFolder},
                  {QStringLiteral("?9"), PaddedListNumber(album)},
              });
}

void ReplaceFolderEscapes(QString& name, const ST_PERLISTRECORD& album) {
    ReplaceInOrder(name, {
                             {QStringLiteral("?1"), album.name},
                             {QStringLiteral("?3"), ListNumber(album)},
                             {QStringLiteral("?4"), album.author},
                             {QStringLiteral("?5"), PublishDate(album)},
                             {QStringLiteral("?9"), PaddedListNumber(album)},
                         });
}

/*
 * Makes an EPUB book of a run's albums. WriteRunBook fetches the cover, lets RunBook gather the
 * source's facts and one chapter per album in reading order, and writes the result into the
 * folder. Each chapter joins the post's text and tags with the picture files found on disk. A
 * missing cover does not stop the book.
 */
#include "download/runbook.h"

#include "download/pathfit.h"
#include "ebook/book.h"
#include "ebook/epubfile.h"
#include "net/fetchurl.h"
#include "sites/lofterpost.h"
#include "sites/pictureaddress.h"
#include "state/appstate.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>

namespace {

// A file that an earlier run renamed to the format its bytes show has another extension.
QString SavedFile(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QFileInfo named(path);
    // With "a.jpg" gone, "a.png" is found by its shared base name; among several matches the first
    // by name wins.
    const QStringList others = named.dir().entryList(
        {named.completeBaseName() + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    return others.isEmpty() ? QString() : named.dir().filePath(others.first());
}

// The post's title; its date for one whose name stands in for a missing title.
QString ChapterTitle(const ST_PERLISTRECORD& album) {
    const QString permalink = album.pageUrl.section(u'/', -1);
    // A title equal to the last part of the page address counts as missing: for an address ending
    // in "/post/1a2b", the title "1a2b" gives way to the date. Without a publish time either, the
    // chapter has no title.
    if (!album.title.isEmpty() && album.title != permalink)
        return album.title;
    return album.publishTime > 0
               ? QDateTime::fromMSecsSinceEpoch(album.publishTime).toString(u"yyyy-MM-dd")
               : QString();
}

BookChapter ChapterOf(const ST_PERLISTRECORD& album, const QStringList& files) {
    BookChapter chapter;
    chapter.title = ChapterTitle(album);
    chapter.author = album.author.isEmpty() ? album.authorBlog : album.author;
    chapter.publishTime = album.publishTime;
    chapter.address = album.pageUrl;
    if (album.text) {
        chapter.pieces = PostPieces(*album.text);
        chapter.tags = album.text->tags;
    }
    // The listing's own tags replace those of the text when there are any; the two are not merged.
    if (album.tags && !album.tags->isEmpty())
        chapter.tags = *album.tags;
    // A picture not found still adds an empty entry, so the list keeps the length and order of
    // files.
    for (const QString& file : files)
        chapter.pictures.append(SavedFile(file));
    return chapter;
}

// The order a reader reads them in: the author's for a collection, else the oldest first, the
// listing (newest first) telling where the time does not.
std::vector<int> ReadingOrder(const AppState& state, std::vector<int> albums) {
    const ST_ALBUMLIST& list = state.listed.albumList;
    if (state.listed.source.authorsOrder) {
        std::sort(albums.begin(), albums.end());
    } else {
        std::sort(albums.begin(), albums.end(), [&list](int a, int b) {
            // For equal times the higher index goes first, being further down the newest-first
            // listing: of albums 3 and 5, 5 is read first. A time of 0 sorts ahead of dated
            // albums.
            const qint64 timeA = list.at(a).publishTime, timeB = list.at(b).publishTime;
            return timeA != timeB ? timeA < timeB : a > b;
        });
    }
    return albums;
}

// The collection's cover in a temporary file; false when it has none or it cannot be had.
bool FetchCover(const AppState& state, const std::vector<int>& albums, QTemporaryFile& file) {
    const QString address = NormalPictureAddress(state.listed.source.coverUrl, true);
    // Opening gives the temporary file its real name. It is then closed so that the download can
    // write to it by that name, and it is deleted with its QTemporaryFile object.
    if (address.isEmpty() || albums.empty() || !file.open())
        return false;
    file.close();
    ST_URLREQUEST request(address, file.fileName(), 20000);
    request.headers = LofterPictureHeaders(state.listed.albumList.at(albums.front()).pageUrl);
    request.wantsPicture = true;
    request.maxSizeKB = 20 * 1024;
    request.retries = 2;
    CUrlResponse response;
    return FetchUrl(request, response, URLF_BROWSERAGENT);
}

} // namespace

Book RunBook(const AppState& state, const std::vector<int>& albums, const AlbumFiles& files,
             const QString& coverPath) {
    const SourceFacts& source = state.listed.source;
    Book book;
    book.title = source.title;
    book.description = source.description;
    book.subjects = source.tags;
    book.identifier = source.identifier;
    book.modified = QDateTime::currentDateTimeUtc();
    book.coverPath = coverPath;
    // The source's author leads the creators; chapter authors follow in reading order, each once.
    if (!source.author.isEmpty())
        book.creators.append(source.author);
    for (const int album : ReadingOrder(state, albums)) {
        book.chapters.append(ChapterOf(state.listed.albumList.at(album), files.value(album)));
        const QString& author = book.chapters.last().author;
        if (!author.isEmpty() && !book.creators.contains(author))
            book.creators.append(author);
    }
    return book;
}

BookOutcome WriteRunBook(const AppState& state, const std::vector<int>& albums,
                         const AlbumFiles& files, const QString& folder) {
    if (albums.empty())
        return {.problem = QStringLiteral("没有相册，未生成电子书")};
    // Declared here so that the cover file still exists when WriteEpub runs.
    QTemporaryFile cover;
    const bool hasCover = FetchCover(state, albums, cover);
    const Book book = RunBook(state, albums, files, hasCover ? cover.fileName() : QString());
    QString name = state.listed.blogFolder;
    // The blog folder may end with "/", which cannot stay in a file name: "blog/" becomes
    // "blog.epub".
    while (name.endsWith(u'/'))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("LOFTER");
    const QString path = folder + FitNameComponent(name, QStringLiteral(".epub"));
    QString error;
    if (!WriteEpub(book, path, &error))
        return {
            .problem =
                QStringLiteral("电子书未能写入“%1”：%2").arg(QDir::toNativeSeparators(path), error),
            .failed = true};
    return {.path = path};
}

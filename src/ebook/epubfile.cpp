/*
 * Packs a Book into an EPUB zip archive with libzip. WriteEpub first gathers the pictures into a
 * numbered table, then adds the mimetype, the documents made by bookpages and last the picture
 * files to an Archive, whose write() puts the file on disk. The table and the chapter positions
 * give both the hrefs inside the documents and the names of the entries, so the same table has to
 * serve both. A failed step stops the rest, and Archive's destructor then drops the unwritten
 * archive.
 */
#include "ebook/epubfile.h"

#include "ebook/bookpages.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QString ExtensionOf(const QString& mediaType) {
    if (mediaType == u"image/png")
        return QStringLiteral(".png");
    if (mediaType == u"image/gif")
        return QStringLiteral(".gif");
    return QStringLiteral(".jpg");
}

// Every picture file of the chapters a book can show, each once; the cover first when given.
BookImages ImagesOf(const Book& book) {
    BookImages table;
    const auto take = [&table](const QString& path) {
        if (path.isEmpty() || table.byPath.contains(path))
            return;
        const QString type = BookPictureType(path);
        if (type.isEmpty())
            return;
        // The number is taken before the append: the first entry gets images/i1 and index 0. A
        // path that is empty, repeated or of an unsupported type has returned above and uses no
        // number.
        const QString href =
            QStringLiteral("images/i%1").arg(table.images.size() + 1) + ExtensionOf(type);
        table.byPath.insert(path, table.images.size());
        table.images.append({path, href, type});
    };
    take(book.coverPath);
    for (const BookChapter& chapter : book.chapters) {
        for (const QString& picture : chapter.pictures)
            take(picture);
    }
    return table;
}

class Archive {
  public:
    explicit Archive(const QString& path) {
        int code = 0;
        zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!zip_) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            error_ = QString::fromLocal8Bit(zip_error_strerror(&error));
            zip_error_fini(&error);
        }
    }
    ~Archive() {
        if (zip_)
            zip_discard(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool opened() const { return zip_ != nullptr; }
    const QString& error() const { return error_; }

    // Held by the archive until it is written.
    bool addBytes(const QString& name, const QByteArray& bytes, bool stored = false) {
        // At least one byte is asked for, as malloc(0) may return null and look like a failure.
        // The last argument of zip_source_buffer lets libzip free the copy, so it must come from
        // malloc; if no source is made, it is freed here.
        void* copy = std::malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
        if (!copy)
            return fail(QStringLiteral("out of memory"));
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* source = zip_source_buffer(zip_, copy, zip_uint64_t(bytes.size()), 1);
        if (!source) {
            std::free(copy);
            return failed();
        }
        return add(name, source, stored);
    }

    // Read from the file only when the archive is written.
    bool addFile(const QString& name, const QString& path) {
        zip_source_t* source = zip_source_file(zip_, QFile::encodeName(path).constData(), 0, -1);
        return source ? add(name, source, true) : failed();
    }

    bool write() {
        if (zip_close(zip_) == 0) {
            // A successful zip_close has freed the handle; cleared, it is not discarded again by
            // the destructor. After a failure it stays, for the message and the discard.
            zip_ = nullptr;
            return true;
        }
        return failed();
    }

  private:
    bool add(const QString& name, zip_source_t* source, bool stored) {
        // Once added, the source belongs to the archive; a refused one is still ours to free. That
        // is why a later compression failure frees nothing.
        const zip_int64_t index =
            zip_file_add(zip_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return failed();
        }
        // Pictures are compressed already; the type must be stored as it is.
        if (stored && zip_set_file_compression(zip_, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
            return failed();
        return true;
    }

    bool failed() { return fail(QString::fromLocal8Bit(zip_strerror(zip_))); }
    bool fail(const QString& why) {
        error_ = why;
        return false;
    }

    zip_t* zip_ = nullptr;
    QString error_;
};

} // namespace

// Goes by the first bytes, not the file name. A file that cannot be opened or is shorter than its
// signature gives an empty type, and ImagesOf leaves it out.
QString BookPictureType(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (head == QByteArray("\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral("image/png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    return {};
}

bool WriteEpub(const Book& book, const QString& path, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (book.chapters.isEmpty())
        return fail(QStringLiteral("no chapter"));
    const BookImages images = ImagesOf(book);
    // The cover is the table's first entry: coverPath when usable, otherwise the first usable
    // chapter picture. images is not changed afterwards, so the pointer holds.
    const BookImage* cover = images.images.isEmpty() ? nullptr : &images.images.first();

    Archive archive(path);
    if (!archive.opened())
        return fail(archive.error());
    // A reader knows the file by its first entry, which must be stored as it is.
    bool added = archive.addBytes(QStringLiteral("mimetype"),
                                  QByteArrayLiteral("application/epub+zip"), true) &&
                 archive.addBytes(QStringLiteral("META-INF/container.xml"), ContainerDocument()) &&
                 archive.addBytes(QStringLiteral("OEBPS/content.opf"),
                                  PackageDocument(book, images, cover)) &&
                 archive.addBytes(QStringLiteral("OEBPS/nav.xhtml"), NavigationDocument(book)) &&
                 archive.addBytes(QStringLiteral("OEBPS/style.css"), StyleSheet());
    if (added && cover)
        added = archive.addBytes(QStringLiteral("OEBPS/cover.xhtml"), CoverPage(*cover));
    for (qsizetype chapter = 0; added && chapter < book.chapters.size(); ++chapter)
        added = archive.addBytes(QStringLiteral("OEBPS/") + ChapterHref(chapter),
                                 ChapterPage(book.chapters[chapter], chapter, images));
    for (const BookImage& image : images.images) {
        if (!added)
            break;
        added = archive.addFile(QStringLiteral("OEBPS/") + image.href, image.path);
    }
    // The steps above stop at the first failure, so error() tells of that one, and write() is not
    // reached after it.
    if (!added || !archive.write())
        return fail(archive.error());
    return true;
}

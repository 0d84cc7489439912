// Books as e-book readers and epubcheck see them.
#include "ebook/epubfile.h"

#include "picturebytes.h"
#include "support/epubbook.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using fakelofter::PictureFormat;

// Builds books from picture files made on the spot, writes them with WriteEpub and reads the
// archive back two ways: ReadEpub gives the entries to compare, EpubCheckFindings returns an empty
// string for a valid book. MixedBook gathers the difficult input in one book and also fills jpeg,
// png and gif, so these paths are empty until a test has called it. A test then compares the
// archive's images with the files at those paths byte for byte. Books and pictures share one
// temporary folder per test, which goes away with the fixture.
class EpubFileTest : public testing::Test {
  protected:
    // A picture file that decoders accept, as the download saves one.
    QString Picture(const QString& name, PictureFormat format, std::uint64_t size = 3000) {
        // The seed comes from the name, so pictures of different names are told apart by their
        // bytes when a test compares them with the archive's entries.
        const fakelofter::PictureBytes picture(format, size,
                                               fakelofter::SeedOf(name.toStdString()));
        std::string bytes(size_t(size), '\0');
        picture.copy(0, bytes.data(), bytes.size());
        return File(name, QByteArray::fromStdString(bytes));
    }

    QString File(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        // EXPECT, not ASSERT: googletest's ASSERT returns without a value, which a function
        // returning a QString does not allow. The file closes as it goes out of scope, so the
        // bytes are written out before a caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static BookChapter Chapter(const QString& title, QList<PostPiece> pieces,
                               QStringList pictures = {}) {
        BookChapter chapter;
        chapter.title = title;
        chapter.author = QStringLiteral("山&海");
        chapter.publishTime = 1700000000000;
        chapter.tags = {QStringLiteral("原创"), QStringLiteral("<b>")};
        chapter.address = QStringLiteral("https://author.lofter.com/post/1a_2b");
        chapter.pieces = std::move(pieces);
        chapter.pictures = std::move(pictures);
        return chapter;
    }

    Book MixedBook() {
        Book book;
        book.title = QStringLiteral("雨夜 <合集> & ]]>");
        book.creators = {QStringLiteral("山&海"), QStringLiteral("客")};
        // XML 1.0 forbids the control character U+0001 even as a character reference, so escaping
        // cannot help: the writer has to leave it out for the book to be valid. The line break is
        // allowed.
        book.description = QStringLiteral("一个\x01故事\n第二行");
        book.subjects = {QStringLiteral("原创"), QStringLiteral("")};
        book.identifier = QStringLiteral("lofter-collection:42");
        // A fixed time, so that the test can expect its exact text in the package file: 1800000000
        // seconds is 2027-01-15T08:00:00Z.
        book.modified = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
        jpeg = Picture("1.jpg", PictureFormat::Jpeg);
        png = Picture("2.png", PictureFormat::Png);
        gif = Picture("3.gif", PictureFormat::Gif);
        const QString text = File("4.jpg", "not a picture at all");
        // A piece's number is a zero-based index into its own chapter's pictures: 0 places the
        // jpeg in the first chapter, 1 the empty path in the second. An empty path stands for a
        // failed download, while "gone.jpg" names a file that was never made. The last two
        // chapters try a repeated title and a chapter with neither title nor text.
        book.chapters = {
            Chapter(QStringLiteral("第一章 <开始>"),
                    {{QStringLiteral("她说：“a < b & c > d ]]>”")},
                     {QStringLiteral("\u200F\u05D0\u05D1 right to left \x07 bell")},
                     {QStringLiteral("雨"), 0},
                     {QString(QChar(0xD800)) + QStringLiteral("lone half")}},
                    {jpeg}),
            Chapter(QStringLiteral("图"), {{QStringLiteral("图说")}, {QStringLiteral("第二张"), 1}},
                    {png, QString(), gif, text, dir.filePath("gone.jpg")}),
            Chapter(QStringLiteral("图"), {{QStringLiteral("同名的第二章")}}),
            Chapter(QString(), {}),
        };
        return book;
    }

    QTemporaryDir dir;
    QString jpeg, png, gif;
};

// A file that cannot be opened reads as empty bytes instead of failing the test here.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(EpubFileTest, AMixedBookIsValidAndHoldsItsChaptersAndPicturesInOrder) {
    const QString path = dir.filePath("book.epub");
    QString error;
    ASSERT_TRUE(WriteEpub(MixedBook(), path, &error)) << error.toStdString();
    EXPECT_EQ(EpubCheckFindings(path), QString());

    const EpubEntries book = ReadEpub(path);
    // Stops here on an unreadable archive, because first() must not be called on an empty list.
    ASSERT_FALSE(book.names.isEmpty());
    // The EPUB container format wants this entry first and uncompressed, so that a reader can
    // recognise the file from bytes at a fixed place.
    EXPECT_EQ(book.names.first(), "mimetype");
    EXPECT_TRUE(book.firstStored);
    EXPECT_EQ(book.bytes.first(), "application/epub+zip");

    const QString opf = QString::fromUtf8(book.entry("OEBPS/content.opf"));
    EXPECT_TRUE(opf.contains("<dc:title>雨夜 &lt;合集&gt; &amp; ]]&gt;</dc:title>"))
        << opf.toStdString();
    EXPECT_TRUE(opf.contains("<dc:identifier id=\"book-id\">lofter-collection:42</dc:identifier>"));
    EXPECT_LT(opf.indexOf("<dc:creator>山&amp;海</dc:creator>"),
              opf.indexOf("<dc:creator>客</dc:creator>"));
    EXPECT_TRUE(opf.contains("<dc:language>zh-CN</dc:language>"));
    EXPECT_TRUE(opf.contains("<dc:subject>原创</dc:subject>"));
    EXPECT_TRUE(opf.contains("2027-01-15T08:00:00Z"));
    // The first picture is the cover when no other is given.
    EXPECT_TRUE(opf.contains("href=\"images/i1.jpg\" media-type=\"image/jpeg\" "
                             "properties=\"cover-image\""));

    const QString nav = QString::fromUtf8(book.entry("OEBPS/nav.xhtml"));
    // The titles are captured as they stand in the markup, so the expected ones below keep their
    // entities. A raw "<" in a title would end the match early.
    const QRegularExpression link(QStringLiteral("<a href=\"(text/c\\d+\\.xhtml)\">([^<]*)</a>"));
    QStringList order;
    for (const auto& match : link.globalMatch(nav))
        order << match.captured(1) + u' ' + match.captured(2);
    // Two chapters of the same title stay apart because their files are named by position. The
    // untitled fourth one gets its position as its title.
    EXPECT_EQ(order, QStringList({"text/c1.xhtml 第一章 &lt;开始&gt;", "text/c2.xhtml 图",
                                  "text/c3.xhtml 图", "text/c4.xhtml 第4篇"}));

    // The same bytes as the files the download saved; the picture that is none stays out.
    EXPECT_EQ(book.entry("OEBPS/images/i1.jpg"), FileBytes(jpeg));
    // Images are numbered through the whole book, and a picture left out takes no number: the
    // second chapter's png is i2 and its gif i3, though the gif is that chapter's third picture.
    EXPECT_EQ(book.entry("OEBPS/images/i2.png"), FileBytes(png));
    EXPECT_EQ(book.entry("OEBPS/images/i3.gif"), FileBytes(gif));
    EXPECT_EQ(book.names.filter("images/").size(), 3);

    const QString first = QString::fromUtf8(book.entry("OEBPS/text/c1.xhtml"));
    EXPECT_TRUE(first.contains("a &lt; b &amp; c &gt; d ]]&gt;"));
    EXPECT_TRUE(
        first.contains("<img src=\"../images/i1.jpg\" alt=\"雨\"/><figcaption>雨</figcaption>"));
    // The bell character is dropped and the spaces on both sides of it stay, hence two in a row.
    EXPECT_TRUE(first.contains("\u200F\u05D0\u05D1 right to left  bell"));
    // Half of a surrogate pair has no UTF-8 form, so it is dropped and the text after it kept.
    EXPECT_TRUE(first.contains("<p>lone half</p>"));
    EXPECT_TRUE(first.contains("https://author.lofter.com/post/1a_2b"));
    // The text places the second picture; the others follow it, each where it failed a line.
    const QString second = QString::fromUtf8(book.entry("OEBPS/text/c2.xhtml"));
    EXPECT_FALSE(second.contains("（图片1"));
    // The lines count pictures from one, so index 1 is reported as picture 2. It comes before
    // picture 1 because the text places it, and the unplaced ones follow in list order.
    EXPECT_LT(second.indexOf("图说"), second.indexOf("（图片2未能下载）"));
    EXPECT_LT(second.indexOf("（图片2未能下载）"), second.indexOf("../images/i2.png"));
    EXPECT_LT(second.indexOf("../images/i2.png"), second.indexOf("../images/i3.gif"));
    EXPECT_TRUE(second.contains("（图片4不是电子书能显示的图片）"));
    // A path whose file is missing is told like a file that is no picture; the line about a failed
    // download is for the empty path.
    EXPECT_TRUE(second.contains("（图片5不是电子书能显示的图片）"));
}

TEST_F(EpubFileTest, AGivenCoverGoesFirstAndALongTextStaysValid) {
    Book book = MixedBook();
    book.coverPath = Picture("cover.png", PictureFormat::Png);
    // Ten megabytes of text in one post.
    QList<PostPiece> pieces;
    const QString paragraph = QString(1000, QChar(u'字'));
    // 5120 paragraphs of 1000 characters: about 10 MB at two bytes each in memory, and about 15 MB
    // in the book, where UTF-8 takes three bytes for this character.
    for (int i = 0; i < 10 * 1024 / 2; ++i)
        pieces.append({paragraph});
    book.chapters.append(Chapter(QStringLiteral("长"), pieces));
    const QString path = dir.filePath("long.epub");
    ASSERT_TRUE(WriteEpub(book, path));
    EXPECT_EQ(EpubCheckFindings(path), QString());
    const EpubEntries read = ReadEpub(path);
    // The given cover takes number 1, which the first chapter's jpeg has in a book without one.
    EXPECT_EQ(read.entry("OEBPS/images/i1.png"), FileBytes(book.coverPath));
    EXPECT_TRUE(read.entry("OEBPS/cover.xhtml").contains("images/i1.png"));
}

// Nothing half-written is left, and a book already there stays as it was.
TEST_F(EpubFileTest, ABookThatCannotBeWrittenLeavesNothingAndKeepsTheOldOne) {
    const QString path = dir.filePath("book.epub");
    ASSERT_TRUE(WriteEpub(MixedBook(), path));
    const QByteArray old = FileBytes(path);

    QString error;
    // A book without chapters is refused, and the refusal must come without touching the file
    // already at that path.
    EXPECT_FALSE(WriteEpub(Book{}, path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileBytes(path), old);

    // A folder that cannot be written, whoever runs the test: a file stands in its way.
    const QString blocked = File("blocked", "a file, not a folder");
    // Cleared so that the message of the first failure cannot pass for one of the second.
    error.clear();
    EXPECT_FALSE(WriteEpub(MixedBook(), blocked + "/book.epub", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileBytes(blocked), "a file, not a folder");
    // The pattern's trailing star also finds leftovers that add a suffix to the book's name, such
    // as a temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList({"book.epub*"}, QDir::Files), QStringList({"book.epub"}));
}

} // namespace

// "--epub": the book a download makes of its listing, read back as a reader would.
#include "sites/interfacesourcetest.h"
#include "support/epubbook.h"
#include "support/qstringprinter.h"

#include <QRegularExpression>

namespace {

using fakelofter::Hit;
using fakelofter::Picture;
using fakelofter::Post;
using fakelofter::PostType;

Post Chapter(const std::string& title, const std::string& permalink, std::int64_t time) {
    Post post;
    post.title = title;
    post.permalink = permalink;
    post.time = time;
    post.tags = {"短篇"};
    return post;
}

// Text and photo chapters with captions and entities, one picture refused; the collection's
// order is not the posts' times, and its cover is a picture of its second chapter.
fakelofter::Blog NovelBlog() {
    fakelofter::Blog blog;
    blog.name = "novel";
    blog.title = "雨夜小说";
    blog.id = "100003";
    Post rain = Chapter("第一章 <雨>", "186a3_1b0001", 1690000000000);
    rain.type = PostType::Text;
    rain.content = "<p>雨下了一夜 &amp; 没停。</p><p>她说：&lt;再见&gt;</p>";
    rain.pictures = {Picture{}};
    Post sun = Chapter("第二章 晴", "186a3_1b0002", 1680000000000);
    sun.caption = "<p>雨停了。</p>";
    sun.photoCaptions = {{"彩虹", "街角 & 猫"}};
    sun.pictures = {Picture{.size = 30000}, Picture{.ext = "png", .size = 25000}};
    Post end = Chapter("尾声", "186a3_1b0003", 1695000000000);
    end.type = PostType::Text;
    end.content = "<p>完。</p>";
    Post lost = Chapter("番外", "186a3_1b0004", 1696000000000);
    lost.caption = "<p>找不到的那张。</p>";
    lost.pictures = {Picture{}, Picture{.status = 404}};
    blog.posts = {lost, end, rain, sun};
    fakelofter::Collection collection{
        7003, "雨夜合集", "四篇短篇 & 插图", "短篇,原创",
        std::vector<std::string>{"186a3_1b0001", "186a3_1b0002", "186a3_1b0003", "186a3_1b0004"}};
    collection.cover = "186a3_1b0002";
    blog.collections.push_back(collection);
    return blog;
}

class BookRunTest : public InterfaceSourceTest {
  protected:
    QString CollectionAddress(int id = 7003) const {
        return Base() + QStringLiteral("front/blog/collection/share?collectionId=%1").arg(id);
    }

    CliRun Download(const QString& address, QStringList more = {}) const {
        return Cli(QStringList{"download", address, "--to", saves.path(), "--epub",
                               "--page-interval", "0"} +
                   more);
    }

    // The chapters' titles in the book's order, as its navigation lists them.
    static QStringList Contents(const EpubEntries& book) {
        static const QRegularExpression link(QStringLiteral("<a href=\"text/[^\"]+\">([^<]*)</a>"));
        QStringList titles;
        for (const auto& match : link.globalMatch(QString::fromUtf8(book.entry("OEBPS/nav.xhtml"))))
            titles.append(match.captured(1));
        return titles;
    }

    QByteArray Saved(const QString& path) const {
        QFile file(saves.filePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(BookRunTest, ACollectionIsABookInItsAuthorsOrderWithItsPicturesAndCover) {
    fakelofter::Site site;
    site.blogs.push_back(NovelBlog());
    Serve(site);
    const CliRun run = Download(CollectionAddress());
    // The refused picture fails the run; the book is made all the same.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("电子书：雨夜合集.epub")) << run.err.toStdString();
    const QString path = saves.filePath("雨夜合集/雨夜合集.epub");
    EXPECT_EQ(EpubCheckFindings(path), QString());

    const EpubEntries book = ReadEpub(path);
    EXPECT_EQ(Contents(book), QStringList({"第一章 &lt;雨&gt;", "第二章 晴", "尾声", "番外"}));
    const QString opf = QString::fromUtf8(book.entry("OEBPS/content.opf"));
    EXPECT_TRUE(opf.contains("<dc:title>雨夜合集</dc:title>"));
    EXPECT_TRUE(opf.contains("<dc:creator>雨夜小说</dc:creator>"));
    EXPECT_TRUE(opf.contains("<dc:description>四篇短篇 &amp; 插图</dc:description>"));
    EXPECT_TRUE(opf.contains("<dc:subject>短篇</dc:subject><dc:subject>原创</dc:subject>"));
    EXPECT_TRUE(opf.contains(">lofter:collection:7003</dc:identifier>"));

    // The cover is the collection's, the pictures the bytes the download saved.
    const QByteArray sunFirst = Saved("雨夜合集/第二章 晴/图片1.jpg");
    ASSERT_FALSE(sunFirst.isEmpty());
    EXPECT_EQ(book.entry("OEBPS/images/i1.jpg"), sunFirst);
    EXPECT_TRUE(opf.contains("href=\"images/i1.jpg\" media-type=\"image/jpeg\" "
                             "properties=\"cover-image\""));
    EXPECT_EQ(book.entry("OEBPS/images/i2.jpg"), Saved("雨夜合集/第一章 雨/图片1.jpg"));
    EXPECT_EQ(book.entry("OEBPS/images/i4.png"), Saved("雨夜合集/第二章 晴/图片2.jpg"));

    const QString sun = QString::fromUtf8(book.entry("OEBPS/text/c2.xhtml"));
    EXPECT_LT(sun.indexOf("<p>雨停了。</p>"), sun.indexOf("alt=\"彩虹\""));
    EXPECT_TRUE(sun.contains("<figcaption>街角 &amp; 猫</figcaption>"));
    const QString rain = QString::fromUtf8(book.entry("OEBPS/text/c1.xhtml"));
    EXPECT_TRUE(rain.contains("<p>她说：&lt;再见&gt;</p>"));
    EXPECT_TRUE(QString::fromUtf8(book.entry("OEBPS/text/c4.xhtml")).contains("（图片2未能下载）"));
}

// A tag's posts come oldest first; a second run that skips what is on disk still shows it all,
// a picture the first run renamed to its format included.
TEST_F(BookRunTest, ATagIsABookOldestFirstAndAnIncrementalRunKeepsItsPictures) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("sea", "5003", 6, 2, {"海"}));
    site.blogs[0].posts[0].pictures[1].format = fakelofter::PictureFormat::Png;
    Serve(site);
    const QStringList incremental = {"--skip-downloaded", "--fix-format"};
    ASSERT_EQ(Download(Base() + "tag/海", incremental).exitCode, 0);
    const QString path = saves.filePath("海/海.epub");
    EXPECT_EQ(EpubCheckFindings(path), QString());
    const EpubEntries first = ReadEpub(path);
    QStringList oldestFirst;
    for (auto post = site.blogs[0].posts.rbegin(); post != site.blogs[0].posts.rend(); ++post)
        oldestFirst.append(QString::fromStdString(post->title));
    EXPECT_EQ(Contents(first), oldestFirst);
    EXPECT_TRUE(QString::fromUtf8(first.entry("OEBPS/content.opf")).contains(">lofter:tag:海<"));

    const int pictures = server->count(Hit::Picture);
    ASSERT_EQ(Download(Base() + "tag/海", incremental).exitCode, 0);
    EXPECT_EQ(server->count(Hit::Picture), pictures);
    const EpubEntries second = ReadEpub(path);
    EXPECT_EQ(second.names.filter("OEBPS/images/").size(), 12);
    EXPECT_EQ(second.names.filter("OEBPS/images/"), first.names.filter("OEBPS/images/"));
}

// A collection of text alone is a book without a picture fetched; a book that cannot be
// written is told, fails the run and leaves nothing behind.
TEST_F(BookRunTest, TextAloneNeedsNoPictureAndABookThatCannotBeWrittenFailsTheRun) {
    fakelofter::Blog blog = NovelBlog();
    blog.collections.push_back({7004, "纯文字", "", "", std::vector<std::string>{"186a3_1b0003"}});
    fakelofter::Site site;
    site.blogs.push_back(blog);
    Serve(site);
    const CliRun text = Download(CollectionAddress(7004));
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(server->count(Hit::Picture), 0);
    EXPECT_EQ(EpubCheckFindings(saves.filePath("纯文字/纯文字.epub")), QString());

    // A folder stands where the book would go.
    ASSERT_TRUE(QDir().mkpath(saves.filePath("雨夜合集/雨夜合集.epub")));
    const CliRun blocked = Download(CollectionAddress());
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(blocked.err.contains("电子书未能写入")) << blocked.err.toStdString();
    EXPECT_EQ(QDir(saves.filePath("雨夜合集")).entryList({"*.epub*"}),
              QStringList({"雨夜合集.epub"}));

    // No album passes the filter: no book, and no failure.
    const CliRun none = Download(CollectionAddress(), {"--tag", "没有这个"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.err.contains("no album, so no book")) << none.err.toStdString();
}

} // namespace

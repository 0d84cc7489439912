// "保存帖子文字": each downloaded post's facts and text beside its pictures.
#include "interfacesourcetest.h"

namespace {

using PostTextTest = InterfaceSourceTest;

QStringList FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(missing %1)").arg(path)};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

fakelofter::Site PhotoAndTextPosts() {
    fakelofter::Site site;
    fakelofter::Blog blog = Generated("ink", "8001", 2, 2, {"水墨", "#山"});
    blog.title = "墨";
    fakelofter::Post& photo = blog.posts[0];
    photo.title = "山水";
    photo.caption = "<p>雨后&amp;晴</p><p>第二段<br>换行</p>";
    photo.photoCaptions = std::vector<std::string>{"远山", ""};
    fakelofter::Post& text = blog.posts[1];
    text.title = "随笔";
    text.type = fakelofter::PostType::Text;
    text.pictures.clear();
    text.content = "<p>只有<b>文字</b>。</p><p>&lt;完&gt;</p>";
    site.blogs.push_back(blog);
    return site;
}

TEST_F(PostTextTest, EachAlbumGetsItsPostsTextFile) {
    const fakelofter::Site site = PhotoAndTextPosts();
    Serve(site);
    const CliRun run =
        Cli({"download", Base() + "ink/", "--source", "app", "--save-text", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString folder = saves.filePath(QStringLiteral("墨/"));
    const QString photoPage =
        Base() + "ink/post/" + QString::fromStdString(site.blogs[0].posts[0].permalink);
    EXPECT_EQ(FileLines(folder + QStringLiteral("山水/帖子.txt")),
              QStringList({"标题：山水", "作者：墨（ink）", "发布时间：2023-11-15 06:13",
                           "地址：" + photoPage, "标签：水墨，#山", "", "雨后&晴", "", "第二段",
                           "换行", "", "[图片1] 远山", "", "[图片2]", ""}));
    // A text post without pictures gets its folder for the text alone.
    EXPECT_EQ(QDir(folder + QStringLiteral("随笔")).entryList(QDir::Files),
              QStringList({"帖子.txt"}));
    EXPECT_EQ(FileLines(folder + QStringLiteral("随笔/帖子.txt")).mid(5),
              QStringList({"", "只有文字。", "", "<完>", ""}));
}

// A tag's list gives a glimpse of each post; the text comes from the post's own call.
TEST_F(PostTextTest, ATagsAlbumsTakeTheTextFromThePostsOwnCall) {
    Serve(PhotoAndTextPosts());
    const CliRun run =
        Cli({"download", Base() + "tag/" + QUrl::toPercentEncoding(QStringLiteral("水墨")),
             "--save-text", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = FileLines(saves.filePath(QStringLiteral("水墨/山水/帖子.txt")));
    EXPECT_TRUE(lines.contains(QStringLiteral("雨后&晴"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[图片1] 远山"))) << lines.join('|').toStdString();
}

// The archive lists posts without their text; the post page read for the pictures holds it.
TEST_F(PostTextTest, AlbumsListedFromTheArchiveTakeTheTextFromThePostPage) {
    fakelofter::Site site = PhotoAndTextPosts();
    Serve(site);
    const CliRun run =
        Cli({"download", Base() + "ink/", "--source", "web", "--save-text", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString folder = saves.filePath(QStringLiteral("墨/"));
    EXPECT_EQ(FileLines(folder + QStringLiteral("山水/帖子.txt")).mid(4),
              QStringList({"", "[图片1]", "", "[图片2]", "", "雨后&晴", "", "第二段", "换行", ""}));
    EXPECT_EQ(FileLines(folder + QStringLiteral("随笔/帖子.txt")).mid(4),
              QStringList({"", "只有文字。", "", "<完>", ""}));

    // A mobile page gives the post view's caption, picture captions and tags.
    site.blogs[0].theme = fakelofter::Theme::Mobile;
    Serve(site);
    QTemporaryDir mobile;
    const CliRun fromMobile =
        Cli({"download", Base() + "ink/", "--source", "web", "--save-text", "--to", mobile.path()});
    EXPECT_EQ(fromMobile.exitCode, 0) << fromMobile.err.toStdString();
    EXPECT_EQ(FileLines(mobile.filePath(QStringLiteral("墨/山水/帖子.txt"))).mid(4),
              QStringList({"标签：水墨，#山", "", "雨后&晴", "", "第二段", "换行", "",
                           "[图片1] 远山", "", "[图片2]", ""}));
}

// A text that could not be saved is lost to the user: the run says so and is no success.
TEST_F(PostTextTest, ATextFileThatCannotBeWrittenFailsTheRun) {
    Serve(PhotoAndTextPosts());
    ASSERT_TRUE(QDir(saves.path()).mkpath(QStringLiteral("墨/山水/帖子.txt")));
    const CliRun run =
        Cli({"download", Base() + "ink/", "--source", "app", "--save-text", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("无法写入“山水”的帖子文字")))
        << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(saves.filePath(QStringLiteral("墨/随笔/帖子.txt"))));
}

TEST_F(PostTextTest, AlbumsInOneFolderGetOneFileEachAndNothingWithoutTheSetting) {
    Serve(PhotoAndTextPosts());
    const CliRun run = Cli({"download", Base() + "ink/", "--source", "app", "--save-text",
                            "--no-album-folder", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList texts =
        QDir(saves.filePath(QStringLiteral("墨"))).entryList({"*.txt"}, QDir::Files);
    EXPECT_EQ(texts, QStringList({"山水.txt", "随笔.txt"}));

    // The pictures' original names keep "<album>.txt"; the post's text goes beside them.
    QTemporaryDir named;
    const CliRun both = Cli({"download", Base() + "ink/", "--source", "app", "--save-text",
                             "--no-album-folder", "--orig-names", "--to", named.path()});
    EXPECT_EQ(both.exitCode, 0) << both.err.toStdString();
    EXPECT_EQ(QDir(named.filePath(QStringLiteral("墨"))).entryList({"*.txt"}, QDir::Files),
              QStringList({"山水 帖子.txt", "山水.txt", "随笔 帖子.txt"}));

    QTemporaryDir plain;
    const CliRun without =
        Cli({"download", Base() + "ink/", "--source", "app", "--to", plain.path()});
    EXPECT_EQ(without.exitCode, 0) << without.err.toStdString();
    QDirIterator it(plain.path(), {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext());
}

} // namespace

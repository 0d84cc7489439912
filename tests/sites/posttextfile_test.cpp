// "保存帖子文字": each downloaded post's facts and text beside its pictures.
#include "interfacesourcetest.h"

namespace {

using PostTextTest = InterfaceSourceTest;

// A file that cannot be opened gives one line naming its path, so a failed comparison shows what
// was looked for. After mid(4) or mid(5) that list is empty, which still differs from the expected
// lines.
QStringList FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(missing %1)").arg(path)};
    // Splitting keeps empty parts: blank lines between paragraphs count, and a final line break
    // gives one empty string at the end. That is why the expected lists end with "".
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// The blog most tests here share: post 0 has two pictures, a caption and a caption for the first
// picture alone, post 1 has nothing but text. Their markup holds entities, a line break and bold
// text, so the expected lines show the conversion to plain text as well.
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
    // The blog is copied into the site here, so changes made through photo and text have to come
    // before this line.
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
    // Five facts come first, then an empty line, then the text. The second picture's caption is
    // empty, so its line is the bare mark [图片2].
    EXPECT_EQ(FileLines(folder + QStringLiteral("山水/帖子.txt")),
              QStringList({"标题：山水", "作者：墨（ink）", "发布时间：2023-11-15 06:13",
                           "地址：" + photoPage, "标签：水墨，#山", "", "雨后&晴", "", "第二段",
                           "换行", "", "[图片1] 远山", "", "[图片2]", ""}));
    // A text post without pictures gets its folder for the text alone.
    EXPECT_EQ(QDir(folder + QStringLiteral("随笔")).entryList(QDir::Files),
              QStringList({"帖子.txt"}));
    // mid(5) skips the title, author, time, address and tag lines and starts at the empty line
    // before the text.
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
    // Both lines come from the post's own fields: the first from its caption, the second from its
    // picture captions. Finding them shows that the full text arrived, so the rest of the file is
    // not compared.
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
    // The classic page yields no tags here, so the facts take four lines and mid(4) already starts
    // at the empty line. The pictures stand before the text, in the page's order, and without
    // their captions.
    EXPECT_EQ(FileLines(folder + QStringLiteral("山水/帖子.txt")).mid(4),
              QStringList({"", "[图片1]", "", "[图片2]", "", "雨后&晴", "", "第二段", "换行", ""}));
    EXPECT_EQ(FileLines(folder + QStringLiteral("随笔/帖子.txt")).mid(4),
              QStringList({"", "只有文字。", "", "<完>", ""}));

    // A mobile page gives the post view's caption, picture captions and tags.
    site.blogs[0].theme = fakelofter::Theme::Mobile;
    Serve(site);
    // A folder of its own keeps the files of the classic run from satisfying the checks on the
    // mobile one.
    QTemporaryDir mobile;
    const CliRun fromMobile =
        Cli({"download", Base() + "ink/", "--source", "web", "--save-text", "--to", mobile.path()});
    EXPECT_EQ(fromMobile.exitCode, 0) << fromMobile.err.toStdString();
    // Here the fifth line is the tag line again, so the same mid(4) starts one fact earlier than
    // for the classic page. The caption now comes before the pictures.
    EXPECT_EQ(FileLines(mobile.filePath(QStringLiteral("墨/山水/帖子.txt"))).mid(4),
              QStringList({"标签：水墨，#山", "", "雨后&晴", "", "第二段", "换行", "",
                           "[图片1] 远山", "", "[图片2]", ""}));
}

// What a post says reaches its file whole, whichever reply carried it: the interface's JSON, the
// remote call of the likes, the post page of either theme. The title is the post's own, quotes
// and all.
TEST_F(PostTextTest, EveryReplyKeepsTheWholeTextAndTheTitle) {
    // One text post without pictures or tags is served in four ways, and the same expected title
    // and lines are used for all of them.
    fakelofter::Site site;
    fakelofter::Blog blog = Generated("ink", "8002", 1, 0, {});
    blog.title = "墨";
    fakelofter::Post& post = blog.posts[0];
    post.title = "\"樱花\"与'猫' & 狗";
    post.type = fakelofter::PostType::Text;
    post.content =
        "<p id=\"p1\">他说&quot;你好&quot;，A&amp;B&nbsp;C</p>"
        "<p>&middot; na&iuml;ve caf&eacute; it&#39;s &#x4e2d;&bogus; a & b</p>"
        "<p>\"直引号\" 'single'<br />下一行 <a href=\"http://e.com/?a=1&amp;b=2\">链接</a>"
        "<p>未闭合的段落";
    site.blogs.push_back(blog);
    // The like refers to the post as blog name and permalink. The cookie has to equal the one
    // given to CookieFile below, since the likes belong to the signed-in user.
    site.me = fakelofter::Me{.cookie = "LOFTER_SESS=me", .likes = {"ink/" + post.permalink}};
    // Known entities are decoded, named or numbered, while &bogus; and a lone & stay as written. A
    // link leaves its words without the address, <br /> starts a new line, and the unclosed <p>
    // still starts a paragraph of its own.
    const QStringList text = {"他说\"你好\"，A&B C",
                              "",
                              "· naïve café it's 中&bogus; a & b",
                              "",
                              "\"直引号\" 'single'",
                              "下一行 链接",
                              "未闭合的段落",
                              ""};
    const QString title = QStringLiteral("标题：\"樱花\"与'猫' & 狗");
    struct Path {
        const char* name;
        const char* address; // below the stand-in's
        QStringList args;
        fakelofter::Theme theme;
        const char* folder;
    };
    // The first three rows read the same blog address and differ in source or theme. The last
    // reads the likes, whose albums go below a folder named after the list and not after the blog.
    const Path paths[] = {
        {"interface", "ink/", {"--source", "app"}, fakelofter::Theme::Classic, "墨"},
        {"classic page", "ink/", {"--source", "web"}, fakelofter::Theme::Classic, "墨"},
        {"mobile page", "ink/", {"--source", "web"}, fakelofter::Theme::Mobile, "墨"},
        {"my likes", "like", {"--cookies", "COOKIES"}, fakelofter::Theme::Classic, "我的喜欢"},
    };
    for (const Path& path : paths) {
        site.blogs[0].theme = path.theme;
        Serve(site);
        QStringList args = path.args;
        // The cookie file's path is not known when the table is built, so the row carries the word
        // COOKIES. The replacement is case-sensitive and leaves the option --cookies alone.
        args.replaceInStrings("COOKIES", CookieFile("LOFTER_SESS=me"));
        QTemporaryDir to;
        const CliRun run = Cli(QStringList{"download", Base() + path.address} + args +
                               QStringList{"--save-text", "--to", to.path()});
        EXPECT_EQ(run.exitCode, 0) << path.name << run.err.toStdString();
        // Searching below the list's folder keeps the test independent of how the quotes in the
        // title are written in the album's folder name.
        QDirIterator file(to.filePath(QString::fromUtf8(path.folder)), {"帖子.txt"}, QDir::Files,
                          QDirIterator::Subdirectories);
        // next() needs an entry, so a path that wrote no text file ends the test here with its
        // name.
        ASSERT_TRUE(file.hasNext()) << path.name;
        const QStringList lines = FileLines(file.next());
        EXPECT_EQ(lines.first(), title) << path.name;
        // The text starts after the first empty line, wherever that is, so the number of fact
        // lines does not matter.
        EXPECT_EQ(lines.mid(lines.indexOf(QString()) + 1), text) << path.name;
    }
}

// A text that ends inside a tag was not read to its end: the file keeps what came before, and the
// run names the album and is no success.
TEST_F(PostTextTest, ATextThatCannotBeReadWholeFailsTheRun) {
    fakelofter::Site site = PhotoAndTextPosts();
    // The quote of the href never closes, so the markup ends inside the tag. Both 开头 and 半 stand
    // before it and have to reach the file.
    site.blogs[0].posts[1].content = "<p>开头</p><p>半<a href=\"http://e.com/";
    Serve(site);
    const CliRun run =
        Cli({"download", Base() + "ink/", "--source", "app", "--save-text", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 1);
    // The message counts albums from one: the text post is posts[1], so it is album 0002. The
    // closing count of incomplete texts is checked apart from it.
    EXPECT_TRUE(
        QString::fromUtf8(run.err).contains(QStringLiteral("album 0002 随笔: 帖子文字不完整")))
        << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("1篇帖子文字不完整")))
        << run.err.toStdString();
    EXPECT_EQ(FileLines(saves.filePath(QStringLiteral("墨/随笔/帖子.txt"))).mid(5),
              QStringList({"", "开头", "", "半", ""}));
}

// A text that could not be saved is lost to the user: the run says so and is no success.
TEST_F(PostTextTest, ATextFileThatCannotBeWrittenFailsTheRun) {
    Serve(PhotoAndTextPosts());
    // A folder that already bears the text file's name makes writing fail on any platform, without
    // changing permissions.
    ASSERT_TRUE(QDir(saves.path()).mkpath(QStringLiteral("墨/山水/帖子.txt")));
    const CliRun run =
        Cli({"download", Base() + "ink/", "--source", "app", "--save-text", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("无法写入“山水”的帖子文字")))
        << run.err.toStdString();
    // The second album still gets its file, so one failed write does not stop the rest of the run.
    EXPECT_TRUE(QFile::exists(saves.filePath(QStringLiteral("墨/随笔/帖子.txt"))));
}

// Without album folders the files share the blog's folder, so the album's title becomes the file
// name: 山水.txt instead of 山水/帖子.txt.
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
    // With original names on, 山水.txt is taken by the list of picture names and the text moves to
    // "山水 帖子.txt". The text post gets the longer name too, although it has no pictures and so no
    // list to clash with.
    const CliRun both = Cli({"download", Base() + "ink/", "--source", "app", "--save-text",
                             "--no-album-folder", "--orig-names", "--to", named.path()});
    EXPECT_EQ(both.exitCode, 0) << both.err.toStdString();
    EXPECT_EQ(QDir(named.filePath(QStringLiteral("墨"))).entryList({"*.txt"}, QDir::Files),
              QStringList({"山水 帖子.txt", "山水.txt", "随笔 帖子.txt"}));

    QTemporaryDir plain;
    const CliRun without =
        Cli({"download", Base() + "ink/", "--source", "app", "--to", plain.path()});
    EXPECT_EQ(without.exitCode, 0) << without.err.toStdString();
    // The search covers subfolders, because this run uses album folders and a text file would lie
    // inside one.
    QDirIterator it(plain.path(), {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext());
}

} // namespace

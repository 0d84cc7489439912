#include "download/recordfiles.h"
#include "fakelofter.h"
#include "generate.h"
#include "support/qstringprinter.h"
#include "support/runcli.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using fakelofter::Site;
using fakelofter::Theme;

namespace {

// The pictures a download leaves in a folder: each one's path below it with a digest of its
// bytes. The record files name the addresses, which differ by host, and stay out.
QMap<QString, QString> Pictures(const QString& root) {
    QMap<QString, QString> files;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.fileName().endsWith(QLatin1String(RECORD_FILE_NAME)) ||
            !file.open(QIODevice::ReadOnly))
            continue;
        files.insert(
            file.fileName().mid(root.size()),
            QString::fromLatin1(
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()));
    }
    return files;
}

// The same blog downloaded from pages of each theme gives the same files as from the classic
// page: the originals, in page order. Old pages link a picture host that is gone; the program
// fetches the same files from the new one (served below the stand-in's address here).
TEST(PageThemes, EveryThemeGivesTheFilesOfTheClassicPage) {
    fakelofter::Blog blog;
    blog.name = "blog";
    blog.title = "主题";
    blog.id = "700001";
    fakelofter::GeneratePosts(blog, {.posts = 6, .pictures = 3, .minSize = 1000, .maxSize = 9000});
    blog.posts[1].type = fakelofter::PostType::Text;
    blog.posts[2].type = fakelofter::PostType::Answer;
    Site site;
    site.blogs.push_back(blog);
    fakelofter::FakeLofter server(site);

    QMap<QString, QString> classic;
    for (const Theme theme : {Theme::Classic, Theme::BigImg, Theme::Mobile, Theme::Legacy}) {
        SCOPED_TRACE(int(theme));
        server.edit([theme](Site& served) { served.blogs[0].theme = theme; });
        QTemporaryDir work;
        const CliRun run = RunCli({"download", QString::fromStdString(server.blogUrl("blog")),
                                   "--to", "saved", "--page-interval", "0"},
                                  work.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QMap<QString, QString> files = Pictures(work.filePath("saved"));
        if (theme == Theme::Classic) {
            classic = files;
            EXPECT_EQ(classic.size(), 18);
        } else {
            EXPECT_EQ(files, classic);
        }
    }
}

} // namespace

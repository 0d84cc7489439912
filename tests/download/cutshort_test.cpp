#include "fakelofter.h"
#include "support/qstringprinter.h"
#include "support/runcli.h"
#include "support/testblogs.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using fakelofter::FakeLofter;
using fakelofter::PictureEnding;

namespace {

// One post with a picture of each format whose end is checked.
class CutShortTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        fakelofter::Site site;
        site.blogs.push_back(BlogOf({MakePost(
            "四种格式", 1,
            {Pic(20000, "jpg"), Pic(21000, "png"), Pic(22000, "gif"), Pic(23000, "webp")})}));
        server = std::make_unique<FakeLofter>(std::move(site));
    }

    int Download(PictureEnding ending) {
        server->edit([ending](fakelofter::Site& site) { site.options.pictureEnding = ending; });
        const CliRun run = RunCli({"download", QString::fromStdString(server->blogUrl("blog")),
                                   "--to", "saved", "--page-interval", "0", "--original"},
                                  work.path());
        errors = QString::fromUtf8(run.err);
        return run.exitCode;
    }

    QStringList Saved() const {
        QStringList names;
        for (QDirIterator it(work.filePath("saved"), {"*.jpg", "*.png", "*.gif", "*.webp"},
                             QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            names.append(it.nextFileInfo().fileName());
        names.sort();
        return names;
    }

    QString FailedList() const {
        for (QDirIterator it(work.filePath("saved"), {"下载失败的图片.txt"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                return QString::fromUtf8(file.readAll());
        }
        return {};
    }

    QTemporaryDir work;
    std::unique_ptr<FakeLofter> server;
    QString errors;
};

// A reply complete as HTTP goes, with or without a length, that holds half a picture is a
// failed picture: nothing saved, listed among the failures, and fetched again by the next run.
TEST_F(CutShortTest, HalfAPictureIsAFailedPicture) {
    for (const PictureEnding ending : {PictureEnding::ShortLength, PictureEnding::EarlyEnd}) {
        SCOPED_TRACE(int(ending));
        EXPECT_EQ(Download(ending), 1) << errors.toStdString();
        EXPECT_TRUE(Saved().isEmpty()) << Saved().join(' ').toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("4张失败：传输中断"))) << errors.toStdString();
        const QString failed = FailedList();
        for (const char* ext : {".jpg", ".png", ".gif", ".webp"})
            EXPECT_TRUE(failed.contains(QLatin1String(ext))) << failed.toStdString();
    }
    ASSERT_EQ(Download(PictureEnding::Whole), 0) << errors.toStdString();
    EXPECT_EQ(Saved().size(), 4);
}

// Bytes after a picture's end, inside its length, are the picture's own business.
TEST_F(CutShortTest, BytesAfterThePicturesEndStillCount) {
    ASSERT_EQ(Download(PictureEnding::Trailing), 0) << errors.toStdString();
    EXPECT_EQ(Saved().size(), 4);
}

} // namespace

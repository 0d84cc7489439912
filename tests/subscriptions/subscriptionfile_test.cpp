/*
 * Checks that subscriptions survive being written to a JSON file and read back, and what happens
 * when that file is damaged or comes from a newer program. The tests work in a temporary folder,
 * either adding entries through SubscriptionFile or placing raw bytes where it looks for its list.
 * Results are judged by the list read, by the notice and error texts the fixture shares between
 * calls, and by the bytes left on disk. The last test looks entries up in a list held in memory.
 */
#include "subscriptions/subscriptionfile.h"
#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SubscriptionFileTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const char* name = "subscriptions.json") const { return dir.filePath(name); }

    // The local file hides the fixture's SubscriptionFile of the same name, so the bytes go
    // straight to disk. Opening for writing also truncates, which removes whatever an earlier case
    // left.
    void WriteFile(const QByteArray& bytes) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives the same empty array as an empty one, so a test that a
    // file is absent has to ask QFile::exists.
    QByteArray FileBytes(const char* name = "subscriptions.json") const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static Subscription Blog(const QString& address) {
        Subscription subscription;
        QString error;
        // EXPECT is used because ASSERT would return without a value, which only a void function
        // allows.
        EXPECT_TRUE(SubscriptionOf(ReadSource(address), "/saved", subscription, error))
            << error.toStdString();
        return subscription;
    }

    // Appends to the list that edit hands to the callback. The result is edit's own: it is false,
    // with the reason in error, when the file is from a newer program.
    bool Add(const Subscription& subscription) {
        return file.edit(
            [&](QList<Subscription>& list) {
                list.append(subscription);
                return true;
            },
            notice, error);
    }

    QList<Subscription> Read() {
        QList<Subscription> list;
        // A damaged file also has to read successfully: damage is told through notice, not as an
        // error.
        EXPECT_TRUE(file.read(list, notice, error)) << error.toStdString();
        return list;
    }

    // Has to stay above file, whose initialiser already uses the folder's path.
    QTemporaryDir dir;
    SubscriptionFile file{dir.path() + u'/'};
    QString notice, error;
};

TEST_F(SubscriptionFileTest, KeepsEveryFieldAndWhatANewerProgramAddedToAnEntry) {
    Subscription subscription = Blog("https://someone.lofter.com/");
    subscription.updated = QDateTime::fromString("2026-12-01T10:00:00Z", Qt::ISODate);
    // This time does not fit in 32 bits, so a narrowing on the way to the file or back would show.
    subscription.seen = {.newestPermalink = "1a_2b", .newestTime = 1700000000123, .postCount = 4};
    subscription.last = {
        .newPosts = 3, .pictures = 9, .failedPictures = 1, .failure = "图片失败1张"};
    // A key set only in stored plays the part of a field this program does not know.
    subscription.stored.insert("filters", "kept as written");
    ASSERT_TRUE(Add(subscription)) << error.toStdString();
    ASSERT_TRUE(Add(Blog("https://www.lofter.com/tag/夏/total")));

    const QList<Subscription> read = Read();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].address, "https://someone.lofter.com/");
    EXPECT_EQ(read[0].kind, Source::Blog);
    EXPECT_EQ(read[0].name, "someone");
    // The folder was given as "/saved" and is kept with a closing slash.
    EXPECT_EQ(read[0].saveTo, "/saved/");
    EXPECT_EQ(read[0].updated, subscription.updated);
    // Compared in whole seconds, so a fraction of a second that the file does not keep makes no
    // difference.
    EXPECT_EQ(read[0].added.toSecsSinceEpoch(), subscription.added.toSecsSinceEpoch());
    EXPECT_EQ(read[0].seen.newestPermalink, "1a_2b");
    EXPECT_EQ(read[0].seen.newestTime, 1700000000123);
    EXPECT_EQ(read[0].seen.postCount, 4);
    EXPECT_EQ(read[0].last.failure, "图片失败1张");
    EXPECT_EQ(read[0].last.failedPictures, 1);
    EXPECT_EQ(read[0].stored.value("filters").toString(), "kept as written");
    EXPECT_EQ(read[1].kind, Source::Tag);
    EXPECT_EQ(read[1].name, "夏");
    // An update reads a tag from its newest post, whatever order the address names.
    EXPECT_EQ(SourceOf(read[1]).named.order, "new");
    EXPECT_TRUE(notice.isEmpty());
}

// A damaged file is kept beside as .bak for the user, what could be read stays subscribed, and
// the list goes on from there.
TEST_F(SubscriptionFileTest, ADamagedFileIsKeptAsBakAndTheListGoesOn) {
    const QByteArray good =
        R"({"version":1,"subscriptions":[{"address":"https://a.lofter.com/","kind":"blog"}]})";
    const struct {
        const char* what;
        QByteArray bytes;
        int kept;
    } cases[] = {
        {"empty", "", 0},
        {"truncated", good.left(40), 0},
        {"not JSON", "\x89PNG\r\n", 0},
        {"no version", R"({"subscriptions":[]})", 0},
        {"an entry of no known kind",
         R"({"version":1,"subscriptions":[{"address":"https://a.lofter.com/","kind":"blog"},)"
         R"({"address":"x","kind":"nonsense"}]})",
         1},
        {"too large", QByteArray(17 * 1024 * 1024, ' '), 0},
    };
    // The cases share one path, so each also shows that the list and the .bak of the case before
    // are replaced.
    for (const auto& damaged : cases) {
        WriteFile(damaged.bytes);
        notice.clear();
        EXPECT_EQ(Read().size(), damaged.kept) << damaged.what;
        EXPECT_TRUE(notice.contains("subscriptions.json.bak")) << damaged.what;
        EXPECT_EQ(FileBytes("subscriptions.json.bak"), damaged.bytes) << damaged.what;
        // The list is written afresh and reads without a word.
        notice.clear();
        EXPECT_EQ(Read().size(), damaged.kept) << damaged.what;
        EXPECT_TRUE(notice.isEmpty()) << damaged.what;
    }
}

// What a newer program wrote is read but never rewritten by this one, which might drop what
// it does not know.
TEST_F(SubscriptionFileTest, ANewerFileIsReadButNotChanged) {
    const QByteArray newer =
        R"({"version":2,"subscriptions":[{"address":"https://a.lofter.com/","kind":"blog"},)"
        R"({"address":"https://b.lofter.com/","kind":"podcast"}]})";
    WriteFile(newer);
    // The entry of unknown kind is left out, as in a damaged file, but here that must not lead to
    // a backup or a rewrite.
    EXPECT_EQ(Read().size(), 1);
    EXPECT_FALSE(Add(Blog("https://c.lofter.com/")));
    EXPECT_TRUE(error.contains("更新版本")) << error.toStdString();
    EXPECT_EQ(FileBytes(), newer);
    EXPECT_FALSE(QFile::exists(Path("subscriptions.json.bak")));
}

TEST(FindSubscription, TakesANumberFromOneOrANameOrAnAddress) {
    // Numbers count from 1, so "1" finds index 0, while "0" and "3" fall outside the two entries
    // and give -1.
    QList<Subscription> list(2);
    list[0].name = "春日";
    list[0].address = "https://a.lofter.com/";
    list[1].name = "42";
    EXPECT_EQ(FindSubscription(list, "1"), 0);
    EXPECT_EQ(FindSubscription(list, "2"), 1);
    EXPECT_EQ(FindSubscription(list, "3"), -1);
    EXPECT_EQ(FindSubscription(list, "0"), -1);
    EXPECT_EQ(FindSubscription(list, "春日"), 0);
    EXPECT_EQ(FindSubscription(list, "https://a.lofter.com/"), 0);
    EXPECT_EQ(FindSubscription(list, "秋"), -1);
}

} // namespace

/*
 * Feeds reply scripts straight to ReadRemoteCall, without a server, and checks the JSON it builds
 * from them. A reply is judged by four parts: the result handed to the callback, the declared
 * records, the problem met while reading, and the flag for an exception reported by the service. A
 * problem does not rule out a result, so callers have to look at both. The last tests use
 * generated scripts to cover depth, long chains and sheer size.
 */
#include "sites/remotecall.h"

#include "support/qstringprinter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Two items of one blog, declared the way the service writes them: objects first referred to
// before they are declared, a blog object the items share, arrays of strings, escapes.
const char* const kReply = R"(//#DWR-INSERT
//#DWR-REPLY
var s0={};var s1={};var s3=[];s0.post=s1;s0.favTime=new Date(1700000000000);
s1.id=42;s1.title="\u6625\u65E5 \"\u96E8\"\\n";s1.blogInfo=s2;s1.tagList=s3;s1.isTop=false;
s3[0]='\u732B';s3[1]="a;b";
var s2={};s2.blogName="blue";s2.blogNickName=null;
var s4={};var s5={};s4.post=s5;s5.id=43;s5.blogInfo=s2;s5.photoLinks="[{\"raw\":\"x\"}]";
dwr.engine._remoteHandleCallback('1','0',[s0,s4]);
)";

// References are resolved after their targets are known: s1.blogInfo names s2 before s2 is
// declared, and both posts must end up with the blog name "blue".
TEST(RemoteCall, ReadsObjectsReferencesArraysAndTheCallbacksResult) {
    const RemoteCallReply reply = ReadRemoteCall(QString::fromUtf8(kReply));
    EXPECT_EQ(reply.problem, QString());
    EXPECT_FALSE(reply.failed);
    const QJsonArray items = reply.result.toArray();
    ASSERT_EQ(items.size(), 2);
    const QJsonObject first = items[0].toObject();
    // A Date becomes its number of milliseconds. The value does not fit a 32-bit int, so it is
    // read as a double.
    EXPECT_EQ(first.value("favTime").toDouble(), 1700000000000.0);
    const QJsonObject post = first.value("post").toObject();
    EXPECT_EQ(post.value("id").toInt(), 42);
    // The script's doubled backslash stands for one, so the title ends in a backslash and the
    // letter n, not in a line break.
    EXPECT_EQ(post.value("title").toString(), QStringLiteral("春日 \"雨\"\\n"));
    EXPECT_EQ(post.value("tagList").toArray(), QJsonArray({"猫", "a;b"}));
    EXPECT_EQ(post.value("isTop"), QJsonValue(false));
    EXPECT_EQ(post.value("blogInfo").toObject().value("blogName").toString(), "blue");
    // isNull() is false for an absent key, so this also proves that the null field was kept.
    EXPECT_TRUE(post.value("blogInfo").toObject().value("blogNickName").isNull());
    const QJsonObject second = items[1].toObject().value("post").toObject();
    EXPECT_EQ(second.value("blogInfo").toObject().value("blogName").toString(), "blue");
    // JSON inside a string stays a string; decoding it is left to whoever uses the field.
    EXPECT_EQ(second.value("photoLinks").toString(), QStringLiteral("[{\"raw\":\"x\"}]"));
    // s0 to s5 each count once, the array s3 and the shared blog s2 included.
    EXPECT_EQ(reply.declared.size(), 6);
}

// Keys may be bare or quoted, strings may use either quote, and objects may be written in place.
// The result here is an object around the list, not the list itself.
TEST(RemoteCall, InlineLiteralsAndTheOlderCallbackAreRead) {
    const RemoteCallReply reply = ReadRemoteCall(
        QStringLiteral("var s0=new Object();s0.a=[1,{\"b\":'c',d:null}];"
                       "dwr.engine.remote.handleCallback(\"1\",\"0\",{list:[s0],more:true});"));
    EXPECT_EQ(reply.problem, QString());
    const QJsonObject result = reply.result.toObject();
    EXPECT_EQ(result.value("more"), QJsonValue(true));
    const QJsonArray a = result.value("list")[0].toObject().value("a").toArray();
    EXPECT_EQ(a[1].toObject().value("b").toString(), "c");
}

// Some servers write each record into the same name, declared again or not: each is a record.
TEST(RemoteCall, ANameReusedForEachRecordGivesEveryRecord) {
    // Nothing declares s before the first two records; the second shows itself by setting s.id
    // again on a new line. The third follows a new var s, and none of them may overwrite an
    // earlier one.
    const RemoteCallReply reply = ReadRemoteCall(QStringLiteral(
        "s.id=1;s.title=\"a\";\ns.id=2;s.title=\"b\";\nvar s={};s.id=3;\nvar t={};t.id=4;"));
    EXPECT_EQ(reply.problem, QString());
    QList<int> ids;
    for (const QJsonValue& record : reply.declared)
        ids.append(record.toObject().value("id").toInt());
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 4}));
}

// Replies that go wrong: each ends with what was read whole before and says what went wrong,
// never a hang or a crash.
struct BadReply {
    const char* name;
    QString text;
    // Whether the callback's result is there despite the problem.
    bool hasResult;
};

class RemoteCallBad : public testing::TestWithParam<BadReply> {};

TEST_P(RemoteCallBad, EndsWithWhatItReadAndSaysWhy) {
    const RemoteCallReply reply = ReadRemoteCall(GetParam().text);
    EXPECT_FALSE(reply.problem.isEmpty());
    // Undefined means that no result was read; a JSON null would count as one.
    EXPECT_EQ(!reply.result.isUndefined(), GetParam().hasResult);
}

// Nested(2) gives "var s0=[[]];", which is well formed, so depth alone is what makes the row bad.
QString Nested(int depth) {
    return QStringLiteral("var s0=") + QString(depth, u'[') + QString(depth, u']') + u';';
}

// The first two rows reach a callback and so have a result, although a reference in it leads
// nowhere or back to itself. The other scripts contain no callback. TooLarge is one character over
// the limit and holds only spaces, so its size is the only thing to object to.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteCallBad,
    testing::Values(BadReply{"ReferenceThatNeverComes",
                             "var s0={};s0.post=s9;dwr.engine._remoteHandleCallback('1','0',[s0]);",
                             true},
                    BadReply{"Cycle",
                             "var s0={};var s1={};s0.a=s1;s1.b=s0;"
                             "dwr.engine._remoteHandleCallback('1','0',[s0]);",
                             true},
                    BadReply{"IndexFarBeyondTheEnd", "var s0=[];s0[0]=1;s0[999999999]=2;", false},
                    BadReply{"StringCutInAnEscape", "var s0={};s0.a=\"abc\\u12", false},
                    BadReply{"TooLarge", QString(REMOTE_CALL_REPLY_LIMIT + 1, u' '), false},
                    BadReply{"NestedTooDeep", Nested(10000), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteCall, TheServicesExceptionIsAFailure) {
    const RemoteCallReply reply = ReadRemoteCall(QStringLiteral(
        "dwr.engine._remoteHandleException('1','0',{javaClassName:\"java.lang.Throwable\"});"));
    EXPECT_TRUE(reply.failed);
    EXPECT_TRUE(reply.result.isUndefined());
}

TEST(RemoteCall, ALongChainOfReferencesEndsAndManyItemsAreRead) {
    QString chain;
    for (int i = 0; i < 5000; ++i)
        chain += QStringLiteral("var s%1={};s%1.next=s%2;").arg(i).arg(i + 1);
    // The last object, s4999, points to s5000, which is never declared, so a problem has to be
    // reported after the long walk.
    EXPECT_FALSE(ReadRemoteCall(chain).problem.isEmpty());

    // All 100000 items refer to the one blog b. Sharing an object is no cycle, and this many
    // references to it must not count as a problem.
    QString many = QStringLiteral("var b={};b.blogName=\"x\";");
    QString list;
    for (int i = 0; i < 100000; ++i) {
        many += QStringLiteral("var s%1={};s%1.id=%1;s%1.blogInfo=b;").arg(i);
        // The first name goes in without a comma, so the list reads s0,s1,s2 and so on.
        list += (i ? QStringLiteral(",s") : QStringLiteral("s")) + QString::number(i);
    }
    many += QStringLiteral("dwr.engine._remoteHandleCallback('1','0',[") + list + "]);";
    const RemoteCallReply reply = ReadRemoteCall(many);
    EXPECT_EQ(reply.problem, QString());
    EXPECT_EQ(reply.result.toArray().size(), 100000);
}

} // namespace

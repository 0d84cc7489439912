// Likes: a blog's, through the app's interface, and the signed-in user's, through the web's
// remote call whose reply is a script of objects that refer to each other.

#include "fakelofter.h"
#include "support.h"

#include "model/textutils.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>

namespace {

using namespace fakelofter;

// The method a call asks for is not in this address but in the form body, so likes and refused
// methods alike are posted here.
const std::string likesPath = "/v1.1/batchdata.api?product=lofter-android-7.9.10";
const std::string favPath = "/dwr/call/plaincall/PostBean.getFavTrackItem.dwr";
// One string serves in two places: as the Authorization header of a signed-in app call, and as the
// value of the LOFTER-PHONE-LOGIN-AUTH cookie that the sign-in page must set.
const std::string token = "tok-123";
const std::string meCookie = "NTESwebSI=me-session";

// The limit is passed as the whole "&limit=..." piece, not as a number, so that a case can leave
// it out with "" or send something that is no number, such as "&limit=x".
std::string LikesBody(const std::string& blog, std::size_t offset,
                      const std::string& limit = "&limit=20") {
    return "method=favorites&blogdomain=" + blog + ".lofter.com&offset=" + std::to_string(offset) +
           limit + "&supportposttypes=1,2,3,4,5,6&postdigestnew=1&returnData=1";
}

// Count and offset come with their type prefix, as in "number:5", so that a test can send a wrong
// type or a value out of range. The batch id 7 written here is the one the reply's callback must
// carry back.
std::string FavBody(const std::string& count, const std::string& offset,
                    const std::string& lineEnd = "\r\n") {
    std::string body;
    const std::string lines[] = {"callCount=1",
                                 "scriptSessionId=${scriptSessionId}187",
                                 "httpSessionId=",
                                 "c0-scriptName=PostBean",
                                 "c0-methodName=getFavTrackItem",
                                 "c0-id=0",
                                 "c0-param0=" + count,
                                 "c0-param1=" + offset,
                                 "batchId=7"};
    // The last line gets its line end too. A test can therefore append "c0-param2=number:1" to the
    // finished body and have it read as a line of its own.
    for (const std::string& line : lines)
        body += line + lineEnd;
    return body;
}

// The well-formed call: both values get the number type, so FavBody(10, 0) sends number:10 and
// number:0.
std::string FavBody(std::size_t count, std::size_t offset) {
    return FavBody("number:" + std::to_string(count), "number:" + std::to_string(offset));
}

// Two blogs whose posts the others like; "fan" likes 26 of them across both (two of alpha's,
// then one of beta's, and so on), and so does the signed-in user; "shy" keeps its likes to
// itself.
Site LikedSite() {
    Site site;
    Blog alpha = GeneratedBlog("alpha", "1001", 18, 2);
    alpha.title = "阿尔法 \"博客\"";
    // The first three posts of alpha carry the special cases, and the tests find them by their
    // place among the likes: posts[0] is item 0, posts[1] is item 1, and posts[2] is item 3,
    // because item 2 is beta's. Changing the order of the likes moves those places.
    alpha.posts[0].caption = "<p>图说 &amp; 注</p>";
    // A quote, a backslash and a line break in one caption: each needs escaping in the script, and
    // they must come out of the reader unchanged.
    alpha.posts[0].photoCaptions = std::vector<std::string>{"第一张", "引号\"与\\反斜杠\n换行"};
    alpha.posts[0].tags = {"标签一", "tag two"};
    alpha.posts[1].type = PostType::Text;
    alpha.posts[1].content = "<p>一 &amp; 二&nbsp;三</p><p><b>粗</b><br>行</p>";
    alpha.posts[2].extra = Extra{{Picture{}, Picture{}}, "<p>彩蛋</p>", true};
    const Blog beta = GeneratedBlog("beta", "1002", 15, 1);
    Blog fan = GeneratedBlog("fan", "1003", 1, 1);
    // In each group of three, the first two come from alpha and the third from beta. For i = 7, i
    // / 3 is 2 and i % 3 is 1, giving alpha.posts[5]; for i = 8 it is beta.posts[2]. The last, i =
    // 25, is alpha.posts[17], so all 18 of alpha's posts are used and the first 8 of beta's.
    for (std::size_t i = 0; i < 26; ++i) {
        const Post& liked = i % 3 == 2 ? beta.posts[i / 3] : alpha.posts[i / 3 * 2 + i % 3];
        fan.likes.push_back((i % 3 == 2 ? "beta/" : "alpha/") + liked.permalink);
    }
    Blog shy = GeneratedBlog("shy", "1004", 1, 1);
    // It has a like to hide, so the refusal a test sees comes from the setting and not from an
    // empty list.
    shy.likes = {"alpha/" + alpha.posts[0].permalink};
    shy.likesPublic = false;
    site.blogs = {alpha, beta, fan, shy};
    // The index is fan's place in the list above, and fanLikes() relies on it as well. Since the
    // user's likes are the same list, the app's call for fan and the web's call for the user can
    // be compared item by item.
    site.me = Me{meCookie, site.blogs[2].likes};
    site.interfaceToken = token;
    return site;
}

// Serves LikedSite() anew for each test and holds one helper for each of the two interfaces. The
// members at its end are built in the order they are declared: the server needs the site, and the
// client needs the server's address.
class Likes : public ::testing::Test {
  protected:
    QJsonObject LikesCall(const std::string& body, const httplib::Headers& headers = {}) {
        const auto reply =
            client.Post(likesPath, headers, body, "application/x-www-form-urlencoded");
        // Refusals pass this check too, as the service reports them in the reply's meta and keeps
        // the HTTP status at 200. It is an EXPECT because an ASSERT cannot be used in a function
        // that returns a value; a failed call yields an empty object.
        EXPECT_TRUE(reply && reply->status == 200) << body;
        return reply ? Json(reply->body).value_or(QJsonObject{}) : QJsonObject{};
    }

    httplib::Result FavCall(const std::string& body, const std::string& cookie = meCookie) {
        httplib::Headers headers;
        // The session cookie is sent behind another one, so the server has to find it within the
        // header. An empty cookie sends no Cookie header whatsoever.
        if (!cookie.empty())
            headers.emplace("Cookie", "theme=1; " + cookie);
        return client.Post(favPath, headers, body, "text/plain");
    }

    const std::vector<std::string>& fanLikes() const { return site.blogs[2].likes; }

    const Site site = LikedSite();
    FakeLofter server{site};
    httplib::Client client{HostOf(server)};
};

// "blog/permalink" of each item of a batchdata reply.
std::vector<std::string> Names(const QJsonArray& items) {
    std::vector<std::string> names;
    // A field that is absent reads as an empty string, so an item of another shape becomes "/" and
    // fails the comparison with the expected names.
    for (const QJsonValue item : items)
        names.push_back((item["post"]["blogInfo"]["blogName"].toString() + "/" +
                         item["post"]["permalink"].toString())
                            .toStdString());
    return names;
}

TEST_F(Likes, BlogLikesPageNewestFirstWithTheirCount) {
    const struct {
        std::size_t offset;
        std::string limit; // as the body gives it
        std::size_t first;
        std::size_t items;
    } cases[] = {
        {0, "&limit=20", 0, 20}, {20, "&limit=20", 20, 6}, {0, "", 0, 20},
        {0, "&limit=x", 0, 20},  {0, "&limit=0", 0, 20},   {0, "&limit=100", 0, 26},
        {3, "&limit=5", 3, 5},   {26, "", 26, 0},          {400, "", 26, 0},
    };
    for (const auto& c : cases) {
        const std::string body = LikesBody("fan", c.offset, c.limit);
        const QJsonObject reply = LikesCall(body);
        EXPECT_EQ(reply["meta"].toObject(), (QJsonObject{{"status", 200}, {"msg", ""}})) << body;
        EXPECT_EQ(reply["response"]["count"].toInt(-1), 26) << body;
        const auto first = fanLikes().begin() + c.first;
        EXPECT_EQ(Names(reply["response"]["items"].toArray()),
                  std::vector<std::string>(first, first + c.items))
            << body;
    }
    EXPECT_EQ(server.count(Hit::LikesCall), static_cast<int>(std::size(cases)));
}

TEST_F(Likes, BlogLikesRefusals) {
    // The blog must be named by its full domain: plain "fan" is answered like a blog that does not
    // exist. Only the blog with private likes gets a reply without a response; the others hold an
    // empty one.
    const struct {
        std::string body;
        int status;
        const char* message;
        bool response; // whether the reply holds an (empty) response
    } cases[] = {
        {LikesBody("shy", 0), 4030, "该博客的喜欢未公开", false},
        {LikesBody("nosuch", 0), 4200, "博客不存在", true},
        {"method=favorites&blogdomain=fan&offset=0", 4200, "博客不存在", true},
        {"method=getPostLists&blogdomain=fan.lofter.com&offset=0", 400, "参数错误", true},
        {"method=favorites&offset=0", 400, "参数错误", true},
        {"method=favorites&blogdomain=fan.lofter.com&offset=-1", 400, "参数错误", true},
    };
    for (const auto& c : cases) {
        const QJsonObject reply = LikesCall(c.body);
        EXPECT_EQ(reply["meta"].toObject(), (QJsonObject{{"status", c.status}, {"msg", c.message}}))
            << c.body;
        // Needs its own check, because toObject() gives an empty object for a missing response as
        // well as for an empty one.
        EXPECT_EQ(reply.contains("response"), c.response) << c.body;
        EXPECT_EQ(reply["response"].toObject(), QJsonObject{}) << c.body;
    }
}

// Reads a remote-call reply as a client must: every variable's assignments first, references
// resolved once the whole script is read, since an object may name one declared after it.
struct Script {
    // Stays false on every early return of read(), and becomes true only if the callback's end is
    // also the end of the text.
    bool wellFormed = false;
    std::string batchId;
    QJsonArray items;                      // the callback's list, resolved
    int forwardReferences = 0;             // references to variables declared further down
    // Counted while the items are resolved, so a variable counts once for each path by which it is
    // reached.
    std::map<std::string, int> referenced; // how often each variable is referenced
    std::string rawText;
};

// Works in two steps. One pass moves at_ through the text and collects declarations and
// assignments by variable name; at the callback, resolve() builds the listed items from them. The
// counters and maps are not reset, so a reader is good for one read().
class ScriptReader {
  public:
    explicit ScriptReader(const std::string& text)
        : text_(text) {}

    Script read() {
        Script script;
        script.rawText = text_;
        const std::string head = "//#DWR-INSERT\r\n//#DWR-REPLY\r\n";
        if (text_.rfind(head, 0) != 0)
            return script;
        at_ = head.size();
        const std::regex declaration(R"(var (s\d+)=(\{\}|\[\]);)");
        const std::regex assignment(R"((s\d+)(?:\.(\w+)|\[(\d+)\])=)");
        const std::regex callback(R"(dwr\.engine\._remoteHandleCallback\('(\w+)','0',\[)");
        std::smatch match;
        while (at_ < text_.size()) {
            if (text_.compare(at_, 2, "\r\n") == 0) {
                at_ += 2;
            } else if (Match(declaration, match)) {
                // Numbers the variables from 0 in the order they are declared; resolve() compares
                // this number with the count noted in each reference.
                declared_[match[1]] = declarations_++;
                objects_[match[1]] = match[2] == "{}" ? Value(QJsonObject{}) : Value(QJsonArray{});
            } else if (Match(assignment, match)) {
                const std::string target = match[1];
                // literal() matches into an smatch of its own, so the groups of the assignment are
                // still there for the key below.
                Value value = literal();
                // An assignment to a variable not declared so far makes the script malformed. Only
                // the assigned value may name a later one.
                if (!objects_.contains(target) || !Expect(";"))
                    return script;
                // The key is the field's name for s1.title= and the index as text for s1[0]=,
                // depending on which group matched.
                fields_[target].push_back(
                    {match[2].matched ? match[2].str() : match[3].str(), std::move(value)});
            } else if (Match(callback, match)) {
                script.batchId = match[1];
                std::vector<Value> list;
                while (!Expect("]);\r\n")) {
                    list.push_back(literal());
                    Expect(",");
                    if (at_ >= text_.size())
                        return script;
                }
                for (const Value& item : list)
                    script.items.append(resolve(item, script));
                // Must follow the loop above, as resolve() is what counts the forward references.
                script.forwardReferences = forward_;
                script.wellFormed = at_ == text_.size();
                return script;
            } else {
                return script;
            }
        }
        return script;
    }

  private:
    // A literal, or a reference (its name, with the count of declarations before it was made).
    struct Value {
        Value(QJsonValue literal = {}, std::string reference = {}, int declaredBefore = 0)
            : literal(std::move(literal))
            , reference(std::move(reference))
            , declaredBefore(declaredBefore) {}

        QJsonValue literal;
        std::string reference;
        int declaredBefore;
    };

    bool Match(const std::regex& pattern, std::smatch& match) {
        // With match_continuous the pattern has to match right at at_; otherwise the search would
        // skip ahead over text the reader does not understand. The position moves only on a match,
        // so alternatives can be tried one after another.
        const auto start = text_.cbegin() + static_cast<std::ptrdiff_t>(at_);
        if (!std::regex_search(start, text_.cend(), match, pattern,
                               std::regex_constants::match_continuous))
            return false;
        at_ += match.length(0);
        return true;
    }

    bool Expect(const std::string& token) {
        if (text_.compare(at_, token.size(), token) != 0)
            return false;
        at_ += token.size();
        return true;
    }

    Value literal() {
        std::smatch match;
        // Records how many variables were declared up to here. With only s0 declared the count is
        // 1, so a reference to s1, whose number is 1, is later recognised as forward.
        if (Match(std::regex(R"(s\d+)"), match))
            return {QJsonValue(), match[0], declarations_};
        if (Match(std::regex(R"(-?\d+(\.\d+)?)"), match))
            return {QJsonValue(std::stod(match[0]))};
        for (const auto& [word, value] :
             {std::pair{"true", QJsonValue(true)}, std::pair{"false", QJsonValue(false)},
              std::pair{"null", QJsonValue()}}) {
            if (Expect(word))
                return {value};
        }
        if (Expect("\"")) {
            std::string raw;
            // A backslash is copied together with the character after it, so an escaped quote does
            // not end the string, while a quote after an escaped backslash does. Unescaped() then
            // decodes the copied text.
            for (; at_ < text_.size() && text_[at_] != '"'; ++at_) {
                if (text_[at_] == '\\')
                    raw += text_[at_++];
                raw += text_[at_];
            }
            ++at_;
            return {QJsonValue(Unescaped(raw))};
        }
        return {QJsonValue(QJsonValue::Undefined)};
    }

    static QString Unescaped(const std::string& text) {
        QString out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\') {
                out += QLatin1Char(text[i]);
            } else if (text[++i] == 'u') {
                out += QChar(static_cast<char16_t>(std::stoi(text.substr(i + 1, 4), nullptr, 16)));
                i += 4;
            } else {
                out += text[i] == 'n' ? QLatin1Char('\n') : QLatin1Char(text[i]);
            }
        }
        return out;
    }

    QJsonValue resolve(const Value& value, Script& script, int depth = 0) {
        // The depth limit ends objects that refer back to themselves: beyond 20 levels a reference
        // yields its literal, which is null.
        if (value.reference.empty() || depth > 20)
            return value.literal;
        ++script.referenced[value.reference];
        const auto declared = declared_.find(value.reference);
        if (declared == declared_.end())
            return QJsonValue(QJsonValue::Undefined);
        // A number equal to or above the noted count belongs to a later declaration: s1 has number
        // 1, so it is forward if noted at 1 but not if noted at 2.
        if (declared->second >= value.declaredBefore)
            ++forward_;
        const bool isArray = objects_[value.reference].literal.isArray();
        QJsonObject object;
        QJsonArray array;
        // An array takes its elements in the order the script assigns them, and the index is not
        // consulted. In an object, a later assignment to the same key replaces the earlier one.
        for (const auto& [key, field] : fields_[value.reference]) {
            if (isArray)
                array.append(resolve(field, script, depth + 1));
            else
                object[QString::fromStdString(key)] = resolve(field, script, depth + 1);
        }
        return isArray ? QJsonValue(array) : QJsonValue(object);
    }

    // A reference, so the reply must outlive the reader. Reading straight from a temporary reply
    // works because it lives to the end of the full expression, and the returned Script holds
    // copies.
    const std::string& text_;
    std::size_t at_ = 0;
    int declarations_ = 0;
    int forward_ = 0;
    std::map<std::string, int> declared_;
    std::map<std::string, Value> objects_;
    std::map<std::string, std::vector<std::pair<std::string, Value>>> fields_;
};

TEST_F(Likes, FavCallIsAScriptOfTheLikedPostsWithForwardReferences) {
    const auto reply = FavCall(FavBody(10, 0));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const Script script = ScriptReader(reply->body).read();
    ASSERT_TRUE(script.wellFormed) << reply->body;
    EXPECT_EQ(script.batchId, "7");
    EXPECT_GT(script.forwardReferences, 0);
    // Read as unsigned, since a plain char may be signed and a byte of 0x80 or more would then be
    // negative and pass.
    for (const unsigned char c : reply->body)
        ASSERT_LT(c, 0x80) << "every other character travels as \\u";
    // Alpha's posts come in seven of the ten items, all with one blogInfo, and beta's in three.
    const std::size_t named = reply->body.find(".blogName=\"alpha\";");
    ASSERT_NE(named, std::string::npos);
    // Steps back to the end of the previous statement to get the variable's name: in
    // ;s3.blogName="alpha"; it cuts out s3.
    const std::size_t start = reply->body.find_last_of(";\n", named) + 1;
    const std::string alphaInfo = reply->body.substr(start, named - start);
    ASSERT_TRUE(script.referenced.contains(alphaInfo)) << alphaInfo;
    EXPECT_EQ(script.referenced.at(alphaInfo), 7);

    // The same posts as the app's likes call gives a signed-in caller, with the page's address
    // and the bean's empty fields.
    const QJsonObject signedIn =
        LikesCall(LikesBody("fan", 0, "&limit=10"), {{"Authorization", token}});
    const QJsonArray app = signedIn["response"]["items"].toArray();
    ASSERT_EQ(script.items.size(), 10);
    for (qsizetype i = 0; i < app.size(); ++i) {
        QJsonObject expected = app[i]["post"].toObject();
        SCOPED_TRACE(expected["permalink"].toString().toStdString());
        expected["blogPageUrl"] = QString::fromStdString(
            server.blogUrl(expected.value("blogInfo")["blogName"].toString().toStdString()));
        // The app leaves out fields a post does not have, while the bean gives them as null. Only
        // absent ones are filled in, as the comparison below takes the whole object.
        for (const char* field : {"caption", "content", "photoLinks", "photoCaptions"}) {
            if (!expected.contains(field))
                expected[field] = QJsonValue::Null;
        }
        EXPECT_EQ(script.items[i], (QJsonObject{{"post", expected}}));
    }
    const QJsonObject first = script.items[0]["post"].toObject();
    EXPECT_EQ(first["tagList"].toArray(), (QJsonArray{"标签一", "tag two"}));
    EXPECT_EQ(Nested(first["photoCaptions"]).array(),
              (QJsonArray{"第一张", "引号\"与\\反斜杠\n换行"}));
    EXPECT_EQ(first["caption"].toString(), "<p>图说 &amp; 注</p>");
    // A text post's pictures travel inside its content, so the markup goes on with an image after
    // the post's own text.
    EXPECT_TRUE(script.items[1]["post"]["content"].toString().startsWith(
        "<p>一 &amp; 二&nbsp;三</p><p><b>粗</b><br>行</p><p><img src=\""));
    EXPECT_EQ(script.items[3]["post"]["returnContent"][0]["content"].toString(), "<p>彩蛋</p>");
}

TEST_F(Likes, FavCallPagesByCountAndOffsetUntilAShortPage) {
    // The expected number of calls includes the short page that ends the loop. A count of 7 takes
    // 26 / 7 + 1 = 4 calls, with pages of 7, 7, 7 and 5. Counts of 1, 13 and 26 divide 26 evenly,
    // so their last page is empty; 100 needs a single call.
    for (const std::size_t count : {1, 7, 13, 26, 100}) {
        std::vector<std::string> listed;
        std::size_t calls = 0;
        for (std::size_t offset = 0;; offset += count) {
            ++calls;
            const Script script = ScriptReader(FavCall(FavBody(count, offset))->body).read();
            ASSERT_TRUE(script.wellFormed) << count << " at " << offset;
            for (const QJsonValue item : script.items)
                listed.push_back((item["post"]["blogInfo"]["blogName"].toString() + "/" +
                                  item["post"]["permalink"].toString())
                                     .toStdString());
            if (script.items.size() < static_cast<qsizetype>(count))
                break;
        }
        EXPECT_EQ(listed, fanLikes()) << count;
        EXPECT_EQ(calls, 26 / count + 1) << count;
    }
}

TEST_F(Likes, FavCallWantsTheCookieAndAWellFormedCall) {
    const std::string failure = "dwr.engine._remoteHandleException(";
    // Together with the paging test, which gets an answer for 100, these cases fix the range of
    // the count at 1 to 100. An offset past the end is no error but an empty list, while a
    // negative one is refused.
    const struct {
        std::string body;
        std::string cookie;
        const char* answer; // the start of what the reply holds
        Hit hit;
    } cases[] = {
        {FavBody(5, 0), meCookie, "dwr.engine._remoteHandleCallback('7','0',[s0,s", Hit::FavCall},
        {FavBody("number:5", "number:0", "\n"), meCookie, "_remoteHandleCallback", Hit::FavCall},
        {FavBody(5, 30), meCookie, "dwr.engine._remoteHandleCallback('7','0',[]);", Hit::FavCall},
        {FavBody(5, 0), "", "<title>登录 - LOFTER</title>", Hit::Guarded},
        {FavBody(5, 0), "NTESwebSI=guess", "<title>登录 - LOFTER</title>", Hit::Guarded},
        {FavBody("number:0", "number:0"), meCookie, failure.c_str(), Hit::FavRefused},
        {FavBody("number:101", "number:0"), meCookie, failure.c_str(), Hit::FavRefused},
        {FavBody("number:5", "number:-1"), meCookie, failure.c_str(), Hit::FavRefused},
        {FavBody("boolean:false", "number:0"), meCookie, failure.c_str(), Hit::FavRefused},
        {FavBody(5, 0) + "c0-param2=number:1", meCookie, failure.c_str(), Hit::FavRefused},
        {"c0-scriptName=PostBean\nc0-methodName=getFavTrackItem\nc0-param1=number:0", meCookie,
         failure.c_str(), Hit::FavRefused},
        {ArchiveBody("1001", 1800000000000, 5), meCookie, failure.c_str(), Hit::FavRefused},
    };
    for (const auto& c : cases) {
        // Several cases share a counter, so each is judged by how much it adds.
        const int before = server.count(c.hit);
        const auto reply = FavCall(c.body, c.cookie);
        ASSERT_TRUE(reply);
        // The login page and the failed calls come with status 200 as well; only the body tells
        // them from an answer.
        EXPECT_EQ(reply->status, 200);
        EXPECT_NE(Decoded(reply->body).toStdString().find(c.answer), std::string::npos)
            << c.body << " gave " << reply->body;
        EXPECT_EQ(server.count(c.hit), before + 1) << c.body;
    }
    // Without a signed-in user nobody gets past the login page.
    server.edit([](Site& served) { served.me.reset(); });
    EXPECT_NE(FavCall(FavBody(5, 0))->body.find("登录 - LOFTER"), std::string::npos);
}

TEST_F(Likes, LikesPageShowsItselfToTheSignedInUserOnly) {
    const auto title = [this](const std::string& cookie) {
        QString text = Decoded(client.Get("/like", {{"Cookie", cookie}})->body);
        return ExtractBetween(text, "<title>", "</title>", EXTRACT_CONSUME).toStdString();
    };
    EXPECT_EQ(title(meCookie), "我的喜欢");
    EXPECT_EQ(title("NTESwebSI=other"), "登录 - LOFTER");
    EXPECT_EQ(server.count(Hit::LikesPage), 1);
    EXPECT_EQ(server.count(Hit::Guarded), 1);

    // The sign-in sets the user's cookie, and the interface's sign-in as a cookie too.
    const auto signIn = client.Get("/login");
    std::vector<std::string> cookies;
    // The header occurs once for each cookie, so the values are fetched by index. The comparison
    // also fixes their order, the user's cookie first, and their lifetime of 31536000 seconds,
    // which is 365 days.
    for (std::size_t i = 0; i < signIn->get_header_value_count("Set-Cookie"); ++i)
        cookies.push_back(signIn->get_header_value("Set-Cookie", i));
    EXPECT_EQ(cookies, (std::vector<std::string>{meCookie + "; Path=/; Max-Age=31536000",
                                                 "LOFTER-PHONE-LOGIN-AUTH=" + token +
                                                     "; Path=/; Max-Age=31536000"}));
}

} // namespace

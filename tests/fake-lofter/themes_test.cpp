// Post pages in the themes the service has used: the post's pictures stand in each theme's own
// shape, and the service's picture hosts stand below fake-lofter's address.

#include "fakelofter.h"
#include "support.h"

#include "model/textutils.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

using namespace fakelofter;

// These are indexes into the site's blogs and must follow the order of the list in ThemedBlogs.
constexpr std::size_t big = 0, mobile = 1, legacy = 2; // the blogs
// Expected addresses are built by appending these queries to an original's address, so they must
// match the server's text character for character, including the order of the parameters.
const std::string pageCopy = "?imageView&thumbnail=500x0&quality=96&stripmeta=0";
const std::string largeCopy = "?imageView&thumbnail=1680x0&quality=96&stripmeta=0";

// What follows each marker up to the next double quote.
std::vector<std::string> Values(const QString& text, const QString& marker) {
    QStringList pieces;
    SplitText(text, marker, pieces);
    std::vector<std::string> values;
    // The piece before the first marker is skipped. With the marker <img src=" the text <img
    // src="a"><img src="b"> gives a and b. If no quote follows a marker, the whole rest of the
    // piece is taken.
    for (qsizetype i = 1; i < pieces.size(); ++i)
        values.push_back(pieces[i].left(pieces[i].indexOf('"')).toStdString());
    return values;
}

// Order and duplicates are kept, so results can be compared as lists and also counted.
std::vector<std::string> Holding(const std::vector<std::string>& urls, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& url : urls) {
        if (url.find(part) != std::string::npos)
            out.push_back(url);
    }
    return out;
}

// GoogleTest builds this fixture anew for each test, so each one has its own server, and hits
// counted in one test do not show up in another.
class PostPageThemes : public ::testing::Test {
  protected:
    static Site ThemedBlogs() {
        Site site;
        const std::pair<const char*, Theme> themes[] = {
            {"big", Theme::BigImg}, {"mobile", Theme::Mobile}, {"legacy", Theme::Legacy}};
        for (const auto& [name, theme] : themes) {
            // The id is computed before the blog is added, giving 401, 402 and 403. Each blog gets
            // four posts of three pictures, numbers that later checks rely on.
            site.blogs.push_back(
                GeneratedBlog(name, std::to_string(401 + site.blogs.size()), 4, 3));
            site.blogs.back().theme = theme;
        }
        // Three of the four posts get another type, so that one blog covers each branch of the
        // mobile test; the first stays as generated.
        Blog& phone = site.blogs[mobile];
        phone.posts[1].type = PostType::Text;
        // The title has what is awkward inside JSON in a script element: quotes, a backslash, an
        // ampersand and a closing script tag, which would end the element early if written as is.
        phone.posts[1].title = "东京 \"夜景\" </script> & \\";
        phone.posts[2].type = PostType::Answer;
        phone.posts[3].type = PostType::Video;
        // The last test needs this to show that the Referer rule also applies below the picture
        // host's path.
        site.blogs[legacy].requireReferer = true;
        return site;
    }

    std::string Page(std::size_t blog, std::size_t post) {
        const Blog& owner = site.blogs[blog];
        const auto reply = client.Get("/" + owner.name + "/post/" + owner.posts[post].permalink);
        // A wrong status is recorded as a failure, but the body is still returned, so the checks
        // of the caller run as well.
        EXPECT_EQ(reply->status, 200);
        return reply->body;
    }

    // The post's pictures in pictureUrls, which lists them as classic pages link them, and in
    // themedPictureUrls, as the blog's theme offers them.
    std::vector<std::string> Classic(std::size_t blog, std::size_t post, bool original) const {
        return Holding(server.pictureUrls(original), Folder(blog, post));
    }
    std::vector<std::string> Offered(std::size_t blog, std::size_t post, bool original) const {
        return Holding(server.themedPictureUrls(original), Folder(blog, post));
    }
    std::string Folder(std::size_t blog, std::size_t post) const {
        // The closing slash keeps a permalink from matching a longer one that starts the same way.
        // The blog's avatar stands outside this folder and so is not counted as a picture of the
        // post.
        return "img/" + site.blogs[blog].name + "/" + site.blogs[blog].posts[post].permalink + "/";
    }

    // The order of these members matters: they are initialised as declared, the server from the
    // site and the client from the server's address.
    const Site site = ThemedBlogs();
    FakeLofter server{site};
    httplib::Client client{HostOf(server)};
};

TEST_F(PostPageThemes, EachThemeHasOnlyItsOwnMarkup) {
    for (std::size_t blog : {big, mobile, legacy}) {
        const std::string page = Page(blog, 1);
        // This and the next marker must be absent from all three themes, whereas each of the two
        // after them must be present in exactly one.
        EXPECT_EQ(page.find("div class=\"content"), std::string::npos) << blog;
        EXPECT_EQ(page.find("class=\"nctitle"), std::string::npos) << blog;
        EXPECT_EQ(page.find("bigimgsrc") != std::string::npos, blog == big) << blog;
        EXPECT_EQ(page.find("__initialize_data__") != std::string::npos, blog == mobile) << blog;
    }
}

TEST_F(PostPageThemes, BigImgGivesTheLargeCopyOfExactlyThePostsPictures) {
    const QString text = Decoded(Page(big, 1));
    std::vector<std::string> expected;
    // Classic gives the originals without a query, so the large copy's address is the original's
    // plus the query.
    for (const std::string& original : Classic(big, 1, true))
        expected.push_back(original + largeCopy);
    EXPECT_EQ(Values(text, "<a class=\"imgclasstag\" bigimgsrc=\""), expected);
    EXPECT_EQ(Offered(big, 1, false), expected);

    // Inside each such link the page's copy; the avatar and the neighbours' pictures have none.
    QStringList links;
    SplitText(text, "bigimgsrc=\"", links);
    std::vector<std::string> inLinks;
    // Only the first image after each marker counts, because the last piece runs on to the end of
    // the page and also holds images that follow the links.
    for (qsizetype i = 1; i < links.size(); ++i)
        inLinks.push_back(Values(links[i], "<img src=\"").front());
    EXPECT_EQ(inLinks, Classic(big, 1, false));
    // Three pictures of the post, one avatar and two neighbours; post 1 of four has a neighbour on
    // either side.
    EXPECT_EQ(Values(text, "<img src=\"").size(), 3u + 1 + 2);
    EXPECT_EQ(Holding(Values(text, "<img src=\""), "avatar.jpg?imageView&thumbnail=64x64").size(),
              1u);
}

TEST_F(PostPageThemes, MobilePageHoldsThePicturesOnlyInItsJsonByPostType) {
    for (std::size_t post = 0; post < 4; ++post) {
        const std::string body = Page(mobile, post);
        const std::string start = "<script>window.__initialize_data__ = ";
        const auto begin = body.find(start);
        const auto end = body.find(";</script>", begin);
        // This also catches a missing start: a search that begins at npos finds nothing, so end is
        // npos as well.
        ASSERT_NE(end, std::string::npos) << post;
        const std::string json = body.substr(begin + start.size(), end - begin - start.size());
        // The page with its JSON cut out must not mention the post's pictures at all.
        const std::string outside = body.substr(0, begin) + body.substr(end);
        EXPECT_EQ(outside.find(Folder(mobile, post)), std::string::npos) << post;

        QJsonParseError error;
        // The script's text is parsed as it came, without decoding HTML entities first.
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError)
            << error.errorString().toStdString() << json;
        // Looking up a missing key gives an undefined value, not an error, so a wrong path ends in
        // an empty object and shows up in the checks of title and type.
        const QJsonObject view = document["postData"]["data"]["postData"]["postView"].toObject();
        EXPECT_EQ(view["title"].toString().toStdString(), site.blogs[mobile].posts[post].title);

        std::vector<std::string> pictures;
        std::vector<std::string> expected = Classic(mobile, post, true);
        switch (site.blogs[mobile].posts[post].type) {
        case PostType::Photo:
            EXPECT_EQ(view["type"].toInt(), 2);
            for (const QJsonValue link : view["photoPostView"]["photoLinks"].toArray()) {
                pictures.push_back(link["orign"].toString().toStdString());
                // Both fields carry the original's address; middle and small are the same address
                // with the large and the page query.
                EXPECT_EQ(link["raw"], link["orign"]);
                EXPECT_EQ(link["middle"].toString().toStdString(), pictures.back() + largeCopy);
                EXPECT_EQ(link["small"].toString().toStdString(), pictures.back() + pageCopy);
            }
            break;
        case PostType::Text:
            EXPECT_EQ(view["type"].toInt(), 1);
            // Parsing the JSON has already undone its escapes, so the content is plain HTML and
            // can be searched like a page.
            pictures = Values(view["textPostView"]["content"].toString(), "<img src=\"");
            break;
        case PostType::Answer:
            EXPECT_EQ(view["type"].toInt(), 5);
            for (const QJsonValue image : view["answerPostView"]["images"].toArray())
                pictures.push_back(image["orign"].toString().toStdString());
            break;
        case PostType::Video: {
            EXPECT_EQ(view["type"].toInt(), 4);
            // A JSON text, as in the app interface; its one address stands for the video.
            const QJsonDocument embed =
                QJsonDocument::fromJson(view["videoPostView"]["embed"].toString().toUtf8());
            pictures.push_back(embed["originUrl"].toString().toStdString());
            // The post has three pictures, but a video offers one address, which is that of the
            // first.
            expected.resize(1);
            break;
        }
        }
        EXPECT_EQ(pictures, expected) << post;
        // Although reduced copies are asked for here, this theme offers the originals, the same
        // list as was just found in the page.
        EXPECT_EQ(Offered(mobile, post, false), pictures) << post;
    }
}

TEST_F(PostPageThemes, LegacyLinksTheRetiredHostAndLoadsSomeLazily) {
    const QString text = Decoded(Page(legacy, 1));
    const std::vector<std::string> sources = Values(text, "<img src=\"");
    const std::vector<std::string> retired =
        Holding(sources, server.baseUrl() + "nos.netease.com/");
    EXPECT_EQ(retired, Offered(legacy, 1, false));
    // On today's host and on this server the same files stand at the same paths.
    const std::regex retiredHost("nos\\.netease\\.com/imglf[0-9]/");
    const std::regex pictureHost("imglf[0-9]\\.lf127\\.net/");
    std::vector<std::string> here, today;
    for (const std::string& url : retired)
        here.push_back(std::regex_replace(url, retiredHost, ""));
    for (const std::string& url : Offered(legacy, 1, true))
        today.push_back(std::regex_replace(url, pictureHost, ""));
    EXPECT_EQ(here, Classic(legacy, 1, false));
    EXPECT_EQ(today, Classic(legacy, 1, true));

    const std::vector<std::string> lazy = Values(text, "data-src=\"");
    EXPECT_FALSE(lazy.empty());
    // Some pictures are loaded lazily but not all, so the page mixes both forms. Each lazy address
    // must also be among the ordinary sources, so it adds no new picture.
    EXPECT_LT(lazy.size(), retired.size());
    for (const std::string& url : lazy)
        EXPECT_NE(std::find(retired.begin(), retired.end(), url), retired.end()) << url;

    const std::vector<std::string> avatar = Holding(sources, "avatar.jpg");
    ASSERT_EQ(avatar.size(), 1u);
    // The avatar stands on today's host even on a page whose pictures use the retired one.
    EXPECT_TRUE(std::regex_match(
        avatar[0],
        std::regex(server.baseUrl() +
                   R"(imglf[0-9]\.lf127\.net/img/legacy/avatar\.jpg\?imageView&thumbnail=64x64)")))
        << avatar[0];
    EXPECT_EQ(Holding(sources, Folder(legacy, 1)).size(), 3u) << "the neighbours' are other posts'";
}

TEST_F(PostPageThemes, TodaysPictureHostServesTheSameFilesAndTheRetiredHostNone) {
    const httplib::Headers referer = {{"Referer", server.baseUrl() + "legacy/post/x"}};
    const std::vector<std::string> today = Offered(legacy, 0, true);
    const std::vector<std::string> here = Classic(legacy, 0, true);
    const auto path = [this](const std::string& url) {
        // One character less than the base address is cut off, so the path keeps its leading
        // slash, as the client needs.
        return url.substr(server.baseUrl().size() - 1);
    };
    for (std::size_t i = 0; i < today.size(); ++i) {
        // The empty query fetches the original, the other one the reduced copy.
        for (const std::string& query : {std::string(), pageCopy}) {
            const auto onHost = client.Get(path(today[i]) + query, referer);
            const auto local = client.Get(path(here[i]) + query, referer);
            ASSERT_TRUE(onHost && local);
            EXPECT_EQ(onHost->status, 200) << today[i] << query;
            EXPECT_EQ(onHost->body, local->body) << today[i] << query;
        }
    }
    // Three pictures, each fetched by two addresses, make six hits of either kind, so requests
    // through the host's path are counted like local ones. The counts are read before the refused
    // requests below.
    EXPECT_EQ(server.count(Hit::Picture), 6);
    EXPECT_EQ(server.count(Hit::ReducedPicture), 6);

    EXPECT_EQ(client.Get(path(today[0]))->status, 403) << "the Referer rule holds there too";
    // Here the Referer is sent, so the refusal comes from the retired host itself, and it is
    // counted as a hit of its own kind.
    EXPECT_EQ(client.Get(path(Offered(legacy, 0, false)[0]), referer)->status, 403);
    EXPECT_EQ(server.count(Hit::RetiredStore), 1);
    // A path below today's host that names no picture is not found.
    EXPECT_EQ(client.Get("/imglf1.lf127.net/legacy/view")->status, 404);
}

} // namespace

#pragma once

#include "site.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

namespace fakelofter {

// A post's pictures as the phone app's JSON holds them, alike in the mobile theme's page and in
// the app interface; only the addresses' queries differ between the two.

// One picture's addresses.
struct AppPicture {
    std::string raw; // the uploaded file
    std::string orign;
    std::string middle;
    std::string small;
};

// The resizing queries of one picture's addresses; an empty query leaves the address bare.
struct AppQueries {
    std::string orign;
    std::string middle;
    std::string small;
};

// Where a post's pictures are named: by default every address is base + the picture's path, raw
// with the orign query. With retiredRaw, raw is on the retired store below base, without query;
// with markedOrign, orign, middle and small name the marked copy.
struct AppStores {
    bool retiredRaw = false;
    bool markedOrign = false;
};

// The pictures at those paths below base (a post's or its extra's), each at its address with the
// queries.
std::vector<AppPicture> AppPictures(const std::string& base, const std::vector<std::string>& paths,
                                    const AppQueries& queries, AppStores stores = {});

// The number the app's JSON gives the type: 1 text, 2 photo, 4 video, 5 answer.
int AppType(PostType type);

// A photo post's "photoLinks": orign, raw, middle, small, imgWidth and imgHeight per picture.
QJsonArray PhotoLinks(const std::vector<AppPicture>& pictures);

// A text post's "content": its own, or its title in <p>, then each orign as
// <p><img src="..."></p>.
QString TextContent(const Post& post, const std::vector<AppPicture>& pictures);

// An answer's "images": the orign and raw of each picture.
QJsonArray AnswerImages(const std::vector<AppPicture>& pictures);

// A video post's "embed": "originUrl", the orign of its first picture, which stands for the
// video; empty for a video post without pictures.
QJsonObject VideoEmbed(const std::vector<AppPicture>& pictures);

// UTF-8 texts (tags, captions) as a JSON array of strings.
QJsonArray TextArray(const std::vector<std::string>& texts);

// A JSON value as a JSON text, as the app's JSON nests some of them.
QString JsonText(const QJsonArray& array);
QString JsonText(const QJsonObject& object);

} // namespace fakelofter

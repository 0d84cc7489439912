// The phone app's interface: both envelopes, a blog's pages, one post's detail, and every object
// of a reply read as the post objects that tags, collections and likes list.

#include "fuzzsupport.h"
#include "sites/appreply.h"
#include "sites/interfaceclient.h"
#include "sites/interfacepost.h"
#include "sites/jsontext.h"
#include "sites/lofterdetail.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

void CheckPost(const AppPost& post, const QByteArray& reply) {
    FUZZ_PROMISE(post.cover.isEmpty() || !post.pictures.isEmpty(), QString::fromUtf8(reply));
}

// Deep enough for every shape the service nests posts in ("data" → "items" → "postData" →
// "postView"); the bound keeps a reply of nested arrays from costing the depth squared.
void ReadObjects(const QJsonValue& value, int depth) {
    if (depth > 8)
        return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        ReadAppPost(object, true);
        TagsOf(object);
        HeatOf(object);
        for (const QJsonValue& field : object) {
            ArrayInText(field);
            ReadObjects(field, depth + 1);
        }
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            ReadObjects(element, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply = InputBytes(data, size);
    InterfaceSaysBusy(reply);
    ReadObjects(ReadInterfaceReply(reply).body, 0);
    for (const bool withVideos : {false, true}) {
        const AppPage page = ReadAppPage(reply, withVideos);
        for (const AppPost& post : page.posts) {
            FUZZ_PROMISE(!post.permalink.isEmpty(), QString::fromUtf8(reply));
            FUZZ_PROMISE(!post.title.isEmpty(), post.permalink);
            CheckPost(post, reply);
        }
        if (const std::optional<AppPost> post = ReadPostDetail(reply, withVideos))
            CheckPost(*post, reply);
    }
    return 0;
}

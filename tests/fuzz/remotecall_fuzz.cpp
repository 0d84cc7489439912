// The remote-call replies of the archive and of the signed-in user's likes, read as data, and
// the liked posts in them as the likes' listing reads them.

#include "fuzzsupport.h"
#include "sites/interfacepost.h"
#include "sites/remotecall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

void ReadLikedPost(const QJsonValue& item) {
    const QJsonValue post = item.toObject().value(QLatin1String("post"));
    if (post.isObject())
        ReadAppPost(post.toObject(), true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RemoteCallReply reply = ReadRemoteCall(InputText(data, size));
    for (const QJsonValue& item : reply.result.toArray())
        ReadLikedPost(item);
    for (const QJsonValue& declared : reply.declared)
        ReadLikedPost(declared);
    return 0;
}

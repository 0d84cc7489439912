/*
 * Lists a collection's posts through the interface and records what the collection says of itself.
 * The reader checks the id, then pages from the number of posts known from last time, or from 0.
 * The first reply names the folder and fills the title, author, tags and post count in the shared
 * state before any post is added. The posts go to an InterfaceListing, whose count of posts seen
 * decides the end.
 */
#include "sites/loftercollection.h"

#include "model/htmlentities.h"
#include "model/jobwindow.h"
#include "settings/moresettings.h"
#include "sites/interfacelisting.h"
#include "sites/interfacepost.h"
#include "sites/jsontext.h"
#include "sites/lofteraddress.h"
#include "state/appstate.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

const QString collectionPath = QStringLiteral("/v1.1/postCollection.api");
constexpr int PAGE_SIZE = 50;

QByteArray CollectionRequestBody(const QString& id, qint64 offset) {
    return "method=getCollectionDetail&collectionid=" + id.toLatin1() +
           "&offset=" + QByteArray::number(offset) + "&limit=" + QByteArray::number(PAGE_SIZE) +
           "&order=0";
}

// Takes 1 to 19 ASCII digits, so empty text and "12a" fail. The id stays text and is not converted
// to a number.
bool IsNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    return digits.match(text).hasMatch();
}

class CollectionReader {
  public:
    CollectionReader(const LofterAddress& address, const QString& listingAddress,
                     const ST_MORESETTINGS& settings, AppState& state, JobWindow& window)
        : id_(address.collectionId)
        , listing_(listingAddress, settings, state, window)
        , state_(state)
        , window_(window) {}

    void run(ListEnd& end) { listing_.finish(end, listPages()); }

  private:
    // Pages until the collection's posts are all seen, or a page brings none new. An update
    // starts past the posts seen last time, since new posts come last; from the start when the
    // collection lost posts since.
    PageFailure listPages() {
        // Comes before any call, because the id is put into the request body as it stands.
        if (!IsNumber(id_)) {
            window_.messageBox(
                QStringLiteral("合集地址中的编号“%1”不是数字，无法读取合集。").arg(id_));
            return PageFailure::NotABlogAddress;
        }
        const QString what = QStringLiteral("合集%1").arg(id_);
        // Without a count from last time, zero or less, the listing starts at the first post.
        qint64 start = std::max(state_.listed.stopAt.postCount, 0);
        for (qint64 offset = start;; offset += PAGE_SIZE) {
            const InterfaceReply reply =
                listing_.client().call(collectionPath, CollectionRequestBody(id_, offset));
            if (reply.kind != InterfaceReply::Answered)
                return listing_.failed(reply, what);
            const QJsonObject collection = reply.body.value(QLatin1String("collection")).toObject();
            const qint64 postCount =
                qint64(collection.value(QLatin1String("postCount")).toDouble(-1));
            // True for the first page asked, and once more after a restart, because start and
            // offset then both become 0.
            if (offset == start) {
                listing_.nameFolder(collection.value(QLatin1String("name")).toString());
                TakeFacts(collection, reply.body.value(QLatin1String("blogInfo")).toObject());
                // Clamped before the cast, so a count too large for int becomes INT_MAX. A missing
                // count stays -1.
                state_.listed.postCount = int(std::clamp<qint64>(postCount, -1, INT_MAX));
                // With start 120 and a postCount of 100, offset becomes -50 and the loop's step
                // brings it to 0. As start is then 0, this cannot happen twice. An equal count
                // does not restart: nothing was added, and an empty page ends the listing.
                if (start > 0 && postCount >= 0 && postCount < start) {
                    start = 0;
                    offset = -PAGE_SIZE;
                    continue;
                }
            }
            const QJsonObject blog = reply.body.value(QLatin1String("blogInfo")).toObject();
            const QJsonArray items = reply.body.value(QLatin1String("items")).toArray();
            const int before = listing_.seen();
            for (const QJsonValue& item : items) {
                // The reply gives the blog once beside its items, so it is passed along with each
                // post.
                if (!listing_.addListed(item.toObject().value(QLatin1String("post")).toObject(),
                                        blog))
                    return PageFailure::Stopped;
            }
            // seen() counts this run only, so the posts skipped at the start are added: from 120,
            // ten posts reach a postCount of 130 and end the listing. The first test ends it when
            // the count is missing or higher than what the pages bring.
            if (listing_.seen() == before ||
                (postCount >= 0 && start + listing_.seen() >= postCount))
                return PageFailure::None;
        }
    }

    // What a book of the collection says of it.
    void TakeFacts(const QJsonObject& collection, const QJsonObject& blog) {
        SourceFacts& facts = state_.listed.source;
        facts.title = TextField(collection, QLatin1StringView("name"));
        facts.author = TextField(blog, QLatin1StringView("blogNickName"));
        facts.description = TextField(collection, QLatin1StringView("description"));
        facts.coverUrl = collection.value(QLatin1String("coverUrl")).toString().trimmed();
        // An array, or the tags as one text, as posts give theirs.
        const QJsonValue tags = collection.value(QLatin1String("tags"));
        // The tags below are appended, and a restart runs this method a second time, so the list
        // must be emptied first.
        facts.tags.clear();
        for (const QJsonValue& tag : ArrayInText(tags))
            facts.tags.append(DecodeCharacterReferences(tag.toString()));
        if (facts.tags.isEmpty()) {
            // Reached when the array form gave no tags: "a, b,,c" becomes "a", "b" and "c".
            const QString text = TextField(collection, QLatin1StringView("tags"));
            for (const QString& tag : text.split(u',', Qt::SkipEmptyParts))
                facts.tags.append(tag.trimmed());
        }
    }

    const QString id_;
    InterfaceListing listing_;
    AppState& state_;
    JobWindow& window_;
};

} // namespace

void ListLofterCollection(const LofterAddress& address, const QString& listingAddress,
                          const ST_MORESETTINGS& settings, AppState& state, JobWindow& window,
                          ListEnd& end) {
    CollectionReader(address, listingAddress, settings, state, window).run(end);
}

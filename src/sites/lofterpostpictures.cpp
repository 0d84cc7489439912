#include "sites/lofterpostpictures.h"

#include "model/textutils.h"
#include "sites/lofterpostpage.h"
#include "sites/pictureaddress.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;

const QString pictureSeparator = QStringLiteral("<img src=\"");

// Avatars and icons are served as thumbnails no larger than this; a post's pictures never are.
constexpr int largestIconSize = 200;

// Pages of the classic theme keep the list they always gave: every <img src> of the content
// area, doubles included, and an address the page cuts off as an empty one.
QStringList ClassicContentAddresses(const QString& page) {
    QStringList pieces;
    SplitText(ClassicContentArea(page), pictureSeparator, pieces);
    QStringList addresses;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype quote = pieces[i].indexOf(u'"');
        addresses.append(quote < 0 ? QString() : pieces[i].left(quote));
    }
    return addresses;
}

// Group 1 of each match of the pattern in the text, in order.
QStringList CapturedValues(const QRegularExpression& pattern, QStringView text) {
    QStringList values;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        values.append(match.captured(1));
    return values;
}

// Many themes link the 1680 px copy of each picture beside the 500 px copy they show.
QStringList BigImageAddresses(const QString& page) {
    static const QRegularExpression bigImage(
        QStringLiteral(R"re(\bbigimgsrc\s*=\s*(?|"([^"]*)"|'([^']*)'))re"), caseless);
    return CapturedValues(bigImage, page);
}

QStringList ImageSources(const QString& html) {
    static const QRegularExpression imageSource(
        QStringLiteral(R"re(<img\b[^<>]*?\ssrc\s*=\s*(?|"([^"]*)"|'([^']*)'))re"), caseless);
    return CapturedValues(imageSource, html);
}

// The service spells the original copy's key "orign".
QStringList OriginalsOf(const QJsonValue& pictures) {
    QStringList addresses;
    for (const QJsonValue picture : pictures.toArray())
        addresses.append(picture[u"orign"].toString());
    return addresses;
}

QStringList InitialDataAddresses(const QString& page) {
    const QJsonObject postView = InitialPostView(page);
    QStringList addresses = OriginalsOf(postView[u"photoPostView"][u"photoLinks"]);
    addresses += ImageSources(postView[u"textPostView"][u"content"].toString());
    addresses += OriginalsOf(postView[u"answerPostView"][u"images"]);
    return addresses;
}

// The size the address asks the picture store to scale its file to: the larger of the
// thumbnail's two numbers; an address that asks for no thumbnail is the file itself, larger
// than any.
int CopySize(QStringView address) {
    static const QRegularExpression thumbnail(
        QStringLiteral(R"re([?&]thumbnail=(\d{1,9})[xyz](\d{0,9}))re"), caseless);
    const QRegularExpressionMatch match = thumbnail.match(address);
    if (!match.hasMatch())
        return std::numeric_limits<int>::max();
    return std::max(match.capturedView(1).toInt(), match.capturedView(2).toInt());
}

// Stand-ins that replay the service serve its hosts below their own address.
bool IsPictureHostAddress(QStringView address) {
    static const QRegularExpression pictureHost(
        QStringLiteral(R"re(^\s*(?:https?:)?//(?:[\w.-]+(?::\d+)?/)?(?:imglf[\w-]*\.lf127\.net|)re"
                       R"re(imglf[\w-]*\.nosdn[\w-]*\.127\.net|nos\.netease\.com/imglf\d*)/)re"),
        caseless);
    return pictureHost.match(address).hasMatch();
}

// Lazy-loading themes name the attribute freely: data-src, data-lazy-src, lazysrc,
// data-original...
bool IsSourceAttribute(QStringView name) {
    return name.endsWith(u"src", Qt::CaseInsensitive) ||
           name.endsWith(u"original", Qt::CaseInsensitive);
}

// The blog's header pictures (avatar, logo, banner) and icons come in tags that name them in
// their class or id. Only the tag itself is read, not the blocks around it: themes do not close
// their blocks reliably enough to tell which one a tag stands in.
bool NamesBlogDecoration(QStringView name, QStringView value) {
    static const QRegularExpression decoration(QStringLiteral("avatar|logo|icon|header|banner"),
                                               caseless);
    const bool naming = name.compare(u"class", Qt::CaseInsensitive) == 0 ||
                        name.compare(u"id", Qt::CaseInsensitive) == 0;
    return naming && decoration.match(value).hasMatch();
}

QStringList PicturesOfTag(QStringView tag) {
    static const QRegularExpression attribute(
        QStringLiteral(R"re((?<![\w:.-])([\w:.-]++)\s*+=\s*+(?|"([^"]*)"|'([^']*)'))re"));
    QStringList addresses;
    for (const QRegularExpressionMatch& match : attribute.globalMatch(tag)) {
        const QStringView name = match.capturedView(1);
        const QStringView value = match.capturedView(2);
        if (NamesBlogDecoration(name, value))
            return {};
        if (IsSourceAttribute(name) && IsPictureHostAddress(value) &&
            CopySize(value) > largestIconSize)
            addresses.append(value.toString());
    }
    return addresses;
}

// The last resort for any other theme: the picture-host addresses its tags load.
QStringList HostedAddresses(const QString& page) {
    // A tag, quoted values and all, as they may hold ">". A "<" that opens a tag ends the search,
    // so that a tag the page leaves open costs no more than the text up to the next one; a "<"
    // that opens none ("<3") may stand anywhere.
    static const QRegularExpression tagPattern(
        QStringLiteral(R"re(<[a-z](?:[^<>"']++|"(?:[^"<]++|<(?![a-z/!]))*+")re"
                       R"re(|'(?:[^'<]++|<(?![a-z/!]))*+'|<(?![a-z/!]))*+>)re"),
        caseless);
    QStringList addresses;
    for (const QRegularExpressionMatch& tag : tagPattern.globalMatch(page)) {
        // Every picture-host address holds "imglf"; most tags can be passed over unread.
        if (tag.capturedView().contains(u"imglf", Qt::CaseInsensitive))
            addresses += PicturesOfTag(tag.capturedView());
    }
    return addresses;
}

QStringList NormalAddresses(QStringList addresses) {
    for (QString& address : addresses)
        address = NormalPictureAddress(address, false);
    return addresses;
}

// Copies of one file differ in their scheme and query only.
QString FileOf(const QString& address) {
    static const QRegularExpression hostAndPath(
        QStringLiteral(R"re(^(?:(?:[a-z][\w+.-]*:)?//([^/?#]*))?([^?#]*))re"), caseless);
    const QRegularExpressionMatch match = hostAndPath.match(address);
    return match.captured(1).toLower() + match.captured(2);
}

// Themes show a file more than once (a 500 px copy beside the 1680 px one, a placeholder's
// copy beside the lazy-loaded one); the post has it once, at its first place, as the largest
// copy found.
QStringList OnePerFile(const QStringList& addresses) {
    QStringList pictures;
    QHash<QString, qsizetype> placeOfFile;
    for (const QString& address : addresses) {
        if (address.isEmpty())
            continue;
        const QString file = FileOf(address);
        const auto found = placeOfFile.constFind(file);
        if (found == placeOfFile.cend()) {
            placeOfFile.insert(file, pictures.size());
            pictures.append(address);
        } else if (CopySize(address) > CopySize(pictures[*found])) {
            pictures[*found] = address;
        }
    }
    return pictures;
}

// An empty address (one the page cuts off) is listed but is no picture.
bool HasPicture(const QStringList& addresses) {
    return std::ranges::any_of(addresses,
                               [](const QString& address) { return !address.isEmpty(); });
}

// The blog's title link (on some classic themes holding the blog's header picture, on the
// picture host and of full size) is the page's header, never the post: its pictures go. Bounded,
// so that a page of unclosed tags costs no more than a few scans.
QString WithoutTitleLinkPictures(const QString& page) {
    static const QRegularExpression titleLink(
        QStringLiteral(
            R"re(<h1\b[^<>]*+>.{0,8000}?</h1\s*>)re"
            R"re(|<a\b[^<>]*?(?:\bclass\s*=\s*["'][^"']*\bhdimg\b|\bhref\s*=\s*["']/["']))re"
            R"re([^<>]*+>.{0,8000}?</a\s*>)re"),
        caseless | QRegularExpression::DotMatchesEverythingOption);
    QString kept;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& link : titleLink.globalMatch(page)) {
        if (!link.capturedView().contains(u"<img", Qt::CaseInsensitive))
            continue;
        kept += QStringView(page).sliced(from, link.capturedStart() - from);
        from = link.capturedEnd();
    }
    return from == 0 ? page : kept + page.sliced(from);
}

using AddressSource = QStringList (*)(const QString&);

// The sources of pages without the classic content area, most trusted first.
constexpr AddressSource themeSources[] = {BigImageAddresses, InitialDataAddresses, HostedAddresses};

} // namespace

QStringList LofterPostPictures(const QString& pageText) {
    const QString page = WithoutTitleLinkPictures(pageText);
    const QStringList classic = NormalAddresses(ClassicContentAddresses(page));
    if (HasPicture(classic))
        return classic;
    for (const AddressSource source : themeSources) {
        const QStringList pictures = OnePerFile(NormalAddresses(source(page)));
        if (!pictures.isEmpty())
            return pictures;
    }
    return {};
}

#include "sites/lofterposttext.h"

#include "sites/interfacepost.h"
#include "sites/jsontext.h"
#include "sites/lofterpostpage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The area opens inside the tag that starts it, or inside the date link after it: neither is
// what the post says.
QString WithoutDateLink(QString area) {
    area.remove(0, area.indexOf(u'>') + 1);
    const qsizetype linkEnd = area.indexOf(QLatin1String("</a>"), 0, Qt::CaseInsensitive);
    if (linkEnd >= 0 && !QStringView(area).first(linkEnd).contains(u'<'))
        area.remove(0, linkEnd + 4);
    return area;
}

// The theme shows the title in a heading before anything else; the file names it already.
QString WithoutTitleHeading(QString html, const QString& title) {
    static const QRegularExpression leadingHeading(
        QStringLiteral(
            R"re(\A(?:\s++|<(?!img\b|h[1-6]\b)[^<>]*+>)*+(<h([1-6])\b[^<>]*+>(.{0,4000}?)</h\2\s*+>))re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch heading = leadingHeading.match(html);
    if (!heading.hasMatch())
        return html;
    PostText headingText;
    headingText.html = heading.captured(3);
    if (PlainPostText(headingText) == title.trimmed())
        html.remove(heading.capturedStart(1), heading.capturedLength(1));
    return html;
}

QString FirstText(std::initializer_list<QJsonValue> values) {
    for (const QJsonValue& value : values) {
        if (!value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

QStringList Strings(const QJsonArray& array) {
    QStringList strings;
    for (const QJsonValue& value : array)
        strings.append(value.toString());
    return strings;
}

// The post view has the fields of the interface's post, the text ones in the view of its type.
PostText MobilePostText(const QJsonObject& view, int pictureCount) {
    const QJsonObject photo = view.value(QLatin1String("photoPostView")).toObject();
    PostText text;
    text.html =
        FirstText({view[u"textPostView"][u"content"], photo.value(QLatin1String("caption")),
                   view.value(QLatin1String("caption")), view.value(QLatin1String("content"))});
    text.tags = TagsOf(view);
    text.photoCaptions = Strings(ArrayInText(photo.value(QLatin1String("photoCaptions"))));
    text.pictureCount = pictureCount;
    return text;
}

} // namespace

std::optional<PostText> LofterPostPageText(const QString& page, int pictureCount,
                                           const QString& title) {
    const QString area = ClassicContentArea(page);
    if (!area.isEmpty()) {
        PostText text;
        text.html = WithoutTitleHeading(WithoutDateLink(area), title);
        text.pictureCount = pictureCount;
        return text;
    }
    const QJsonObject view = InitialPostView(page);
    if (!view.isEmpty())
        return MobilePostText(view, pictureCount);
    // The page holds the post's data, but not so that it can be read: its text is not known.
    if (!HoldsInitialData(page))
        return std::nullopt;
    PostText unread;
    unread.pictureCount = pictureCount;
    unread.whole = false;
    return unread;
}

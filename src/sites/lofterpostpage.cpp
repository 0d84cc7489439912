#include "sites/lofterpostpage.h"

#include "model/textutils.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

const QString contentStart = QStringLiteral("div class=\"content");
const QString contentStartLink = QStringLiteral("/view\"");
const QString contentEnd = QStringLiteral("class=\"nctitle");

// The position of the brace that closes the object opened at `open`; braces inside JSON
// strings do not count. -1 when the text ends first.
qsizetype ClosingBrace(QStringView text, qsizetype open) {
    qsizetype depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (escaped)
            escaped = false;
        else if (inString && c == u'\\')
            escaped = true;
        else if (c == u'"')
            inString = !inString;
        else if (!inString && c == u'{')
            ++depth;
        else if (!inString && c == u'}' && --depth == 0)
            return i;
    }
    return -1;
}

const QRegularExpression& InitialDataAssignment() {
    static const QRegularExpression assignment(
        QStringLiteral(R"re(window\.__initialize_data__\s*=\s*\{)re"));
    return assignment;
}

QStringView InitialDataObject(const QString& page) {
    const QRegularExpressionMatch match = InitialDataAssignment().match(page);
    if (!match.hasMatch())
        return {};
    const qsizetype open = match.capturedEnd() - 1;
    const qsizetype close = ClosingBrace(page, open);
    if (close < 0)
        return {};
    return QStringView(page).sliced(open, close - open + 1);
}

} // namespace

// The link marker alone is in every theme's header, so a page is classic by either end of the area.
QString ClassicContentArea(const QString& page) {
    if (!page.contains(contentStart) && !page.contains(contentEnd))
        return {};
    QString area = page;
    SkipPast(contentStart, true, area);
    SkipPast(contentStartLink, true, area);
    // The end marker stands inside the tag after the area, whose start is no part of it.
    if (CutAt(contentEnd, area) >= 0) {
        const qsizetype open = area.lastIndexOf(u'<');
        if (open >= 0 && area.indexOf(u'>', open) < 0)
            area.truncate(open);
    }
    return area;
}

bool HoldsInitialData(const QString& page) {
    return InitialDataAssignment().match(page).hasMatch();
}

QJsonObject InitialPostData(const QString& page) {
    const QJsonDocument data = QJsonDocument::fromJson(InitialDataObject(page).toUtf8());
    return data[u"postData"][u"data"][u"postData"].toObject();
}

QJsonObject InitialPostView(const QString& page) {
    return InitialPostData(page).value(QLatin1String("postView")).toObject();
}

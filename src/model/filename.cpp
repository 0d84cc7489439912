#include "model/filename.h"

#include "model/trace.h"

#include <QDateTime>

#include <utility>

void DecodeHtmlEntities(QString& text) {
    // The order matters: "&amp;" goes second, so "&amp;lt;" becomes "<" but "&amp;quot;" only
    // "&quot;".
    static const std::pair<QString, QString> entities[] = {
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
        {QStringLiteral("&hellip;"), QStringLiteral("\u2026")},
        {QStringLiteral("&#39;"), QStringLiteral("'")},
    };
    for (const auto& [entity, replacement] : entities)
        text.replace(entity, replacement);
    Trace("html entities decoded");
}

namespace {

bool IsAllDots(const QString& text) {
    for (QChar c : text) {
        if (c != u'.')
            return false;
    }
    return true;
}

// C0, DEL and C1: terminal escapes among them. The tab is the one that becomes "_" instead.
bool IsControlButTab(QChar c) {
    const char16_t unit = c.unicode();
    return (unit < 0x20 && unit != u'\t') || (unit >= 0x7F && unit <= 0x9F);
}

bool IsForbidden(QChar c) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return IsControlButTab(c) || forbidden.contains(c);
}

} // namespace

void CleanFileName(QString& text, uint32_t fallbackNumber, bool useFallback) {
    DecodeHtmlEntities(text);
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text = text.trimmed();

    // "." and ".." are not names, but their ideographic look-alikes are.
    if (IsAllDots(text))
        text.replace(u'.', u'\u3002');

    text.removeIf(IsForbidden);
    text.replace(u'\t', u'_');

    // Dots and blanks at either end go together: "a. ." is "a", never "a.".
    const auto atEdge = [](QChar c) {
        return c == u'.' || c.isSpace();
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && atEdge(text[start]))
        ++start;
    while (end > start && atEdge(text[end - 1]))
        --end;
    text = text.sliced(start, end - start);

    if (useFallback && (text.isEmpty() || text.size() >= 1000)) {
        text = fallbackNumber == CLEAN_FALLBACK_TIME
                   ? QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
                   : QStringLiteral("pic") + QString::number(int(fallbackNumber));
    }
}

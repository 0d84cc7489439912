/*
 * Reads a whole ini file into sections of key and value when constructed, and answers lookups from
 * memory afterwards. Section names and keys are case-folded both when stored and when looked up,
 * so case does not matter. A file that cannot be opened leaves no sections, and every lookup then
 * gives its default.
 */
#include "settings/ini.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <QStringView>

#include <limits>

namespace {

// A marked file says what it is; an unmarked one is UTF-8 when it decodes cleanly, else GBK.
QString DecodeProfile(const QByteArray& bytes) {
    if (const auto marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked).decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding happens on conversion to QString, so hasError means something only after this line.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QStringDecoder("GBK").decode(bytes);
}

QString StripQuotes(QStringView value) {
    // The size check keeps a lone quote character from counting as a pair.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2).toString();
    return value.toString();
}

} // namespace

CIni::CIni(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeProfile(file.readAll());
    // Null until the first header, so lines before it are skipped; a repeated header continues its
    // earlier section.
    QHash<QString, QString>* section = nullptr;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        const qsizetype close = line.indexOf(u']');
        if (line.startsWith(u'[') && close > 0) {
            section = &m_sections[line.sliced(1, close - 1).trimmed().toString().toCaseFolded()];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!section || line.startsWith(u';') || equals <= 0)
            continue;
        // The first "=" divides the line: "a=b=c" gives key "a" and value "b=c".
        const QString key = line.first(equals).trimmed().toString().toCaseFolded();
        // The first of duplicate keys wins.
        if (!key.isEmpty() && !section->contains(key))
            section->insert(key, StripQuotes(line.sliced(equals + 1).trimmed()));
    }
}

QString CIni::GetString(const QString& section, const QString& key,
                        const QString& defaultValue) const {
    const auto found = m_sections.constFind(section.toCaseFolded());
    if (found == m_sections.cend())
        return defaultValue;
    return found->value(key.toCaseFolded(), defaultValue);
}

uint32_t CIni::GetInt(const QString& section, const QString& key, uint32_t defaultValue) const {
    // A missing key and an empty value both give the default, but text without leading digits
    // gives 0, and "12abc" gives 12.
    const QString text = GetString(section, key, QString()).left(64);
    if (text.isEmpty())
        return defaultValue;
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        ++at;
    uint64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // The check after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot overflow.
        value = value * 10 + (text[at].unicode() - u'0');
        // Out of range saturates, sign or not, as strtoul does.
        if (value > std::numeric_limits<uint32_t>::max())
            return std::numeric_limits<uint32_t>::max();
    }
    return negative ? uint32_t(0 - value) : uint32_t(value);
}

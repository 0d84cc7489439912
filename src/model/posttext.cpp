#include "model/posttext.h"

#include "model/htmlentities.h"

#include <QRegularExpression>

namespace {

// Tags after which the text goes on in a new line.
bool EndsALine(QStringView tag) {
    static const QRegularExpression block(
        QStringLiteral("^/?(p|div|h[1-6]|li|blockquote|pre|tr|section|article)$"),
        QRegularExpression::CaseInsensitiveOption);
    return tag.compare(u"br", Qt::CaseInsensitive) == 0 || block.match(tag.toString()).hasMatch();
}

bool IsUnreadElement(QStringView name) {
    return name.compare(u"script", Qt::CaseInsensitive) == 0 ||
           name.compare(u"style", Qt::CaseInsensitive) == 0;
}

// Only "<" before a letter, "/", "!" or "?" opens a tag; any other stands for itself.
bool OpensTag(QStringView html, qsizetype at) {
    if (at + 1 >= html.size())
        return false;
    const QChar next = html[at + 1];
    return (next.unicode() < 128 && next.isLetter()) || next == u'/' || next == u'!' ||
           next == u'?';
}

// "p", "/p" or "br" of "<br/>".
QString TagName(QStringView tag) {
    qsizetype end = tag.startsWith(u'/') ? 1 : 0;
    while (end < tag.size() && tag[end].isLetterOrNumber())
        ++end;
    return tag.first(end).toString();
}

class Converter {
  public:
    explicit Converter(const PostText& text)
        : captions_(text.photoCaptions) {}

    QString convert(const QString& html, int pictureCount) {
        qsizetype wordsFrom = 0;
        for (qsizetype at = html.indexOf(u'<'); at >= 0 && at < html.size();
             at = html.indexOf(u'<', at)) {
            if (!OpensTag(html, at)) {
                ++at;
                continue;
            }
            words(QStringView(html).sliced(wordsFrom, at - wordsFrom));
            const qsizetype close = html.indexOf(u'>', at);
            // A tag cut short ends the text, as a browser shows it.
            if (close < 0) {
                cutShort_ = true;
                return finishedWith(pictureCount);
            }
            if (QStringView(html).sliced(at).startsWith(u"<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
                at = wordsFrom = end < 0 ? html.size() : end + 3;
                continue;
            }
            const QStringView inside = QStringView(html).sliced(at + 1, close - at - 1);
            const QString name = TagName(inside);
            tag(name);
            at = wordsFrom = close + 1;
            // A page's scripts and styles are no text; their ends are found by name.
            if (IsUnreadElement(name) && !inside.endsWith(u'/')) {
                const qsizetype end =
                    html.indexOf(QStringLiteral("</") + name, at, Qt::CaseInsensitive);
                at = wordsFrom = end < 0 ? html.size() : end;
            }
        }
        words(QStringView(html).sliced(std::min(wordsFrom, html.size())));
        return finishedWith(pictureCount);
    }

    bool cutShort() const { return cutShort_; }

  private:
    void words(QStringView raw) {
        QString text = DecodeCharacterReferences(raw);
        text.replace(QChar(0xA0), u' ');
        // Line ends in the markup are no line ends of the text.
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        out_ += text;
    }

    void tag(const QString& name) {
        if (name.compare(QLatin1String("img"), Qt::CaseInsensitive) == 0)
            mark();
        else if (EndsALine(name))
            newLine();
    }

    // A picture where it stands: its mark, then its caption.
    void mark() {
        newLine();
        const QString caption = captions_.value(pictures_).trimmed();
        ++pictures_;
        out_ += QStringLiteral("[图片%1]").arg(pictures_);
        if (!caption.isEmpty())
            out_ += u' ' + caption;
        newLine();
    }

    void newLine() { out_ += u'\n'; }

    // Pictures beyond those the text showed follow it.
    QString finishedWith(int pictureCount) {
        for (int picture = pictures_; picture < pictureCount; ++picture)
            mark();
        return finished();
    }

    // Each line without its outer spaces; at most one empty line between paragraphs.
    QString finished() const {
        QStringList lines;
        for (const QString& line : out_.split(u'\n')) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() || (!lines.isEmpty() && !lines.last().isEmpty()))
                lines.append(trimmed);
        }
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(u'\n');
    }

    const QStringList& captions_;
    QString out_;
    int pictures_ = 0;
    bool cutShort_ = false;
};

} // namespace

QString PlainPostText(const PostText& text, bool* whole) {
    Converter converter(text);
    const QString plain = converter.convert(text.html, text.pictureCount);
    if (whole)
        *whole = text.whole && !converter.cutShort();
    return plain;
}

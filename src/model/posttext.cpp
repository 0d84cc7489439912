#include "model/posttext.h"

#include "model/filename.h"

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
        for (qsizetype at = 0; at < html.size();) {
            if (html[at] != u'<') {
                const qsizetype next = html.indexOf(u'<', at);
                const qsizetype end = next < 0 ? html.size() : next;
                words(html.sliced(at, end - at));
                at = end;
                continue;
            }
            if (QStringView(html).sliced(at).startsWith(u"<!--")) {
                const qsizetype close = html.indexOf(QLatin1String("-->"), at + 4);
                at = close < 0 ? html.size() : close + 3;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', at);
            if (close < 0)
                break; // a tag cut short: what came before is the text
            const QStringView inside = QStringView(html).sliced(at + 1, close - at - 1);
            const QString name = TagName(inside);
            tag(name);
            at = close + 1;
            // A page's scripts and styles are no text; their ends are found by name.
            if (IsUnreadElement(name) && !inside.endsWith(u'/')) {
                const qsizetype end =
                    html.indexOf(QStringLiteral("</") + name, at, Qt::CaseInsensitive);
                at = end < 0 ? html.size() : end;
            }
        }
        for (int picture = pictures_; picture < pictureCount; ++picture)
            mark();
        return finished();
    }

  private:
    void words(const QString& raw) {
        QString text = raw;
        DecodeHtmlEntities(text);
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
};

} // namespace

QString PlainPostText(const PostText& text) {
    return Converter(text).convert(text.html, text.pictureCount);
}

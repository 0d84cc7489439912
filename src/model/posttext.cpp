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

    QList<PostPiece> convert(const QString& html, int pictureCount) {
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
        line_ += text;
    }

    void tag(const QString& name) {
        if (name.compare(QLatin1String("img"), Qt::CaseInsensitive) == 0)
            mark();
        else if (EndsALine(name))
            newLine();
    }

    // A picture where it stands, with its caption.
    void mark() {
        newLine();
        pieces_.append({captions_.value(pictures_).trimmed(), pictures_});
        ++pictures_;
    }

    void newLine() {
        pieces_.append({line_.trimmed()});
        line_.clear();
    }

    // Pictures beyond those the text showed follow it.
    QList<PostPiece> finishedWith(int pictureCount) {
        for (int picture = pictures_; picture < pictureCount; ++picture)
            mark();
        newLine();
        return finished();
    }

    // At most one empty line between paragraphs, none at either end.
    QList<PostPiece> finished() const {
        QList<PostPiece> pieces;
        for (const PostPiece& piece : pieces_) {
            if (!piece.empty() || (!pieces.isEmpty() && !pieces.last().empty()))
                pieces.append(piece);
        }
        while (!pieces.isEmpty() && pieces.last().empty())
            pieces.removeLast();
        return pieces;
    }

    const QStringList& captions_;
    QList<PostPiece> pieces_;
    QString line_;
    int pictures_ = 0;
    bool cutShort_ = false;
};

} // namespace

QList<PostPiece> PostPieces(const PostText& text, bool* whole) {
    Converter converter(text);
    QList<PostPiece> pieces = converter.convert(text.html, text.pictureCount);
    if (whole)
        *whole = text.whole && !converter.cutShort();
    return pieces;
}

QString PlainPostText(const PostText& text, bool* whole) {
    QStringList lines;
    for (const PostPiece& piece : PostPieces(text, whole)) {
        if (piece.picture < 0)
            lines.append(piece.text);
        else if (piece.text.isEmpty())
            lines.append(QStringLiteral("[图片%1]").arg(piece.picture + 1));
        else
            lines.append(QStringLiteral("[图片%1] ").arg(piece.picture + 1) + piece.text);
    }
    return lines.join(u'\n');
}

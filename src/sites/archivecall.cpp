#include "sites/archivecall.h"

#include "model/codepages.h"
#include "model/textutils.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString quote = QStringLiteral("\"");

// The text of the script string that opens with startMarker (its opening quote included), up
// to the first quote that is not escaped; empty when it does not close. Like ExtractBetween
// with EXTRACT_CONSUME, the source afterwards starts behind the start marker.
QString TakeScriptString(QString& source, const QString& startMarker) {
    const qsizetype start = source.indexOf(startMarker);
    if (start < 0)
        return {};
    source.remove(0, start + startMarker.size());
    for (qsizetype at = 0; at < source.size(); ++at) {
        if (source[at] == u'\\')
            ++at;
        else if (source[at] == u'"')
            return source.left(at);
    }
    return {};
}

// The code of four hexadecimal digits at the start of the text; 0 when they are not there
// (a NUL would end the name anyway, so "\u0000" stays as written).
char16_t HexCode(QStringView text) {
    if (text.size() < 4)
        return 0;
    char16_t code = 0;
    for (const QChar c : text.first(4)) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            return 0;
        code = char16_t(code * 16 + digit);
    }
    return code;
}

QString DecodeEscapes(const QString& literal) {
    QString text;
    text.reserve(literal.size());
    for (qsizetype at = 0; at < literal.size(); ++at) {
        const QChar c = literal[at];
        if (c != u'\\' || at + 1 >= literal.size()) {
            text += c;
            continue;
        }
        const QChar escaped = literal[++at];
        switch (escaped.unicode()) {
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        case u'u': {
            const char16_t code = HexCode(QStringView(literal).sliced(at + 1));
            if (code != 0) {
                text += QChar(code);
                at += 4;
            } else {
                text += QStringLiteral("\\u");
            }
            break;
        }
        default: // \" \\ \/ \' and any other character stand for themselves
            text += escaped;
        }
    }
    return text;
}

} // namespace

QByteArray ArchiveRequestBody(const QString& blogId, const QString& timeBoundary,
                              ArchiveDialect dialect) {
    const QByteArray id = WideToGbk(blogId);
    const QByteArray boundary = WideToGbk(timeBoundary);
    const QByteArray count = QByteArray::number(ARCHIVE_PAGE_SIZE);
    const QByteArray params = dialect == ArchiveDialect::FiveParams
                                  ? "c0-param0=boolean:false\r\nc0-param1=number:" + id +
                                        "\r\nc0-param2=number:" + boundary +
                                        "\r\nc0-param3=number:" + count +
                                        "\r\nc0-param4=boolean:false"
                                  : "c0-param0=number:" + id + "\r\nc0-param1=number:" + boundary +
                                        "\r\nc0-param2=number:" + count;
    // The second line goes out with its placeholder, as the service's own page sends it.
    return "callCount=1\r\n"
           "scriptSessionId=${scriptSessionId}187\r\n"
           "httpSessionId=\r\n"
           "c0-scriptName=ArchiveBean\r\n"
           "c0-methodName=getArchivePostByTime\r\n"
           "c0-id=0\r\n" +
           params + "\r\nbatchId=1";
}

QString CurrentTimeBoundary() {
    return QString::number(int32_t(QDateTime::currentSecsSinceEpoch())) + QStringLiteral("000");
}

bool IsRemoteCallError(const QString& replyText) {
    return replyText.contains(QLatin1String("_remoteHandleException")) ||
           replyText.contains(QLatin1String("_remoteHandleBatchException"));
}

QString ScriptStringText(const QString& literal) {
    static const QRegularExpression tag(QStringLiteral("<[/!]?[A-Za-z][^<>]*>"));
    return DecodeEscapes(literal).remove(tag);
}

ArchivePage ReadArchivePage(const QString& replyText) {
    QStringList pieces;
    ArchivePage page;
    page.postMarkers = int(SplitText(replyText, QStringLiteral(".blogId="), pieces));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString& piece = pieces[i];
        ArchivePost post;
        post.time =
            ExtractBetween(piece, QStringLiteral(".time="), QStringLiteral(";"), EXTRACT_CONSUME);
        if (!post.time.isEmpty())
            page.lastTime = post.time;
        post.title = TakeScriptString(piece, QStringLiteral(".title=") + quote);
        post.permalink =
            ScriptStringText(TakeScriptString(piece, QStringLiteral(".permalink=") + quote));
        if (post.permalink.isEmpty())
            continue;
        if (post.title.isEmpty())
            post.title = TakeScriptString(piece, QStringLiteral("noticeLinkTitle=") + quote);
        post.title = ScriptStringText(post.title);
        if (post.title.isEmpty())
            post.title = post.permalink;
        page.posts.append(post);
    }
    return page;
}

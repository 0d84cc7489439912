#include "sites/archivecall.h"

#include "model/codepages.h"
#include "model/textutils.h"

#include <QDateTime>

QByteArray ArchiveRequestBody(const QString& blogId, const QString& timeBoundary) {
    // The second line goes out with its placeholder, as the service's own page sends it.
    return "callCount=1\r\n"
           "scriptSessionId=${scriptSessionId}187\r\n"
           "httpSessionId=\r\n"
           "c0-scriptName=ArchiveBean\r\n"
           "c0-methodName=getArchivePostByTime\r\n"
           "c0-id=0\r\n"
           "c0-param0=number:" +
           WideToGbk(blogId) + "\r\nc0-param1=number:" + WideToGbk(timeBoundary) +
           "\r\nc0-param2=number:" + QByteArray::number(ARCHIVE_PAGE_SIZE) + "\r\nbatchId=1";
}

QString CurrentTimeBoundary() {
    return QString::number(int32_t(QDateTime::currentSecsSinceEpoch())) + QStringLiteral("000");
}

ArchivePage ReadArchivePage(const QString& replyText) {
    const QString quote = QStringLiteral("\"");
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
        post.title = ExtractBetween(piece, QStringLiteral(".title=\""), quote, EXTRACT_CONSUME);
        post.permalink =
            ExtractBetween(piece, QStringLiteral(".permalink=\""), quote, EXTRACT_CONSUME);
        if (post.permalink.isEmpty())
            continue;
        if (post.title.isEmpty())
            post.title =
                ExtractBetween(piece, QStringLiteral("noticeLinkTitle=\""), quote, EXTRACT_CONSUME);
        if (!post.time.isEmpty())
            page.lastTime = post.time;
        post.title = DecodeUnicodeEscapes(post.title);
        if (post.title.isEmpty())
            post.title = post.permalink;
        page.posts.append(post);
    }
    return page;
}

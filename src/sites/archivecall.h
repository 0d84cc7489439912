#pragma once

#include "sites/servicepage.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The service's archive interface: a remote call that pages through a blog's posts by time.

constexpr int ARCHIVE_PAGE_SIZE = 50;

inline const QString ARCHIVE_CALL_PATH =
    QStringLiteral("dwr/call/plaincall/ArchiveBean.getArchivePostByTime.dwr");

// The service reads five parameters today; older servers (and stand-ins) read three.
enum class ArchiveDialect { FiveParams, ThreeParams };

// The blog's archive page, which gives its folder name and identifier.
ServiceRequest ArchivePageRequest(const QString& blogAddress);
// The archive call of the blog, as its archive page makes it; the body goes per page.
ServiceRequest ArchiveCallRequest(const QString& blogAddress);

// The request body asking for up to ARCHIVE_PAGE_SIZE posts older than timeBoundary (ms).
QByteArray ArchiveRequestBody(const QString& blogId, const QString& timeBoundary,
                              ArchiveDialect dialect);

// The current moment as the archive call's time boundary: whole seconds followed by "000".
QString CurrentTimeBoundary();

// Whether the reply is the interface's error instead of an answer (a call it cannot read).
bool IsRemoteCallError(const QString& replyText);

struct ArchivePost {
    QString time; // milliseconds since 1970, as the reply wrote it
    QString title;
    QString permalink;
    QString blogName; // the blog's name on the service, when the record gives it
};

struct ArchivePage {
    int postMarkers = 0;      // occurrences of ".blogId=", whether or not a post was readable
    QList<ArchivePost> posts; // in reply order; posts without a permalink are left out
    QString lastTime;         // the last time the reply gave, the boundary of the next page
};

// Reads the posts out of the reply, in the order it hands them over.
ArchivePage ReadArchivePage(const QString& replyText);

#pragma once

#include "sites/interfacepost.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The service's phone-app interface, which lists a blog's posts with their pictures and needs
// no signed-in visitor.

// The listing call's path below the interface's base address.
inline const QString APP_LIST_PATH = QStringLiteral("/v2.0/blogHomePage.api");
constexpr int APP_PAGE_SIZE = 200;
// The interface's status for a blog that does not exist.
constexpr int APP_STATUS_NO_BLOG = 4200;

// The form body asking for the posts of blogDomain ("name.lofter.com") from offset on.
QByteArray AppListRequestBody(const QString& blogDomain, qint64 offset);

struct AppPage {
    enum Kind {
        NotAnswer, // not JSON, or JSON without the reply's shape: the interface cannot be used
        Failed,    // the interface answered with an error status
        NoBlog,    // status 4200: the blog does not exist
        Posts,
    };
    Kind kind = NotAnswer;
    int status = 0;
    QList<AppPost> posts; // posts without a permalink are left out
    qint64 nextOffset = -1;
    QString blogNickName; // of the first post that names it
};

// Reads one reply. Videos are listed as pictures only when withVideos is set.
AppPage ReadAppPage(const QByteArray& reply, bool withVideos);

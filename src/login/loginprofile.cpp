#include "loginprofile.h"

#include <QWebEngineProfile>

#include <unistd.h>

namespace {

// Chromium will not start its sandbox for root, and then shows no page at all. The engine
// reads the flags once, when the first profile is made; they are set before main, while the
// process has one thread, since changing the environment races with threads that read it.
void AllowRunningAsRoot() {
    if (geteuid() != 0)
        return;
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
}
Q_CONSTRUCTOR_FUNCTION(AllowRunningAsRoot)

} // namespace

QWebEngineProfile* NewLoginProfile(const QString& workFolder, QObject* parent) {
    auto* profile = new QWebEngineProfile(QStringLiteral("skylark"), parent);
    profile->setPersistentStoragePath(workFolder + QStringLiteral("webprofile"));
    // A disk cache would live outside the working folder; the pages are small.
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    return profile;
}

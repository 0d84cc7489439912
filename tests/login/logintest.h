#pragma once

#include "fakelofter.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class CDlgWebOpen;
class QWebEngineView;

// A working folder whose "cookies.txt" is the engine's cookie jar, and fake-lofter serving the
// blog "guarded", which shows its pages only to signed-in visitors.
class LoginTest : public ::testing::Test {
  protected:
    LoginTest();

    // The server's address followed by path, e.g. "login" for the sign-in page.
    QString Address(const char* path) const;
    QString BlogAddress() const { return Address("guarded/"); }
    QByteArray JarFile() const;

    static QWebEngineView* Browser(const CDlgWebOpen& dlg);
    // Runs window events until the condition holds; false when the deadline passed first. The
    // browser engine takes seconds to start.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000);

    QTemporaryDir dir;
    QString workFolder; // ends with "/"
    fakelofter::FakeLofter server;
};

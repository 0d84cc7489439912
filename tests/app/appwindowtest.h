#pragma once

#include "fakelofter.h"
#include "skylarkdlg.h"
#include "support/qstringprinter.h"
#include "support/testblogs.h"

#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The main window started as the program starts it, in a work folder and home of its own, with
// message boxes answered (and remembered) as they come up.
class AppWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the window's start-up and waits until it is shown and ready.
    void StartApp();
    // Serves the blog "blog" in-process; its address is BlogAddress().
    void Serve(fakelofter::Blog blog, int delayMs = 0);
    // Serves the site, and has the program's interface calls go to it.
    void ServeSite(fakelofter::Site site);
    QString BlogAddress() const;

    template <typename Control> Control* control(int id) const {
        return qobject_cast<Control*>(dlg->control(id));
    }
    void Click(int id);
    void ClickCell(int row, int column);
    // Types into a history box as the user does, after emptying it.
    void Type(int id, const QString& text);
    // Lists the blog, or the address, through "获取相册" and waits until the listing has ended.
    void ListBlog() { List(BlogAddress()); }
    void List(const QString& address);
    void WaitForListingEnd() { WaitForListingEnd(BlogAddress()); }
    void WaitForListingEnd(const QString& address);
    std::vector<int> SelectedAlbums() const;
    QString Text(int id) const;
    // Polls the condition, window events running, until it holds or the deadline passes.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

    QTemporaryDir home;
    std::unique_ptr<QTemporaryDir> work;
    QString workFolder; // ends with "/"
    std::unique_ptr<CSkylarkDlg> dlg;
    std::unique_ptr<fakelofter::FakeLofter> server;

    // Message boxes seen, and the button a Yes/No question gets.
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::No;

  private:
    void AnswerMessageBox();

    QString previousFolder_;
    QTimer boxWatcher_;
};

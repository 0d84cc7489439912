#include "dlgwebopen.h"
#include "logintest.h"
#include "sites/listjob.h"
#include "state/appstate.h"
#include "support/recordingwindow.h"
#include "support/runcli.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>
#include <QWebEngineView>

namespace {

class LoginFlowTest : public LoginTest {
  protected:
    // "获取相册" on the blog, as the window runs it; the number of albums listed.
    int ListBlog() {
        AppState state;
        state.workFolder = workFolder;
        state.ready = true;
        if (PrepareListJob(state, window))
            GetListFunc(state, window,
                        {.source = ReadSource(BlogAddress()), .settings = state.jobSettings()});
        return state.listed.albumList.count();
    }

    // The menu's login command, closed by the user once the page says they are signed in and
    // the cookie reached the jar, or when the deadline passes.
    void SignIn() {
        QTimer user;
        QDeadlineTimer deadline(60000);
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<CDlgWebOpen*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            const bool signedIn = Browser(*dlg)->title() == QStringLiteral("已登录 - LOFTER") &&
                                  JarFile().contains("\tLOFTER_SESS\tsigned-in");
            if (signedIn || deadline.hasExpired())
                dlg->close();
        });
        user.start(50);
        OpenLoginBrowser(nullptr, Address("login"), workFolder);
    }

    RecordingWindow window;
};

TEST_F(LoginFlowTest, SigningInInTheBrowserLetsTheProgramListTheBlogAlsoAfterARestart) {
    EXPECT_EQ(ListBlog(), 0);
    EXPECT_EQ(window.messages().size(), 1);
    EXPECT_EQ(server.count(fakelofter::Hit::Guarded), 1);

    SignIn();
    EXPECT_EQ(server.count(fakelofter::Hit::SignIn), 1);
    EXPECT_TRUE(QDir(workFolder + QStringLiteral("webprofile")).exists());

    EXPECT_EQ(ListBlog(), 3);
    EXPECT_EQ(window.messages().size(), 1);

    // A fresh process in the same folder starts from "cookies.txt".
    const CliRun run = RunCli({QStringLiteral("list"), BlogAddress()}, workFolder);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count('\n'), 3);
}

TEST_F(LoginFlowTest, BrowserIsStillSignedInWhenItOpensAgain) {
    SignIn();

    CDlgWebOpen dlg(workFolder);
    dlg.setStartUrl(BlogAddress() + QStringLiteral("view"));
    dlg.show();
    EXPECT_TRUE(
        WaitFor([&] { return Browser(dlg)->title() == QStringLiteral("归档 - 春日手帖"); }));
    EXPECT_EQ(server.count(fakelofter::Hit::ArchivePage), 1);
}

} // namespace

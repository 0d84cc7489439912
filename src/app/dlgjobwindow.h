#pragma once

#include "frontend/runprogress.h"
#include "model/jobwindow.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <initializer_list>
#include <type_traits>
#include <utility>

class CSkylarkDlg;

// The main window as the jobs see it: turns their events into the texts and states of its
// controls. The one way any thread other than the window's touches the window: run() carries
// the call over to the window's thread and waits for it.
class DlgJobWindow : public JobWindow {
  public:
    explicit DlgJobWindow(CSkylarkDlg& dlg);

    // Runs the call on the window's thread and returns its result. A job thread waits until the
    // window has carried it out; on the window's own thread the call runs at once. Once the
    // window closes, a job's call does nothing and returns an empty result.
    template <typename Call> auto run(Call&& call) -> std::invoke_result_t<Call&>;

    // The window is closing: the jobs' calls no longer reach it.
    void close() { closed_ = true; }

    void messageBox(const QString& text) override;
    void signInNeeded(const SignInNeed& need) override;
    void albumsCleared() override;
    void listStarted() override;
    void albumFound(const AlbumRow& row) override;
    void listProgressed(const ListProgress& progress) override;
    void listEnded(const ListEnd& end) override;
    void runStarted(const RunStart& start) override;
    void albumStarted(const AlbumStart& start) override;
    void picturesCounted(int albumIndex, int count) override;
    void picturesFound(int albumIndex, int count) override;
    void picturesStarted(int albumIndex, int count) override;
    void pictureFinished(const PictureEnd& end) override;
    void albumFinished(const AlbumEnd& end) override;
    void runFinished(const RunEnd& end) override;
    void waiting(WaitReason why, int seconds) override;

    // The window's own calls from its other threads (the grid rebuild) and from tests.
    QString controlText(int id);
    void fitGridRows();

  private:
    QObject& windowObject();
    // Window thread only.
    void setText(int id, const QString& text);
    void enable(int id, bool enable);
    void lockForJob(std::initializer_list<int> ids, bool locked);

    CSkylarkDlg& dlg_;
    RunProgress progress_; // the run's thread alone tells of its progress
    std::atomic<bool> closed_{false};
};

template <typename Call> auto DlgJobWindow::run(Call&& call) -> std::invoke_result_t<Call&> {
    using Result = std::invoke_result_t<Call&>;
    QObject& window = windowObject();
    if (QThread::currentThread() == window.thread())
        return call();
    if constexpr (std::is_void_v<Result>) {
        if (closed_)
            return;
        QMetaObject::invokeMethod(
            &window,
            [this, &call] {
                if (!closed_)
                    call();
            },
            Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        if (closed_)
            return result;
        QMetaObject::invokeMethod(
            &window,
            [this, &call, &result] {
                if (!closed_)
                    result = call();
            },
            Qt::BlockingQueuedConnection);
        return result;
    }
}

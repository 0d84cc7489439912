#pragma once

#include "model/jobwindow.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <type_traits>
#include <utility>

class CSkylarkDlg;

// The main window as the jobs see it. The one way any thread other than the window's touches
// the window: run() carries the call over to the window's thread and waits for it.
class DlgJobWindow : public JobWindow {
  public:
    explicit DlgJobWindow(CSkylarkDlg& dlg);

    // Runs the call on the window's thread and returns its result. A job thread waits until the
    // window has carried it out; on the window's own thread the call runs at once.
    template <typename Call> auto run(Call&& call) -> std::invoke_result_t<Call&>;

    QString controlText(int id) override;
    bool isControlVisible(int id) override;
    int comboIndex(int id) override;
    void setControlText(int id, const QString& text) override;
    void enableControl(int id, bool enable) override;
    void showControl(int id, bool show) override;
    void setChecked(int id, bool checked) override;
    void messageBox(const QString& text) override;
    void resetGrid() override;
    void showAlbum(const AlbumRow& row) override;
    void fitGridRows() override;
    std::vector<int> selectedAlbums() override;
    void addHistory(int comboId, const QString& text) override;
    void openFolder(const QString& path) override;
    void rateLimitWait(int seconds) override;
    void albumFailed(int albumIndex, PageFailure why) override;
    void pictureFailed(int, const QString&, FetchFailure) override {}

  private:
    QObject& windowObject();
    // The album's thumbnail index, made on the calling thread when it has none yet.
    int thumbnailOf(int albumIndex);

    CSkylarkDlg& dlg_;
};

template <typename Call> auto DlgJobWindow::run(Call&& call) -> std::invoke_result_t<Call&> {
    using Result = std::invoke_result_t<Call&>;
    QObject& window = windowObject();
    if (QThread::currentThread() == window.thread())
        return call();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(
            &window, [&call] { call(); }, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            &window, [&call, &result] { result = call(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

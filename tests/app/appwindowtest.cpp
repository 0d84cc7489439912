/*
 * Runs the real main window inside a test: SetUp prepares a temporary home and work folder,
 * StartApp opens the window, the helpers work its widgets as a user would, and TearDown lets the
 * jobs end before closing it. Waiting goes through WaitFor, which keeps the event loop turning so
 * that jobs can report and boxWatcher_ can answer message boxes meanwhile. A server has to be set
 * up before BlogAddress is called, as it asks the server for the address.
 */
#include "appwindowtest.h"

#include "controlids.h"
#include "mygridctrl.h"
#include "settings/ui/historycombobox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTest>

void AppWindowTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    work = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(work->isValid());
    workFolder = work->path() + u'/';
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(work->path());
    QGuiApplication::clipboard()->clear();

    // A modal box runs an event loop of its own while the test is held up in the call that opened
    // it; the timer still fires there and clicks the box away.
    boxWatcher_.setInterval(10);
    QObject::connect(&boxWatcher_, &QTimer::timeout, [this] { AnswerMessageBox(); });
    boxWatcher_.start();
}

void AppWindowTest::TearDown() {
    if (dlg) {
        AppState& state = dlg->state();
        // EXPECT rather than ASSERT, so that a job that does not end in time is reported and the
        // clean-up below still runs.
        EXPECT_TRUE(WaitFor([&] {
            return state.listState == LIST_IDLE && state.run.downState == DOWN_IDLE &&
                   state.modeSwitchState == MODESWITCH_IDLE;
        }));
        // The window joins its jobs as it goes.
        dlg.reset();
    }
    // Stopped only after the window is gone, so a box that comes up while it closes is still
    // answered.
    boxWatcher_.stop();
    qunsetenv("SKYLARK_LOFTER_API");
    QDir::setCurrent(previousFolder_);
}

void AppWindowTest::AnswerMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    messages.append(box->text());
    // A box without the chosen button gets Ok: with answer at its default No, a plain notice is
    // closed that way.
    QAbstractButton* button = box->button(answer);
    if (button == nullptr)
        button = box->button(QMessageBox::Ok);
    button->click();
}

void AppWindowTest::StartApp() {
    dlg = std::make_unique<CSkylarkDlg>();
    ASSERT_TRUE(WaitFor([&] { return dlg->state().ready && dlg->isVisible(); }));
    // The start-up worker's last call has run once the selector shows LOFTER.
    ASSERT_TRUE(WaitFor([&] { return control<QComboBox>(IDC_SITE)->count() > 0; }));
}

void AppWindowTest::Serve(fakelofter::Blog blog, int delayMs) {
    fakelofter::Site site;
    site.options.delayMs = delayMs;
    site.blogs.push_back(std::move(blog));
    server = std::make_unique<fakelofter::FakeLofter>(std::move(site));
}

void AppWindowTest::ServeSite(fakelofter::Site site) {
    server = std::make_unique<fakelofter::FakeLofter>(std::move(site));
    qputenv("SKYLARK_LOFTER_API", server->baseUrl().c_str());
}

QString AppWindowTest::BlogAddress() const {
    return QString::fromStdString(server->blogUrl("blog"));
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void AppWindowTest::Click(int id) {
    QWidget* target = dlg->control(id);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isEnabled()) << id;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

void AppWindowTest::ClickCell(int row, int column) {
    CMyGridCtrl* grid = dlg->grid();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void AppWindowTest::Type(int id, const QString& text) {
    QLineEdit* edit = dlg->historyBox(id)->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, text);
}

void AppWindowTest::List(const QString& address) {
    dlg->historyBox(IDC_ADDRESS)->setEditText(address);
    Click(IDC_GETLIST);
    WaitForListingEnd(address);
}

void AppWindowTest::WaitForListingEnd(const QString& address) {
    // Remembering the address is the last thing a listing that found albums does.
    ASSERT_TRUE(WaitFor([&] {
        return dlg->state().listState == LIST_IDLE &&
               dlg->historyBox(IDC_ADDRESS)->history().contains(address);
    }));
}

QString AppWindowTest::Text(int id) const {
    return dlg->jobWindow().controlText(id);
}

// These are the listing's album numbers, not grid rows: once the grid is sorted, row 0 may be
// album 1.
std::vector<int> AppWindowTest::SelectedAlbums() const {
    return dlg->grid()->SelectedAlbums(dlg->state().listed.albumList.count());
}

bool AppWindowTest::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

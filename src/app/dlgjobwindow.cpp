/*
 * Turns job events into control texts, grid updates and locks, handing the window's part of each
 * to run(). The caller is held until that block is done, so blocks may capture locals and
 * arguments by reference, and a job's events reach the window in the order it sends them. A
 * listing goes from listStarted() to listEnded(), a download from runStarted() to runFinished();
 * each pair locks and frees its own set of controls. Where an event changes progress_, it does so
 * before run(), and the block then shows the texts made from it.
 */
#include "dlgjobwindow.h"

#include "controlids.h"
#include "frontend/statustexts.h"
#include "mygridctrl.h"
#include "settings/recentlists.h"
#include "settings/ui/historycombobox.h"
#include "skylarkdlg.h"
#include "systemopen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

namespace {

// Tries each kind of control in turn; a null pointer or another kind gives an empty text, since
// qobject_cast yields null for both.
QString TextOf(const QWidget* control) {
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return QString();
}

void SetTextOf(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QComboBox*>(control))
        box->setEditText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

// Controls that could start another job or touch the albums while a listing runs.
constexpr std::initializer_list<int> listLockedControls = {
    IDC_SITE,      IDC_ADDRESS,  IDC_THUMBMODE,  IDC_RATELINK1,  IDC_RATELINK2,
    IDC_RATELINK3, IDC_FINDLINK, IDC_FILTERLINK, IDC_EXPORTLINK, IDC_DOWNLOAD};

// Controls that could start another job or change what the run reads while it runs.
constexpr std::initializer_list<int> downLockedControls = {IDC_SITE, IDC_GETLIST, IDC_SETFOLDER,
                                                           IDC_ADDRESS, IDC_SAVEPATH};

} // namespace

DlgJobWindow::DlgJobWindow(CSkylarkDlg& dlg)
    : dlg_(dlg) {}

// The header only forward-declares the dialog, so run() gets it as a QObject from here, where its
// type is complete.
QObject& DlgJobWindow::windowObject() {
    return dlg_;
}

QString DlgJobWindow::controlText(int id) {
    // The text is read on the window's thread; once the window is closed, a job gets an empty
    // text, just as for a control that has none.
    return run([&] { return TextOf(dlg_.control(id)); });
}

void DlgJobWindow::setText(int id, const QString& text) {
    SetTextOf(dlg_.control(id), text);
}

void DlgJobWindow::enable(int id, bool enable) {
    if (QWidget* control = dlg_.control(id))
        control->setEnabled(enable);
}

void DlgJobWindow::lockForJob(std::initializer_list<int> ids, bool locked) {
    for (const int id : ids)
        enable(id, !locked);
}

void DlgJobWindow::messageBox(const QString& text) {
    // exec() returns only when the user closes the box, so the calling job waits that long.
    run([&] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("云雀LOFTER收藏家"), text,
                        QMessageBox::Ok, &dlg_);
        box.exec();
    });
}

void DlgJobWindow::signInNeeded(const SignInNeed& need) {
    messageBox(SignInText(need, FrontEnd::Window));
}

void DlgJobWindow::albumsCleared() {
    run([&] {
        dlg_.ResetGrid();
        dlg_.grid()->ClearCovers();
        dlg_.grid()->ClearRunTexts();
    });
}

void DlgJobWindow::listStarted() {
    run([&] {
        lockForJob(listLockedControls, true);
        if (auto* selectAll = qobject_cast<QAbstractButton*>(dlg_.control(IDC_SELECTALL)))
            selectAll->setChecked(false);
        // The button that starts a listing now offers to end it, which is why listLockedControls
        // leaves it out; listEnded() gives it the starting text again.
        setText(IDC_GETLIST, QStringLiteral("终止获取"));
        setText(IDC_ALBUMGROUP, AlbumGroupText(-1));
        setText(IDC_STATE1, ListingText());
        setText(IDC_STATE2, QString());
        if (QWidget* notice = dlg_.control(IDC_STARTNOTICE))
            notice->hide();
    });
}

void DlgJobWindow::albumFound(const AlbumRow& row) {
    // The listing waits until the row is shown, so rows cannot pile up in the window's event
    // queue.
    run([&] { dlg_.grid()->ShowAlbum(row); });
}

void DlgJobWindow::listProgressed(const ListProgress& progress) {
    run([&] {
        setText(IDC_STATE1, ListProgressText(progress));
        setText(IDC_STATE2, SkippedPostsText(progress.skippedPosts));
    });
}

void DlgJobWindow::listEnded(const ListEnd& end) {
    run([&] {
        dlg_.grid()->FitRows();
        setText(IDC_ALBUMGROUP, AlbumGroupText(end.albums, dlg_.grid()->FilteredAlbums()));
        setText(IDC_STATE1, ListedText(end));
        // The event is const and its namedAlbum may have to change for the text, so a copy is
        // altered.
        ListEnd shown = end;
        // A filter may hide the album: the user then sees that the list does not show it.
        if (shown.postNamed && shown.namedAlbum >= 0 && !dlg_.grid()->SelectAlbum(shown.namedAlbum))
            shown.namedAlbum = -1;
        setText(IDC_STATE2, ListEndDetailText(shown, FrontEnd::Window));
        lockForJob(listLockedControls, false);
        // Comes after the unlocking, which enables the download button as well: with no albums
        // listed it is switched off again.
        enable(IDC_DOWNLOAD, end.albums > 0);
        setText(IDC_GETLIST, QStringLiteral("获取相册"));
        if (end.albums > 0 && RememberRecent(dlg_.state(), end.address, RECENT_URLS)) {
            if (CHistoryComboBox* box = dlg_.historyBox(IDC_ADDRESS))
                box->AddHistory(end.address);
        }
    });
}

void DlgJobWindow::runStarted(const RunStart& start) {
    progress_.runStarted(start);
    run([&] {
        // This button likewise becomes the one that ends the run, so downLockedControls leaves it
        // out.
        setText(IDC_DOWNLOAD, QStringLiteral("终止下载"));
        lockForJob(downLockedControls, true);
        if (!start.rememberedPath.isEmpty()) {
            if (CHistoryComboBox* box = dlg_.historyBox(IDC_SAVEPATH))
                box->AddHistory(start.rememberedPath);
        }
    });
}

void DlgJobWindow::albumStarted(const AlbumStart& start) {
    // Updated outside run(): the block below reads progress_ on the window's thread while this one
    // waits, so the two do not touch it at once.
    progress_.albumStarted(start);
    // Empty while there are no pictures to tell of; the status line then says that the album is
    // starting.
    const QString pictures = progress_.picturesText();
    run([&] {
        setText(IDC_STATE1, progress_.albumsText());
        setText(IDC_STATE2, pictures.isEmpty() ? AlbumStartingText() : pictures);
    });
}

void DlgJobWindow::picturesCounted(int albumIndex, int count) {
    run([&] { dlg_.grid()->SetAlbumCount(albumIndex, AlbumCountText(count)); });
}

void DlgJobWindow::picturesFound(int, int count) {
    // While earlier albums download, their progress says more than the next album's count.
    if (progress_.picturesText().isEmpty())
        run([&] { setText(IDC_STATE2, PicturesFoundText(count)); });
}

// Each album under way shows its own pictures in the grid's note, the status line those of all.
void DlgJobWindow::picturesStarted(int albumIndex, int count) {
    progress_.picturesStarted(albumIndex, count);
    run([&] {
        setText(IDC_STATE2, progress_.picturesStartedText());
        dlg_.grid()->SetAlbumNote(albumIndex, PicturesDoneText(0, count));
    });
}

void DlgJobWindow::pictureFinished(const PictureEnd& end) {
    progress_.pictureFinished(end);
    run([&] {
        setText(IDC_STATE2, progress_.picturesText());
        dlg_.grid()->SetAlbumNote(end.albumIndex, PicturesDoneText(end.done, end.total));
    });
}

void DlgJobWindow::albumFinished(const AlbumEnd& end) {
    progress_.albumFinished(end);
    run([&] {
        // Replaces the picture count shown while the album was under way with its outcome.
        dlg_.grid()->SetAlbumNote(end.albumIndex, AlbumOutcomeNote(end), AlbumLossesText(end));
        dlg_.grid()->SetAlbumFacts(end.albumIndex, end.facts);
        setText(IDC_STATE1, progress_.albumsText());
    });
}

void DlgJobWindow::runFinished(const RunEnd& end) {
    run([&] {
        setText(IDC_DOWNLOAD, QStringLiteral("下载"));
        lockForJob(downLockedControls, false);
        // The first label is narrow: the book has the second one.
        setText(IDC_STATE1, RunTallyText(end));
        // Without a book the second label is cleared, so no picture count of the run is left in
        // it.
        setText(IDC_STATE2, end.book ? BookText(*end.book) : QString());
        if (!end.folderToOpen.isEmpty())
            OpenLocalPath(&dlg_, end.folderToOpen);
    });
}

void DlgJobWindow::waiting(WaitReason why, int seconds) {
    // Shares the second label with the picture progress, so the next progress text overwrites it.
    run([&] { setText(IDC_STATE2, WaitText(why, seconds)); });
}

void DlgJobWindow::fitGridRows() {
    run([&] { dlg_.grid()->FitRows(); });
}

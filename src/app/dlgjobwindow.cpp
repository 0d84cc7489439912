#include "dlgjobwindow.h"

#include "model/controlids.h"
#include "mygridctrl.h"
#include "settings/ui/historycombobox.h"
#include "sites/servicemessages.h"
#include "skylarkdlg.h"
#include "thumbnail.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

namespace {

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

} // namespace

DlgJobWindow::DlgJobWindow(CSkylarkDlg& dlg)
    : dlg_(dlg) {}

QObject& DlgJobWindow::windowObject() {
    return dlg_;
}

QString DlgJobWindow::controlText(int id) {
    return run([&] { return TextOf(dlg_.control(id)); });
}

bool DlgJobWindow::isControlVisible(int id) {
    return run([&] {
        const QWidget* control = dlg_.control(id);
        return control != nullptr && !control->isHidden();
    });
}

int DlgJobWindow::comboIndex(int id) {
    return run([&] {
        const auto* box = qobject_cast<const QComboBox*>(dlg_.control(id));
        return box != nullptr ? box->currentIndex() : -1;
    });
}

void DlgJobWindow::setControlText(int id, const QString& text) {
    run([&] { SetTextOf(dlg_.control(id), text); });
}

void DlgJobWindow::enableControl(int id, bool enable) {
    run([&] {
        if (QWidget* control = dlg_.control(id))
            control->setEnabled(enable);
    });
}

void DlgJobWindow::showControl(int id, bool show) {
    run([&] {
        if (QWidget* control = dlg_.control(id))
            control->setVisible(show);
    });
}

void DlgJobWindow::setChecked(int id, bool checked) {
    run([&] {
        if (auto* button = qobject_cast<QAbstractButton*>(dlg_.control(id)))
            button->setChecked(checked);
    });
}

void DlgJobWindow::messageBox(const QString& text) {
    run([&] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("云雀LOFTER收藏家"), text,
                        QMessageBox::Ok, &dlg_);
        box.exec();
    });
}

void DlgJobWindow::resetGrid() {
    run([&] {
        dlg_.ResetGrid();
        dlg_.grid()->ClearThumbnails();
    });
}

void DlgJobWindow::showAlbum(const AlbumRow& row) {
    const int thumbIndex = dlg_.thumbMode() ? thumbnailOf(row.albumIndex) : -1;
    run([&] { dlg_.grid()->ShowAlbum(row, thumbIndex); });
}

int DlgJobWindow::thumbnailOf(int albumIndex) {
    // Only the thread that shows the albums (the list job or the grid rebuild) writes the index.
    ST_PERLISTRECORD& album = dlg_.state().albumList.at(albumIndex);
    if (album.thumbIndex >= 0)
        return album.thumbIndex;
    const QImage image = MakeThumbnail(dlg_.state().workFolder, albumIndex, album.coverUrl);
    if (image.isNull())
        return -1;
    album.thumbIndex = run([&] {
        const QPixmap thumbnail = QPixmap::fromImage(image);
        if (thumbnail.isNull()) {
            messageBox(QStringLiteral("err1"));
            return -1;
        }
        return dlg_.grid()->AddThumbnail(thumbnail);
    });
    return album.thumbIndex;
}

void DlgJobWindow::fitGridRows() {
    run([&] { dlg_.grid()->FitRows(); });
}

std::vector<int> DlgJobWindow::selectedAlbums() {
    // Read here: the caller's thread is the one the album list is stable for.
    const int albumCount = dlg_.state().albumList.count();
    return run([&] { return dlg_.grid()->SelectedAlbums(albumCount); });
}

void DlgJobWindow::addHistory(int comboId, const QString& text) {
    run([&] {
        if (CHistoryComboBox* box = dlg_.historyBox(comboId))
            box->AddHistory(text);
    });
}

void DlgJobWindow::openFolder(const QString& path) {
    run([&] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

void DlgJobWindow::rateLimitWait(int seconds) {
    setControlText(IDC_STATE2, RateLimitWaitText(seconds));
}

void DlgJobWindow::albumFailed(int albumIndex, PageFailure why) {
    run([&] { dlg_.grid()->SetAlbumNote(albumIndex, UnreadAlbumNote(why)); });
}

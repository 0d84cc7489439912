/*
 * Builds one window that serves two tasks and routes its buttons by mode_. In find mode both
 * direction buttons end in OnFind(), which starts from the grid's selection and leaves the search
 * itself to FindInGrid(). In filter mode OnNext() gathers the keyword and the fields into a fresh
 * AlbumFilter, then shows a complaint or accepts, after which filter() returns the new one.
 * fields_ and complaint_ exist in filter mode only, so code that touches them must know the mode
 * first.
 */
#include "dlgfind.h"

#include "mygridctrl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

CDlgFind::CDlgFind(CMyGridCtrl* grid, Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , grid_(grid)
    , mode_(mode) {
    // The thin border of a window without a title bar.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    keywordEdit_ = new QLineEdit(frame);
    matchCase_ = new QCheckBox(QStringLiteral("区分大小写"), frame);
    wholeText_ = new QCheckBox(QStringLiteral("全字匹配"), frame);
    auto* title = new QLabel(QStringLiteral("相册搜索"), frame);
    title->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("×"), frame);
    close->setFixedWidth(close->sizeHint().height());
    auto* previous = new QPushButton(QStringLiteral("上一个"), frame);
    auto* next = new QPushButton(
        mode == FindMode ? QStringLiteral("下一个") : QStringLiteral("筛选"), frame);
    // Enter in the keyword field presses this button, in either mode.
    next->setDefault(true);

    // Each control's object name is its id in decimal, so the next button can be found as "1006".
    const std::pair<QWidget*, int> ids[] = {{matchCase_, IDC_MATCHCASE},
                                            {wholeText_, IDC_WHOLETEXT},
                                            {keywordEdit_, IDC_KEYWORD},
                                            {previous, IDC_PREVIOUS},
                                            {next, IDC_NEXT},
                                            {close, IDC_CLOSE}};
    for (const auto& [control, id] : ids)
        control->setObjectName(QString::number(id));

    auto* layout = new QGridLayout(frame);
    layout->addWidget(title, 0, 0, 1, 3);
    layout->addWidget(close, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("关键字:"), frame), 1, 0);
    layout->addWidget(keywordEdit_, 1, 1, 1, 3);
    layout->addWidget(matchCase_, 2, 0, 1, 2);
    layout->addWidget(wholeText_, 2, 2, 1, 2);
    layout->addWidget(previous, 5, 0, 1, 2);
    layout->addWidget(next, 5, 2, 1, 2);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // Letter case, whole texts and going back mean nothing to a filter; its fields and what it
    // says of them nothing to find.
    const bool finding = mode == FindMode;
    matchCase_->setVisible(finding);
    wholeText_->setVisible(finding);
    previous->setVisible(finding);
    if (!finding) {
        // The window opens with the grid's present filter, so it can be changed rather than typed
        // anew; cancelling leaves filter_ at that value.
        filter_ = grid->filter();
        keywordEdit_->setText(filter_.name);
        fields_ = new FilterFields(frame);
        fields_->fill(filter_);
        complaint_ = new QLabel(frame);
        complaint_->setWordWrap(true);
        complaint_->setObjectName(QStringLiteral("complaint"));
        complaint_->hide();
        layout->addWidget(fields_, 3, 0, 1, 4);
        layout->addWidget(complaint_, 4, 0, 1, 4);
    }

    connect(previous, &QPushButton::clicked, this, [this] { OnFind(false); });
    connect(next, &QPushButton::clicked, this, &CDlgFind::OnNext);
    connect(close, &QPushButton::clicked, this, &CDlgFind::OnClose);
}

void CDlgFind::OnNext() {
    if (mode_ == FindMode) {
        OnFind(true);
        return;
    }
    // Built apart from filter_, which thus keeps its earlier value when this one is refused.
    AlbumFilter filter;
    filter.name = keywordEdit_->text().trimmed();
    QString complaint;
    // The check runs only on fields that could be read, and only when one was set.
    if (fields_->read(filter, complaint) && check_)
        complaint = check_(filter);
    if (!complaint.isEmpty()) {
        complaint_->setText(complaint);
        complaint_->show();
        return;
    }
    filter_ = filter;
    accept();
}

void CDlgFind::OnFind(bool forward) {
    const QString keyword = keywordEdit_->text().trimmed();
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    // With no row selected the search starts past the last row; with several, from the topmost.
    int start = grid_->model()->rowCount();
    for (const QModelIndex& row : selected)
        start = std::min(start, row.row());
    const bool ignoreCase = !matchCase_->isChecked();
    const bool whole = wholeText_->isChecked();
    // Past the last match, go round once from the other end.
    if (!grid_->FindInGrid(start, keyword, forward, ignoreCase, whole))
        grid_->FindInGrid(forward ? -1 : grid_->model()->rowCount(), keyword, forward, ignoreCase,
                          whole);
}

void CDlgFind::OnClose() {
    if (mode_ == FilterMode) {
        reject();
        return;
    }
    // Finding only hides the window, so the keyword and options stay as long as it exists; a
    // filter window ends its dialog instead.
    grid_->SetSingleRowSelection(false);
    hide();
}

void CDlgFind::mousePressEvent(QMouseEvent* event) {
    // Keeps the distance from the window's corner to the pointer, which each move subtracts so
    // that the grabbed point stays under the pointer. A press at x 510 on a window at 500 gives
    // 10, and a pointer at 610 then puts the window at 600.
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void CDlgFind::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

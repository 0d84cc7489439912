#include "historycombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>

namespace {

// Text behind this marker in an entry is never listed while filtering.
const QString kHiddenTailMarker = QStringLiteral("zel?!oxff");

// The button Enter presses in the window, as a dialog finds it.
QPushButton* DefaultButton(const QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isEnabled() && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

CHistoryComboBox::CHistoryComboBox(QWidget* parent)
    : QComboBox(parent)
    , filtered_(new QStringListModel(this))
    , filterList_(new QCompleter(filtered_, this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);

    // The filtered list is a pop-up of its own: it forwards the keys to the edit field, so the
    // user keeps typing while it shows, and it never changes the box's own items.
    filterList_->setWidget(lineEdit());
    filterList_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    connect(lineEdit(), &QLineEdit::textEdited, this, &CHistoryComboBox::filterHistory);
    connect(filterList_, qOverload<const QString&>(&QCompleter::activated), this,
            &CHistoryComboBox::chooseFiltered);
    connect(this, &QComboBox::textActivated, this, &CHistoryComboBox::entryChosen);
    // Before the completer's own filter, which would take the key or the click for itself.
    filterList_->popup()->installEventFilter(this);
}

bool CHistoryComboBox::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* list = filterList_->popup();
    if (watched != list)
        return QComboBox::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Only an entry the user picked replaces what was typed.
        const QModelIndex picked = list->currentIndex();
        if (picked.isValid() && list->selectionModel()->isSelected(picked))
            chooseFiltered(picked.data().toString());
        list->hide();
        if (QPushButton* button = DefaultButton(window()))
            button->click();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (list->rect().contains(list->mapFromGlobal(at)))
            return false;
        list->hide();
        auto* button = qobject_cast<QAbstractButton*>(QApplication::widgetAt(at));
        if (button && button->isEnabled() && button->window() == window())
            button->click();
        return true;
    }
    return false;
}

void CHistoryComboBox::AddHistory(const QString& text) {
    history_.append(text);
}

QStringList CHistoryComboBox::filteredEntries() const {
    return filterList_->popup()->isVisible() ? filtered_->stringList() : QStringList();
}

void CHistoryComboBox::showPopup() {
    const QString text = currentText();
    clear();
    addItems(history_);
    setEditText(text);
    QComboBox::showPopup();
}

void CHistoryComboBox::filterHistory() {
    const QString typed = lineEdit()->text().toLower();
    QStringList matches;
    if (!typed.isEmpty()) {
        for (const QString& entry : std::as_const(history_)) {
            QString shown = entry.toLower();
            if (!shown.contains(typed))
                continue;
            const qsizetype marker = shown.indexOf(kHiddenTailMarker);
            if (marker >= 0)
                shown.truncate(marker);
            matches.append(shown);
        }
    }
    filtered_->setStringList(matches);
    if (matches.isEmpty()) {
        filterList_->popup()->hide();
    } else {
        filterList_->complete(lineEdit()->rect());
        // The completer makes its first entry current unseen; the arrow keys start from none.
        filterList_->popup()->selectionModel()->clear();
    }
    emit editChanged();
}

void CHistoryComboBox::chooseFiltered(const QString& text) {
    setEditText(text);
    emit entryChosen();
}

#include "historycombobox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

namespace {

// Text behind this marker in an entry is never listed while filtering.
const QString kHiddenTailMarker = QStringLiteral("zel?!oxff");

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
    if (matches.isEmpty())
        filterList_->popup()->hide();
    else
        filterList_->complete(lineEdit()->rect());
    emit editChanged();
}

void CHistoryComboBox::chooseFiltered(const QString& text) {
    setEditText(text);
    emit entryChosen();
}

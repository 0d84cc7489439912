#pragma once

#include <QComboBox>
#include <QStringList>

class QCompleter;
class QStringListModel;

// An editable combo box that remembers texts and, while the user types, lists the remembered
// texts that contain the typed text (letter case ignored, listed in lower case). The arrow
// button lists every remembered text as it was given. While that list shows, Enter and a click
// on a button of the window do at once what they do without it; Enter takes an entry only when
// the user picked it with the arrow keys.
class CHistoryComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit CHistoryComboBox(QWidget* parent = nullptr);

    // Appends to the history; the list items are made only when a list opens.
    void AddHistory(const QString& text);
    const QStringList& history() const { return history_; }
    // The entries the list shows while the user types; empty when it is closed.
    QStringList filteredEntries() const;

    void showPopup() override;

  signals:
    // The user changed the edit text, after the list followed it.
    void editChanged();
    // The user chose a list entry; the edit field already holds it.
    void entryChosen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void filterHistory();
    void chooseFiltered(const QString& text);

    QStringList history_;
    QStringListModel* filtered_;
    QCompleter* filterList_;
};

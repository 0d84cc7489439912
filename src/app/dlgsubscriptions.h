#pragma once

#include "subscriptions/subscriptionfile.h"
#include "subscriptionupdater.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

// "订阅管理": the subscriptions in a table sortable by any column, updated all or as selected,
// removed, their folders opened. While an update runs each row shows how far its source has
// come, and the window's status line names the source under way.
class DlgSubscriptions : public QDialog {
  public:
    enum Column { Name, Kind, Address, SaveTo, Updated, NewPosts, Outcome, Columns };

    // Shows what the update does in the main window's status line: its step, and the detail.
    using Status = std::function<void(const QString& step, const QString& detail)>;

    DlgSubscriptions(const AppState& window, Status status, QWidget* parent);

    // "全部更新" and "更新所选": false when no update started (told in the window).
    bool updateAll();
    void updateSelected();
    void removeSelected();
    void openFolder();
    void stopUpdate();

    QTableWidget* table() const { return table_; }
    QString endText() const;
    bool updating() const { return updater_.running(); }

  protected:
    void reject() override;

  private:
    void reload();
    void showRow(int row, const Subscription& subscription);
    void setCell(int row, Column column, const QString& text, const QString& tip = {});
    // The rows of the subscriptions an update runs, by their place in its list.
    int rowOf(int index) const;
    QList<Subscription> selected() const;
    bool startUpdate(const QList<Subscription>& subscriptions);
    void lockForUpdate(bool updating);
    // The status line names the subscription under way, and what happens to it.
    void showUnderWay(int index, const QString& what);

    SubscriptionFile file_;
    SubscriptionUpdater updater_;
    const Status status_;
    QString step_;                      // what the status line's first text says
    QList<Subscription> subscriptions_; // as the file held them when the table was filled
    QList<Subscription> updating_;      // the update's, in its order
    QTableWidget* table_;
    QLabel* end_;
    QPushButton* updateAll_;
    QPushButton* updateSelected_;
    QPushButton* remove_;
    QPushButton* stop_;
};

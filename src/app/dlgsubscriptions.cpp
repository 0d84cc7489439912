/*
 * Shows the subscription file in a sortable table and runs updates over all or some of its rows.
 * Three numberings meet here: a table row, a place in subscriptions_ (kept in the items under
 * INDEX_ROLE) and a place in updating_, which is what the updater's events carry; rowOf() leads
 * from the last to the first. startUpdate() fills updating_, starts updater_ and locks the
 * buttons; events.finished unlocks them and reads the file again. In between, the events write to
 * the row concerned and pass progress texts on to status_.
 */
#include "dlgsubscriptions.h"

#include "download/pathfit.h"
#include "systemopen.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int INDEX_ROLE = Qt::UserRole; // the subscription's place in the list shown

// Numbers sort as numbers.
class NumberItem : public QTableWidgetItem {
  public:
    // Compares the number kept beside the text: as text, 10 would come before 9.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole + 1).toInt() < other.data(Qt::UserRole + 1).toInt();
    }
};

} // namespace

DlgSubscriptions::DlgSubscriptions(const AppState& window, Status status, QWidget* parent)
    : QDialog(parent)
    , file_(window.workFolder)
    , updater_(window)
    , status_(std::move(status))
    , table_(new QTableWidget(0, Columns, this))
    , end_(new QLabel(this))
    , updateAll_(new QPushButton(QStringLiteral("全部更新"), this))
    , updateSelected_(new QPushButton(QStringLiteral("更新所选"), this))
    , remove_(new QPushButton(QStringLiteral("删除"), this))
    , stop_(new QPushButton(QStringLiteral("停止"), this)) {
    setWindowTitle(QStringLiteral("订阅管理"));
    resize(900, 420);
    table_->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("类型"),
                                       QStringLiteral("地址"), QStringLiteral("保存到"),
                                       QStringLiteral("上次更新"), QStringLiteral("新帖子"),
                                       QStringLiteral("结果")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // The file's order until the user sorts by a column.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // With sorting on, a change in the sorted column can move a row at once, so a row number must
    // not be kept across such a change unless sorting is switched off.
    table_->setSortingEnabled(true);
    end_->setWordWrap(true);
    auto* open = new QPushButton(QStringLiteral("打开文件夹"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {updateAll_, updateSelected_, remove_, open, stop_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(end_);
    layout->addLayout(buttons);
    connect(updateAll_, &QPushButton::clicked, this, [this] { updateAll(); });
    connect(updateSelected_, &QPushButton::clicked, this, [this] { updateSelected(); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(open, &QPushButton::clicked, this, [this] { openFolder(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stopUpdate(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { openFolder(); });

    SubscriptionUpdater::Events& events = updater_.events;
    events.started = [this](int index) {
        setCell(rowOf(index), Outcome, QStringLiteral("正在获取相册列表…"));
        showUnderWay(index, QStringLiteral("正在获取相册列表"));
    };
    events.listed = [this](int index, int newPosts) {
        setCell(rowOf(index), NewPosts, QString::number(newPosts));
        table_->item(rowOf(index), NewPosts)->setData(Qt::UserRole + 1, newPosts);
        if (newPosts > 0)
            setCell(rowOf(index), Outcome, QStringLiteral("等待下载"));
    };
    events.progressed = [this](int index, int ended, int albums) {
        const QString progress = QStringLiteral("正在下载 %1/%2").arg(ended).arg(albums);
        setCell(rowOf(index), Outcome, progress);
        showUnderWay(index, progress);
    };
    // This event carries no index, so the step last set by showUnderWay() stands before its text.
    events.waiting = [this](const QString& text) {
        status_(step_, text);
    };
    events.ended = [this](int index, const Subscription& updated, const SubscriptionRun&,
                          const QStringList& messages) {
        // showRow() writes the outcome with its own text as the tip; when there are messages, the
        // cell is written again to carry them in the tip.
        showRow(rowOf(index), updated);
        if (!messages.isEmpty())
            setCell(rowOf(index), Outcome, OutcomeText(updated), messages.join(u'\n'));
    };
    events.finished = [this](const QString& text) {
        end_->setText(text);
        status_(QStringLiteral("订阅更新结束"), text);
        lockForUpdate(false);
        reload();
    };
    lockForUpdate(false);
    reload();
}

void DlgSubscriptions::reload() {
    QString notice, error;
    subscriptions_.clear();
    // An error takes precedence over a notice; with neither, the label keeps its text, such as the
    // end of an update.
    if (!file_.read(subscriptions_, notice, error))
        end_->setText(error);
    else if (!notice.isEmpty())
        end_->setText(notice);
    // Sorting stays off while items are added, or a row could move before its other cells are set
    // and those would land in another row.
    table_->setSortingEnabled(false);
    table_->setRowCount(int(subscriptions_.size()));
    for (int i = 0; i < subscriptions_.size(); ++i) {
        for (int column = 0; column < Columns; ++column) {
            auto* item = column == NewPosts ? new NumberItem : new QTableWidgetItem;
            item->setData(INDEX_ROLE, i);
            table_->setItem(i, column, item);
        }
        showRow(i, subscriptions_[i]);
    }
    table_->setSortingEnabled(true);
    table_->resizeColumnsToContents();
}

void DlgSubscriptions::showRow(int row, const Subscription& subscription) {
    if (row < 0)
        return;
    // A sorted table would move the row away after its first cell.
    const bool sorted = table_->isSortingEnabled();
    table_->setSortingEnabled(false);
    setCell(row, Name, subscription.name);
    setCell(row, Kind, KindLabel(subscription.kind));
    setCell(row, Address, subscription.address);
    setCell(row, SaveTo, QDir::toNativeSeparators(subscription.saveTo));
    setCell(row, Updated, UpdatedText(subscription));
    // A subscription without a valid update time shows an empty cell, not 0; the number used for
    // sorting is stored all the same.
    setCell(row, NewPosts,
            subscription.updated.isValid() ? QString::number(subscription.last.newPosts) : "");
    table_->item(row, NewPosts)->setData(Qt::UserRole + 1, subscription.last.newPosts);
    setCell(row, Outcome, OutcomeText(subscription));
    // Restores the setting rather than switching it on, as reload() calls this with sorting off
    // and needs it to stay so until the last row.
    table_->setSortingEnabled(sorted);
}

void DlgSubscriptions::setCell(int row, Column column, const QString& text, const QString& tip) {
    if (row < 0)
        return;
    // The pointer keeps to the item even if setText() makes the table move its row, so the tip
    // reaches the same cell.
    QTableWidgetItem* item = table_->item(row, column);
    item->setText(text);
    item->setToolTip(tip.isEmpty() ? text : tip);
}

// Finds the row by source, since sorting and partial updates make the numbers differ: when only
// the third subscription of the file is updated, index 0 means updating_[0], and the row whose
// INDEX_ROLE is 2 is returned. Gives -1 when the index is out of range or no row matches, which
// setCell() and showRow() pass over.
int DlgSubscriptions::rowOf(int index) const {
    if (index < 0 || index >= updating_.size())
        return -1;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const int shown = table_->item(row, Name)->data(INDEX_ROLE).toInt();
        if (SameSource(subscriptions_.value(shown), updating_[index]))
            return row;
    }
    return -1;
}

QList<Subscription> DlgSubscriptions::selected() const {
    QList<Subscription> chosen;
    // The stored index is used, not the row number, which can differ from it once the table is
    // sorted.
    for (const QModelIndex& row : table_->selectionModel()->selectedRows())
        chosen.append(subscriptions_.value(row.data(INDEX_ROLE).toInt()));
    return chosen;
}

bool DlgSubscriptions::updateAll() {
    return startUpdate(subscriptions_);
}

void DlgSubscriptions::updateSelected() {
    startUpdate(selected());
}

bool DlgSubscriptions::startUpdate(const QList<Subscription>& subscriptions) {
    if (subscriptions.isEmpty()) {
        end_->setText(QStringLiteral("没有要更新的订阅。"));
        return false;
    }
    QString why;
    // Set before start(), because the event handlers look their rows up through it.
    updating_ = subscriptions;
    if (!updater_.start(subscriptions, why)) {
        end_->setText(why);
        return false;
    }
    end_->clear();
    for (int i = 0; i < updating_.size(); ++i)
        setCell(rowOf(i), Outcome, QStringLiteral("等待更新"));
    lockForUpdate(true);
    return true;
}

void DlgSubscriptions::removeSelected() {
    const QList<Subscription> chosen = selected();
    if (chosen.isEmpty())
        return;
    QStringList names;
    for (const Subscription& subscription : chosen)
        names.append(subscription.name);
    if (QMessageBox::question(
            this, windowTitle(),
            QStringLiteral("删除这些订阅？已下载的图片不会删除。\n%1").arg(names.join(u'\n'))) !=
        QMessageBox::Yes)
        return;
    for (const Subscription& subscription : chosen) {
        // A removal that reports an error shows it and the others are still tried; the table is
        // read anew in either case.
        QString notice, error;
        if (!file_.remove(subscription, notice, error) && !error.isEmpty())
            end_->setText(error);
    }
    reload();
}

void DlgSubscriptions::openFolder() {
    const QList<Subscription> chosen = selected();
    if (chosen.isEmpty())
        return;
    const Subscription& subscription = chosen.first();
    // The subscription's own folder may not exist, for instance before a first download; the
    // folder it would lie in is opened then.
    const QString own = subscription.saveTo + FittedFolder(subscription.name);
    OpenLocalPath(this, QDir(own).exists() ? own : subscription.saveTo);
}

void DlgSubscriptions::showUnderWay(int index, const QString& what) {
    // Indexes count from 0 and the text from 1, so index 0 of 3 reads 1/3. The text is kept in
    // step_ for events.waiting.
    step_ = QStringLiteral("正在更新订阅（%1/%2）").arg(index + 1).arg(updating_.size());
    status_(step_, QStringLiteral("%1：%2").arg(updating_.value(index).name, what));
}

// Leaves the buttons as they are; events.finished unlocks them.
void DlgSubscriptions::stopUpdate() {
    updater_.stop();
}

QString DlgSubscriptions::endText() const {
    return end_->text();
}

void DlgSubscriptions::lockForUpdate(bool updating) {
    for (QPushButton* button : {updateAll_, updateSelected_, remove_})
        button->setEnabled(!updating);
    stop_->setEnabled(updating);
}

// Closing the window stops the update under way; what ended keeps its outcome.
void DlgSubscriptions::reject() {
    updater_.stop();
    QDialog::reject();
}

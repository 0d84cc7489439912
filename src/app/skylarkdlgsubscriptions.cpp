#include "controlids.h"
#include "dlgsubscriptions.h"
#include "settings/ui/historycombobox.h"
#include "skylarkdlg.h"
#include "subscriptions/subscriptionfile.h"

#include <QLabel>
#include <QMessageBox>

void CSkylarkDlg::ShowStatus(const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control(IDC_STATE1)))
        label->setText(text);
}

void CSkylarkDlg::OnSubscribe() {
    const QString saveTo = savePath_->currentText().trimmed();
    if (saveTo.isEmpty()) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("请先设置保存路径"));
        return;
    }
    Subscription subscription;
    QString error;
    if (!SubscriptionOf(ReadSource(address_->currentText()), saveTo, subscription, error)) {
        QMessageBox::information(this, windowTitle(), error);
        return;
    }
    bool known = false;
    QString notice;
    const int number = SubscriptionFile(state_.workFolder).add(subscription, known, notice, error);
    if (!notice.isEmpty())
        QMessageBox::information(this, windowTitle(), notice);
    if (number == 0) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    ShowStatus((known ? QStringLiteral("已经订阅过：%1") : QStringLiteral("已订阅：%1"))
                   .arg(subscription.address));
}

void CSkylarkDlg::OnSubscriptions(bool updateAll) {
    DlgSubscriptions dialog(
        state_, [this](const QString& text) { ShowStatus(text); }, this);
    if (updateAll)
        dialog.updateAll();
    dialog.exec();
}

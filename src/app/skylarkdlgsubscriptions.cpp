/*
 * Handles the subscription commands of the main dialog and shows their outcome in its status
 * labels. Subscribing needs a save path, then a source that SubscriptionOf accepts, and only then
 * writes to the subscription file of the work folder. The management dialog gets ShowStatus as a
 * callback, so its messages land in the same two labels.
 */
#include "controlids.h"
#include "dlgsubscriptions.h"
#include "settings/ui/historycombobox.h"
#include "skylarkdlg.h"
#include "subscriptions/subscriptionfile.h"

#include <QLabel>
#include <QMessageBox>

void CSkylarkDlg::ShowStatus(const QString& step, const QString& detail) {
    // The notice of a fresh start holds the status line's place until something is said there.
    control(IDC_STARTNOTICE)->hide();
    for (const auto& [id, text] : {std::pair{IDC_STATE1, step}, std::pair{IDC_STATE2, detail}}) {
        if (auto* label = qobject_cast<QLabel*>(control(id)))
            label->setText(text);
    }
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
    // A number of 0 means nothing was stored and error says why. The notice is separate from that
    // and is shown first in either case.
    const int number = SubscriptionFile(state_.workFolder).add(subscription, known, notice, error);
    if (!notice.isEmpty())
        QMessageBox::information(this, windowTitle(), notice);
    if (number == 0) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    ShowStatus(known ? QStringLiteral("已经订阅过") : QStringLiteral("已订阅"),
               subscription.address);
}

void CSkylarkDlg::OnSubscriptions(bool updateAll) {
    DlgSubscriptions dialog(
        state_, [this](const QString& step, const QString& detail) { ShowStatus(step, detail); },
        this);
    // This has to come before exec, which returns only once the dialog has been closed.
    if (updateAll)
        dialog.updateAll();
    dialog.exec();
}

#include "dlgdownset.h"

#include "messagebox.h"
#include "settings/downlimits.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The fields are read as signed whole numbers and kept in 16 bits: "-1" is 65535, "65537" is 1,
// and a text that is not a number (or does not fit a signed 32-bit number) is 0.
uint16_t FieldValue(const QWidget* field) {
    bool ok = false;
    const int value = static_cast<const QLineEdit*>(field)->text().trimmed().toInt(&ok);
    return ok ? uint16_t(value) : 0;
}

} // namespace

CDlgDownSet::CDlgDownSet(ST_DOWNPARAM& record, ST_MORESETTINGS& more, QWidget* parent)
    : QDialog(parent)
    , record_(record)
    , more_(more) {
    setWindowTitle(QStringLiteral("设置"));
    auto* group = new QGroupBox(QStringLiteral("下载参数设置"), this);
    auto* form = new QFormLayout(group);
    const struct {
        int id;
        const char16_t* label;
        uint16_t value;
    } fields[] = {
        {IDC_THREADS, u"线程数(1~15)：", record.threadCount},
        {IDC_TIMEOUT, u"超时(S, >=10)：", record.timeoutSec},
        {IDC_MINSIZE, u"图片最小值(K)：", record.minSizeK},
        {IDC_MAXSIZE, u"图片最大值(K)：", record.maxSizeK},
    };
    for (const auto& field : fields) {
        auto* edit = new QLineEdit(QString::number(field.value), group);
        form->addRow(QString::fromUtf16(field.label), edit);
        controls_.insert(field.id, edit);
    }
    auto* interval = new QLineEdit(QString::number(more.pageIntervalMs / 1000.0), group);
    interval->setToolTip(QStringLiteral(
        "两次读取帖子页面之间至少等待的秒数；LOFTER 拒绝读得更快的请求。0 表示不等待。"));
    form->addRow(QStringLiteral("页面间隔(秒, 0~%1)：").arg(PAGE_INTERVAL_MAX_SEC), interval);
    controls_.insert(IDC_PAGEINTERVAL, interval);
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setDefault(true);
    controls_.insert(IDC_OK, ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &CDlgDownSet::OnOK);
}

void CDlgDownSet::OnOK() {
    const uint16_t threads = FieldValue(control(IDC_THREADS));
    const uint16_t timeout = FieldValue(control(IDC_TIMEOUT));
    bool intervalRead = false;
    const double interval = static_cast<const QLineEdit*>(control(IDC_PAGEINTERVAL))
                                ->text()
                                .trimmed()
                                .toDouble(&intervalRead);
    const uint16_t minSize = FieldValue(control(IDC_MINSIZE));
    const uint16_t maxSize = FieldValue(control(IDC_MAXSIZE));
    // A window that holds no size would refuse every picture; a time-out beyond an hour is
    // a typing slip that would hold every stalled picture that long.
    const bool sizesMeet = maxSize == 0 || minSize <= maxSize;
    if (threads < THREADS_MIN || threads > THREADS_MAX || timeout < TIMEOUT_MIN_SEC ||
        timeout > TIMEOUT_MAX_SEC || !sizesMeet || !intervalRead || !(interval >= 0) ||
        interval > PAGE_INTERVAL_MAX_SEC) {
        ShowMessage(this, QStringLiteral("参数错误"));
        return;
    }
    record_.threadCount = threads;
    record_.timeoutSec = timeout;
    record_.minSizeK = minSize;
    record_.maxSizeK = maxSize;
    more_.pageIntervalMs = int(std::lround(interval * 1000));
    accept();
}

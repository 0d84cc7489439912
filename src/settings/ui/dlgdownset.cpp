/*
 * Shows the download record and the further settings as a form and copies the form back when OK is
 * pressed. The constructor files each input widget in controls_ under its id, and OnOK fetches it
 * by that id and casts it to the type it was created with. OnOK parses and checks the typed fields
 * into locals before it assigns anything, so one bad field leaves both structures as they were.
 * The dialog changes memory only; writing the settings to disk is left to others.
 */
#include "dlgdownset.h"

#include "messagebox.h"
#include "settings/downlimits.h"

#include <QCheckBox>
#include <QComboBox>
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
    // The cast is not checked at run time: the id passed to control() must be one registered with
    // a QLineEdit. The same holds for the two readers below.
    const int value = static_cast<const QLineEdit*>(field)->text().trimmed().toInt(&ok);
    return ok ? uint16_t(value) : 0;
}

// A whole number from min to max in the field; false when it holds none.
bool ReadNumber(const QWidget* field, int min, int max, int& value) {
    bool ok = false;
    // value is overwritten even when the result is false (0 for text that is no number), so
    // callers pass a local and not the setting itself.
    value = static_cast<const QLineEdit*>(field)->text().trimmed().toInt(&ok);
    return ok && value >= min && value <= max;
}

// Seconds from 0 to maxSeconds, fractions allowed, as whole milliseconds.
bool ReadSeconds(const QWidget* field, int maxSeconds, int& milliseconds) {
    bool ok = false;
    const double seconds = static_cast<const QLineEdit*>(field)->text().trimmed().toDouble(&ok);
    if (!ok || !(seconds >= 0) || seconds > maxSeconds)
        return false;
    // 2.5 becomes 2500 and 0.0004 becomes 0. Rounding matters because a product can land just
    // below the whole number, and a plain cast would then lose a millisecond.
    milliseconds = int(std::lround(seconds * 1000));
    return true;
}

} // namespace

// Both structures are kept by reference and written in OnOK, so they must outlive the dialog.
CDlgDownSet::CDlgDownSet(ST_DOWNPARAM& record, ST_MORESETTINGS& more, QWidget* parent)
    : QDialog(parent)
    , record_(record)
    , more_(more) {
    setWindowTitle(QStringLiteral("设置"));
    auto* group = new QGroupBox(QStringLiteral("下载参数设置"), this);
    auto* form = new QFormLayout(group);
    // The rows appear in the order of this table. These are the fields of the 16-bit record; the
    // ones added below belong to ST_MORESETTINGS.
    const struct {
        int id;
        const char16_t* label;
        uint16_t value;
    } fields[] = {
        {IDC_THREADS, u"线程数(1~15)：", record.threadCount},
        {IDC_TIMEOUT, u"超时(S, 10~3600)：", record.timeoutSec},
        {IDC_MINSIZE, u"图片最小值(K)：", record.minSizeK},
        {IDC_MAXSIZE, u"图片最大值(K)：", record.maxSizeK},
    };
    for (const auto& field : fields) {
        auto* edit = new QLineEdit(QString::number(field.value), group);
        form->addRow(QString::fromUtf16(field.label), edit);
        // controls_ only looks widgets up. Their Qt parents own them and delete them with the
        // dialog.
        controls_.insert(field.id, edit);
    }
    const auto addField = [&](int id, const QString& label, const QString& value,
                              const QString& tip) {
        auto* edit = new QLineEdit(value, group);
        edit->setToolTip(tip);
        form->addRow(label, edit);
        controls_.insert(id, edit);
    };
    // Stored milliseconds are shown as seconds: 3000 as "3", 2500 as "2.5". QString::number keeps
    // six significant digits, enough for three before the point and three after it, so a value up
    // to the limit of 600 seconds comes back from ReadSeconds unchanged.
    addField(IDC_PAGEINTERVAL, QStringLiteral("页面间隔(秒, 0~%1)：").arg(PAGE_INTERVAL_MAX_SEC),
             QString::number(more.pageIntervalMs / 1000.0),
             QStringLiteral("两次读取帖子页面之间至少等待的秒数；LOFTER 拒绝读得更快的请求。"
                            "0 表示不等待。"));
    addField(IDC_APIINTERVAL, QStringLiteral("接口间隔(秒, 0~%1)：").arg(API_INTERVAL_MAX_SEC),
             QString::number(more.apiIntervalMs / 1000.0),
             QStringLiteral("两次调用客户端接口之间至少等待的秒数（标签、合集、文章）。"
                            "0 表示不等待。"));
    addField(IDC_LOWSPEED, QStringLiteral("最低速度(字节/秒)："),
             QString::number(more.lowSpeedBytesPerSec),
             QStringLiteral("一张图片的速度持续低于此值时按超时处理；0 表示不检查。"));
    addField(IDC_LOWSPEEDTIME, QStringLiteral("低速时长(S, 1~%1)：").arg(LOW_SPEED_SEC_MAX),
             QString::number(more.lowSpeedSec),
             QStringLiteral("速度低于最低速度持续这么久，这张图片即按超时处理。"));
    addField(IDC_LIMITRATE, QStringLiteral("限速(KB/s, 0为不限)："),
             QString::number(more.limitRateKBps),
             QStringLiteral("一次下载所有图片合计每秒最多读取的KB数；0 表示不限速。"));
    auto* source = new QComboBox(group);
    // The position of an entry is the number stored in listSource, so the order must follow
    // LIST_SOURCE_AUTO, LIST_SOURCE_WEB, LIST_SOURCE_APP.
    source->addItems(
        {QStringLiteral("自动"), QStringLiteral("网页归档"), QStringLiteral("客户端接口")});
    source->setCurrentIndex(more.listSource);
    source->setToolTip(QStringLiteral("自动：先用客户端接口（无需登录），不可用时改用网页归档。"));
    form->addRow(QStringLiteral("列表来源："), source);
    controls_.insert(IDC_LISTSOURCE, source);
    const auto addCheckBox = [&](int id, const QString& label, bool checked, const QString& tip) {
        auto* box = new QCheckBox(label, group);
        box->setChecked(checked);
        box->setToolTip(tip);
        // The empty label keeps the box in the column of the input fields, since it carries its
        // own text.
        form->addRow(QString(), box);
        controls_.insert(id, box);
    };
    addCheckBox(IDC_VIDEOS, QStringLiteral("下载视频"), more.downloadVideos, QString());
    addCheckBox(IDC_ONEALBUM, QStringLiteral("逐个相册下载"), more.oneAlbumAtATime,
                QStringLiteral("一个相册下载完才开始下一个相册；"
                               "不选时后面的相册会用上前面相册空出的线程。"));
    addCheckBox(IDC_READPAUSE, QStringLiteral("读取后暂停"), more.pauseAfterRead,
                QStringLiteral("每读取一块数据后暂停10毫秒，单张图片的速度约在10MB/s以内；"
                               "不选时按线路的速度读取。"));
    addCheckBox(IDC_SAVETEXT, QStringLiteral("保存帖子文字"), more.saveText,
                QStringLiteral("在相册文件夹里另存“帖子.txt”：标题、作者、发布时间、地址、"
                               "标签和帖子的文字。"));
    addCheckBox(
        IDC_EPUB, QStringLiteral("生成电子书"), more.makeBook,
        QStringLiteral("下载之后把这次下载的帖子做成一本 EPUB 电子书，保存在列表的文件夹里："
                       "合集按作者的顺序，其他按发布时间从早到晚。"));
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    // Enter in a text field then acts as OK and runs the same checks.
    ok->setDefault(true);
    controls_.insert(IDC_OK, ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &CDlgDownSet::OnOK);
}

void CDlgDownSet::OnOK() {
    // Text that is no number reads as 0. For threads and time-out that falls below the minimum and
    // is refused; for the two sizes it means no bound.
    const uint16_t threads = FieldValue(control(IDC_THREADS));
    const uint16_t timeout = FieldValue(control(IDC_TIMEOUT));
    const uint16_t minSize = FieldValue(control(IDC_MINSIZE));
    // 0 means no upper bound, so a minimum of 500 passes with a maximum of 0 and is refused with a
    // maximum of 100.
    const uint16_t maxSize = FieldValue(control(IDC_MAXSIZE));
    // A window that holds no size would refuse every picture; a time-out beyond an hour is
    // a typing slip that would hold every stalled picture that long.
    const bool sizesMeet = maxSize == 0 || minSize <= maxSize;
    // These collect the parsed values, so that more_ is not touched while a later field may still
    // fail.
    int lowSpeed = 0;
    int lowSpeedTime = 0;
    int limitRate = 0;
    int pageInterval = 0;
    int apiInterval = 0;
    // The chain stops at the first failure and leaves the remaining locals at 0; they are used
    // only when every check has passed.
    if (threads < THREADS_MIN || threads > THREADS_MAX || timeout < TIMEOUT_MIN_SEC ||
        timeout > TIMEOUT_MAX_SEC || !sizesMeet ||
        !ReadSeconds(control(IDC_PAGEINTERVAL), PAGE_INTERVAL_MAX_SEC, pageInterval) ||
        !ReadSeconds(control(IDC_APIINTERVAL), API_INTERVAL_MAX_SEC, apiInterval) ||
        !ReadNumber(control(IDC_LOWSPEED), 0, LOW_SPEED_BYTES_MAX, lowSpeed) ||
        !ReadNumber(control(IDC_LOWSPEEDTIME), 1, LOW_SPEED_SEC_MAX, lowSpeedTime) ||
        !ReadNumber(control(IDC_LIMITRATE), 0, LIMIT_RATE_MAX_KBPS, limitRate)) {
        ShowMessage(this, QStringLiteral("参数错误"));
        // Without accept() the dialog stays open with the typed text, ready to be corrected.
        return;
    }
    // Nothing from here on can be refused, so the two structures change together. Fields of more_
    // that the form does not offer, such as apiBase and gridColumns, keep their values.
    record_.threadCount = threads;
    record_.timeoutSec = timeout;
    record_.minSizeK = minSize;
    record_.maxSizeK = maxSize;
    more_.pageIntervalMs = pageInterval;
    more_.apiIntervalMs = apiInterval;
    more_.lowSpeedBytesPerSec = lowSpeed;
    more_.lowSpeedSec = lowSpeedTime;
    // A choice from the list needs no range check, nor do the check boxes that follow.
    more_.listSource = static_cast<const QComboBox*>(control(IDC_LISTSOURCE))->currentIndex();
    more_.downloadVideos = static_cast<const QCheckBox*>(control(IDC_VIDEOS))->isChecked();
    more_.oneAlbumAtATime = static_cast<const QCheckBox*>(control(IDC_ONEALBUM))->isChecked();
    more_.pauseAfterRead = static_cast<const QCheckBox*>(control(IDC_READPAUSE))->isChecked();
    more_.saveText = static_cast<const QCheckBox*>(control(IDC_SAVETEXT))->isChecked();
    more_.makeBook = static_cast<const QCheckBox*>(control(IDC_EPUB))->isChecked();
    more_.limitRateKBps = limitRate;
    // Closes the dialog with the Accepted result, by which a caller can tell OK from Escape.
    accept();
}

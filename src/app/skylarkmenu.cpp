/*
 * Builds the main window's menu bar and carries out what its entries choose. CreateSkylarkMenu
 * adds the menus one after another, and their entries call lambdas that go back to the dialog,
 * open a login page or the help page, or change settings. The settings live in the dialog's
 * AppState, indexed by the current site; they are read and written under settingsMutex and saved
 * to the work folder after a change. The check marks of the option toggles are only a display:
 * they are worked out again from the site's flags each time the settings menu opens.
 */
#include "skylarkmenu.h"

#include "aboutdlg.h"
#include "controlids.h"
#include "helppage.h"
#include "login/dlgwebopen.h"
#include "net/replyrecorder.h"
#include "settings/moresettings.h"
#include "settings/settingsfile.h"
#include "settings/ui/dlgdownset.h"
#include "settings/ui/dlgsaveset.h"
#include "settings/ui/historycombobox.h"
#include "settings/ui/messagebox.h"
#include "skylarkdlg.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// AddItem stores the id as the action's data, and UpdateToggles finds the toggles by it. A
// toggle's id must therefore differ from those of the other entries in its menu, and from 0, which
// is what a separator's missing data reads as.
enum MenuId : int {
    ID_FEEDBACK = 32772,
    ID_CONSULT = 32773,
    ID_SKIPDOWNLOADED = 32774,
    ID_ABOUT = 32775,
    ID_YUPOOBIG = 32776,
    ID_DOWNSET = 32778,
    ID_SAVESET = 32779,
    ID_LOGIN_QQ = 32781,
    ID_FIXORDER = 32799,
    ID_FIXFORMAT = 32800,
    ID_THUNDERONLY = 32802,
    ID_ORIGNAMEFILE = 32804,
    ID_MANUAL = 32806,
    ID_FILETOOLS = 32807,
    ID_TAOBAOMAIN = 32808,
    ID_OPENFOLDER = 32812,
    ID_TAOBAODESC = 32814,
    ID_ORIGINALPIC = 32816,
    ID_LOGIN_LOFTER = 32817,
    ID_GETLIKES = 32824,
    ID_SUBSCRIBE = 32830,
    ID_SUBSCRIPTIONS = 32831,
    ID_UPDATEALL = 32832,
    ID_SAVEREPLIES = 32833,
};

// Sites that own some toggles; in this program siteIndex is LOFTER, so those stay greyed.
constexpr int kSiteYupoo = 7;
constexpr int kSiteTaobao = 11;

// One checkable option of the settings menu. flag and clears are masks for the 16-bit options
// field in the site's save parameters. Building, refreshing and switching an entry all work from
// its row, so an option is added by adding a row to kToggles.
struct Toggle {
    int id;
    const char16_t* text;
    uint16_t flag;
    uint16_t clears; // the other flag of a pair that excludes each other
    int site;        // -1: every site
};

const Toggle kToggles[] = {
    {ID_THUNDERONLY, u"只生成迅雷下载列表", OPT_THUNDERONLY, 0, -1},
    {ID_ORIGNAMEFILE, u"生成图片原始名文件", OPT_ORIGNAMEFILE, 0, -1},
    {ID_FIXORDER, u"修正图片顺序", OPT_FIXORDER, 0, -1},
    {ID_FIXFORMAT, u"修正图片格式", OPT_FIXFORMAT, 0, -1},
    {ID_SKIPDOWNLOADED, u"不下载以前下载过的图片", OPT_SKIPDOWNLOADED, 0, -1},
    {ID_OPENFOLDER, u"下载完成后打开保存路径", OPT_OPENFOLDER, 0, -1},
    {ID_ORIGINALPIC, u"下载原图", OPT_ORIGINALPIC, 0, -1},
    {ID_TAOBAOMAIN, u"只下载淘宝宝贝主图", OPT_TAOBAOMAIN, OPT_TAOBAODESC, kSiteTaobao},
    {ID_TAOBAODESC, u"只下载宝贝描述里的图片", OPT_TAOBAODESC, OPT_TAOBAOMAIN, kSiteTaobao},
    {ID_YUPOOBIG, u"又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）", OPT_YUPOOBIG, 0,
     kSiteYupoo},
};
// Where the toggles stand in "<设置>": a separator goes before each of these.
constexpr int kToggleGroupStarts[] = {ID_THUNDERONLY, ID_FIXORDER, ID_TAOBAOMAIN};

struct Login {
    int id;
    const char16_t* text;
    const char* url;
};

// ID_LOGIN_QQ's address is completed by QQZoneAddress.
const Login kLogins[] = {
    {ID_LOGIN_LOFTER, u"LOFTER", "https://www.lofter.com/front/login"},
    {ID_LOGIN_QQ, u"QQ空间/QQ群", "https://user.qzone.qq.com/"},
    {32782, u"腾讯微博（登录时勾上下次自动登录）", "https://t.qq.com/"},
    {32789, u"百度", "https://passport.baidu.com/v2/?login"},
    {32790, u"网易", "https://reg.163.com/"},
    {32791, u"人人", "http://www.renren.com/"},
    {32792, u"又拍（下载器没弹窗提示你登录，就不要在这里登录）", "https://www.yupoo.com/login/"},
    {32793, u"美空", "https://www.moko.cc/login.html"},
    {32794, u"新浪微博（登录时勾上下次自动登录）", "https://passport.weibo.cn/signin/login"},
    {32803, u"淘宝（强烈建议用小号登录）", "https://login.taobao.com/"},
    {32813, u"56", "https://www.56.com/"},
    {32815, u"虎扑", "https://passport.hupu.com/pc/login"},
    // The user types any address there; LOFTER's home is where most want to go.
    {32795, u"自定义登录", "https://www.lofter.com/"},
};

QAction* AddItem(QMenu* menu, int id, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

void ToggleOption(AppState& state, const Toggle& toggle) {
    // Held until the settings are written, so that no other holder of the mutex changes the record
    // between the switch and the save.
    std::lock_guard lock(state.settingsMutex);
    uint16_t& options = state.softData.saveParams[state.listed.siteIndex].options;
    // Drops the partner's flag first, then flips the option's own. With OPT_TAOBAODESC set,
    // choosing OPT_TAOBAOMAIN clears the former and sets the latter; choosing it again leaves both
    // unset. Where clears is 0, the mask ~0 keeps the other flags as they are.
    options = uint16_t((options & ~toggle.clears) ^ toggle.flag);
    SaveSettings(state.softData, state.workFolder);
}

// Runs the dialog on a copy of the current site's record, so that jobs reading the settings
// meanwhile never see half an edit; OK puts the copy back and saves.
template <typename Dialog, typename Record>
void EditSettings(CSkylarkDlg& dlg, Record (ST_SOFTDATA::*records)[SITE_COUNT]) {
    AppState& state = dlg.state();
    Record record;
    {
        // The lock covers only the copying. Held across exec, it would make jobs that need the
        // settings wait for as long as the dialog stays open.
        std::lock_guard lock(state.settingsMutex);
        record = (state.softData.*records)[state.listed.siteIndex];
    }
    Dialog dialog(record, &dlg);
    // Any result but Accepted drops the edited copy and leaves both the settings and their file
    // untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::lock_guard lock(state.settingsMutex);
    (state.softData.*records)[state.listed.siteIndex] = record;
    SaveSettings(state.softData, state.workFolder);
}

// The download dialog edits the site's record and the settings soft.dat has no room for.
void EditDownloadSettings(CSkylarkDlg& dlg) {
    AppState& state = dlg.state();
    ST_DOWNPARAM record;
    ST_MORESETTINGS more;
    {
        // Both records are copied under one lock and later put back under one, so a holder of the
        // mutex never sees one of them edited and the other not.
        std::lock_guard lock(state.settingsMutex);
        record = state.softData.downParams[state.listed.siteIndex];
        more = state.moreSettings;
    }
    CDlgDownSet dialog(record, more, &dlg);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::lock_guard lock(state.settingsMutex);
    state.softData.downParams[state.listed.siteIndex] = record;
    state.moreSettings = more;
    SaveSettings(state.softData, state.workFolder);
    SaveMoreSettings(state.moreSettings, state.workFolder);
}

void OpenLogin(CSkylarkDlg& dlg, const Login& login) {
    QString url = QString::fromLatin1(login.url);
    if (login.id == ID_LOGIN_QQ) {
        // If the control is no combo box the cast gives null, and the index -1 passed below makes
        // QQZoneAddress return the site's plain address.
        const auto* subKind = qobject_cast<QComboBox*>(dlg.control(IDC_SUBKIND));
        url = QQZoneAddress(dlg.historyBox(IDC_ADDRESS)->currentText(),
                            subKind != nullptr ? subKind->currentIndex() : -1);
    }
    OpenLoginBrowser(&dlg, url, dlg.state().workFolder);
}

// Check marks and greyed states follow the current site's flags each time "<设置>" opens.
void UpdateToggles(CSkylarkDlg& dlg, QMenu* menu) {
    AppState& state = dlg.state();
    std::lock_guard lock(state.settingsMutex);
    const uint16_t options = state.softData.saveParams[state.listed.siteIndex].options;
    for (QAction* action : menu->actions()) {
        for (const Toggle& toggle : kToggles) {
            // Separators and the two dialog entries match no row of the table and are left alone.
            if (action->data().toInt() != toggle.id)
                continue;
            // setChecked can emit toggled but never triggered. The option entries are connected to
            // triggered, so this refresh does not run ToggleOption and flip the flags it has just
            // read.
            action->setChecked((options & toggle.flag) != 0);
            action->setEnabled(toggle.site < 0 || toggle.site == state.listed.siteIndex);
        }
    }
}

// Every reply from now on goes into a folder of its own below the work folder, until the item is
// turned off; the user is told where, to attach it to a bug report.
void KeepRepliesFor(CSkylarkDlg& dlg, QAction& keepReplies, bool on) {
    if (!on) {
        KeepRepliesIn(QString());
        return;
    }
    // The work folder's path must end with a slash, since none is added here. The time in the name
    // gives each switching-on its own folder, down to the second; mkpath also succeeds if the
    // folder is already there.
    const QString folder = dlg.state().workFolder + QStringLiteral("replies/") +
                           QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss");
    if (!QDir().mkpath(folder)) {
        // Nothing is kept, so the switch must not say otherwise.
        const QSignalBlocker quiet(keepReplies);
        // Unchecking would emit toggled and run this function again with on false; the blocker
        // above prevents that.
        keepReplies.setChecked(false);
        ShowMessage(&dlg,
                    QStringLiteral("无法创建文件夹“%1”").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    KeepRepliesIn(folder);
    ShowMessage(
        &dlg, QStringLiteral(
                  "从现在起服务器的回复保存在“%1”，每个请求一个文件；Cookie 和登录信息"
                  "写作 ***，图片内容不保存。重现问题后关闭此项，把这个文件夹打包附在问题反馈里。")
                  .arg(QDir::toNativeSeparators(folder)));
}

void LoginMenu(CSkylarkDlg& dlg, QMenuBar* bar) {
    QMenu* menu = bar->addMenu(QStringLiteral("<登录>"));
    for (const Login& login : kLogins) {
        QAction* action = AddItem(menu, login.id, QString::fromUtf16(login.text));
        // The lambda may keep its reference to login after the loop because it refers to an
        // element of kLogins, which lives as long as the program. The same holds for the rows of
        // kToggles in SettingsMenu. With dlg as the context object, the connection ends when the
        // dialog is destroyed.
        QObject::connect(action, &QAction::triggered, &dlg,
                         [&dlg, &login] { OpenLogin(dlg, login); });
    }
}

void SettingsMenu(CSkylarkDlg& dlg, QMenuBar* bar) {
    QMenu* menu = bar->addMenu(QStringLiteral("<设置>"));
    QObject::connect(AddItem(menu, ID_DOWNSET, QStringLiteral("下载参数设置")), &QAction::triggered,
                     &dlg, [&dlg] { EditDownloadSettings(dlg); });
    QObject::connect(AddItem(menu, ID_SAVESET, QStringLiteral("文件名设置")), &QAction::triggered,
                     &dlg, [&dlg] { EditSettings<CDlgSaveSet>(dlg, &ST_SOFTDATA::saveParams); });
    for (const Toggle& toggle : kToggles) {
        // This gives three groups below the two dialog entries: two options from ID_THUNDERONLY,
        // five from ID_FIXORDER and three from ID_TAOBAOMAIN. Moving a row in kToggles can
        // therefore move a separator as well.
        if (std::find(std::begin(kToggleGroupStarts), std::end(kToggleGroupStarts), toggle.id) !=
            std::end(kToggleGroupStarts))
            menu->addSeparator();
        QAction* action = AddItem(menu, toggle.id, QString::fromUtf16(toggle.text));
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, &dlg,
                         [&dlg, &toggle] { ToggleOption(dlg.state(), toggle); });
    }
    // A click changes the mark of the clicked entry only. If ToggleOption also cleared the
    // partner's flag, the partner loses its mark here, when the menu is next opened.
    QObject::connect(menu, &QMenu::aboutToShow, &dlg, [&dlg, menu] { UpdateToggles(dlg, menu); });
}

// Kept for the layout users know; the whole drop-down is greyed and cannot be opened.
void ImportExportMenu(QMenuBar* bar) {
    QMenu* menu = bar->addMenu(QStringLiteral("<导入/导出>"));
    AddItem(menu, 32811, QStringLiteral("导入下载文件并开始下载"));
    menu->addSeparator();
    AddItem(menu, 32809, QStringLiteral("导出下载文件"));
    AddItem(menu, 32810, QStringLiteral("导出迅雷下载列表"));
    menu->setEnabled(false);
}

void SubscriptionMenu(CSkylarkDlg& dlg, QMenuBar* bar) {
    QMenu* menu = bar->addMenu(QStringLiteral("<订阅>"));
    QObject::connect(AddItem(menu, ID_SUBSCRIBE, QStringLiteral("订阅当前地址")),
                     &QAction::triggered, &dlg, [&dlg] { dlg.OnSubscribe(); });
    QObject::connect(AddItem(menu, ID_SUBSCRIPTIONS, QStringLiteral("订阅管理…")),
                     &QAction::triggered, &dlg, [&dlg] { dlg.OnSubscriptions(false); });
    menu->addSeparator();
    QObject::connect(AddItem(menu, ID_UPDATEALL, QStringLiteral("全部更新")), &QAction::triggered,
                     &dlg, [&dlg] { dlg.OnSubscriptions(true); });
}

void HelpMenus(CSkylarkDlg& dlg, QMenuBar* bar) {
    QMenu* tools = bar->addMenu(QStringLiteral("<辅助功能>"));
    // Lists the posts the blog in the address box liked, as "获取相册" lists its own.
    QObject::connect(AddItem(tools, ID_GETLIKES, QStringLiteral("获取喜欢")), &QAction::triggered,
                     &dlg, [&dlg] { dlg.OnGetLikes(); });
    QAction* keepReplies =
        AddItem(tools, ID_SAVEREPLIES, QStringLiteral("保存服务器回复（排错用）"));
    keepReplies->setCheckable(true);
    // Unlike the option entries this one uses toggled, which carries the new state and also fires
    // when code changes the mark. That is why KeepRepliesFor has to block signals when it takes
    // the mark back.
    QObject::connect(keepReplies, &QAction::toggled, &dlg,
                     [&dlg, keepReplies](bool on) { KeepRepliesFor(dlg, *keepReplies, on); });
    tools->addSeparator();
    // The maker's pages (manual, file tools, questions, feedback) are the help page the program
    // carries.
    const auto openHelp = [&dlg] {
        OpenHelpPage(&dlg);
    };
    // Each connection stores its own copy of openHelp, so the lambda can go out of scope when this
    // function returns.
    QObject::connect(AddItem(tools, ID_FILETOOLS, QStringLiteral("文件处理")), &QAction::triggered,
                     &dlg, openHelp);
    // A disabled entry made of 13 spaces serves as a gap on the bar, setting the help menu apart
    // from the others.
    bar->addAction(QString(13, u' '))->setEnabled(false);

    QMenu* help = bar->addMenu(QStringLiteral("<帮助>"));
    const std::pair<int, const char16_t*> pages[] = {
        {ID_MANUAL, u"使用说明"}, {ID_CONSULT, u"软件咨询"}, {ID_FEEDBACK, u"问题反馈"}};
    for (const auto& [id, text] : pages)
        QObject::connect(AddItem(help, id, QString::fromUtf16(text)), &QAction::triggered, &dlg,
                         openHelp);
    help->addSeparator();
    QObject::connect(AddItem(help, ID_ABOUT, QStringLiteral("版本信息")), &QAction::triggered, &dlg,
                     [&dlg] { CAboutDlg(&dlg).exec(); });
}

} // namespace

// The dialog's controls must exist before this is called, because the two link labels are looked
// up and connected at once. The bar is a child of dlg, which deletes it.
QMenuBar* CreateSkylarkMenu(CSkylarkDlg& dlg) {
    auto* bar = new QMenuBar(&dlg);
    LoginMenu(dlg, bar);
    SettingsMenu(dlg, bar);
    ImportExportMenu(bar);
    SubscriptionMenu(dlg, bar);
    HelpMenus(dlg, bar);
    // The cast is unchecked, so both ids have to belong to QLabel controls.
    for (int id : {IDC_HOMELINK, IDC_UPDATELINK})
        QObject::connect(static_cast<QLabel*>(dlg.control(id)), &QLabel::linkActivated, &dlg,
                         [&dlg] { OpenHelpPage(&dlg); });
    return bar;
}

QString QQZoneAddress(const QString& addressText, int subKindIndex) {
    QString url = QStringLiteral("https://user.qzone.qq.com/");
    const QString number = addressText.trimmed();
    // Only ASCII digits count; QChar::isDigit would also accept digits of other scripts. For empty
    // text all_of is true, and the append below then adds nothing.
    const bool digitsOnly =
        std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // With index 0, " 12345 " is trimmed and 12345 is appended. With "12345a", or with any other
    // index, the plain address is returned.
    if (subKindIndex == 0 && digitsOnly)
        url += number;
    return url;
}

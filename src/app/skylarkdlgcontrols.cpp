// The controls of the main window, as dialog template 102 arranges them.
#include "skylarkdlg.h"

#include "anchors.h"
#include "controlids.h"
#include "dialogunits.h"
#include "linkctrl.h"
#include "mygridctrl.h"
#include "settings/ui/historycombobox.h"
#include "skylarkmenu.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The template's size, in dialog units.
constexpr int kClientWidth = 471;
constexpr int kClientHeight = 323;

// Gives a drop-down list as many visible entries as its list extent holds.
void FitListExtent(QComboBox* box, int extentPixels) {
    // Four pixels are added to the font height for each entry. With a font height of 16, an extent
    // of 325 and a box 25 high, 300 / 20 gives 15 entries; a part entry is dropped, and an extent
    // smaller than the box still gives one.
    const int entry = box->fontMetrics().height() + 4;
    box->setMaxVisibleItems(std::max(1, (extentPixels - box->height()) / entry));
}

} // namespace

// Runs before OnInitDialog, which already writes to the grid, the address box and controls looked
// up by id. The controls are children of client, so the coordinates below are relative to it and
// start under the menu bar.
void CSkylarkDlg::CreateControls() {
    const DialogUnits du(font());
    auto* client = new QWidget(this);
    // The template's size is the least the window takes; it may grow from there.
    const QSize templateSize(du.x(kClientWidth), du.y(kClientHeight));
    client->setMinimumSize(templateSize);
    client->resize(templateSize);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // The layout passes the minimum size of client on to the dialog, so the user cannot shrink the
    // window below the template.
    frame->setSizeConstraint(QLayout::SetMinimumSize);
    frame->addWidget(client);

    auto place = [&](int id, QWidget* control, int x, int y, int width, int height) {
        QRect area = du.rect(x, y, width, height);
        // A check box's mark takes more room here than the template allowed for it.
        if (qobject_cast<QCheckBox*>(control) != nullptr)
            area.setWidth(std::max(area.width(), control->sizeHint().width()));
        control->setGeometry(area);
        // An id of 0 is for a control that is not looked up later; control() cannot find it.
        if (id != 0)
            controls_.insert(id, control);
    };
    // A combo box is as tall as its font makes it; the template's height is its list's extent.
    auto placeCombo = [&](int id, QComboBox* box, int x, int y, int width, int listHeight) {
        const QRect area = du.rect(x, y, width, listHeight);
        // FitListExtent subtracts the box's height, so the geometry has to be set first.
        box->setGeometry(area.x(), area.y(), area.width(), box->sizeHint().height());
        FitListExtent(box, area.height());
        controls_.insert(id, box);
    };

    // Made before the grid and the links that lie inside it, because Qt stacks later siblings on
    // top. The group spans 3 to 468 across and 52 to 298 down, the grid 6 to 465 and 64 to 295.
    place(IDC_ALBUMGROUP, new QGroupBox(QStringLiteral("相册列表"), client), 3, 52, 465, 246);
    place(IDC_STATE1, new QLabel(QStringLiteral("state1"), client), 12, 1, 99, 11);
    place(IDC_STATE2, new QLabel(QStringLiteral("state2"), client), 119, 1, 269, 11);
    // The start-up notice covers both status lines until the first listing hides it.
    auto* notice = new QLabel(client);
    // A label paints no background by default, so without this the two status texts beneath would
    // show through.
    notice->setAutoFillBackground(true);
    place(IDC_STARTNOTICE, notice, 7, 1, 381, 16);

    site_ = new QComboBox(client);
    placeCombo(IDC_SITE, site_, 7, 20, 70, 400);
    subKind_ = new QComboBox(client);
    placeCombo(IDC_SUBKIND, subKind_, 79, 20, 53, 200);
    // The row runs 7 to 77, 79 to 132 and 134 to 386. These are only starting places:
    // OnSiteSelChange widens the address box over the sub-kind box whenever that is hidden.
    address_ = new CHistoryComboBox(client);
    placeCombo(IDC_ADDRESS, address_, 134, 20, 252, 162);

    auto* getList = new QPushButton(QStringLiteral("获取相册"), client);
    getList->setDefault(true);
    place(IDC_GETLIST, getList, 389, 19, 36, 13);
    auto* download = new QPushButton(QStringLiteral("下载"), client);
    download->setEnabled(false);
    place(IDC_DOWNLOAD, download, 430, 19, 36, 13);

    place(0, new QLabel(QStringLiteral("保存路径:"), client), 7, 40, 31, 10);
    savePath_ = new CHistoryComboBox(client);
    placeCombo(IDC_SAVEPATH, savePath_, 40, 38, 346, 151);
    auto* setFolder = new QPushButton(QStringLiteral("设置"), client);
    place(IDC_SETFOLDER, setFolder, 389, 38, 36, 13);
    auto* openFolder = new QPushButton(QStringLiteral("打开"), client);
    place(IDC_OPENFOLDER, openFolder, 430, 38, 36, 13);

    grid_ = new CMyGridCtrl(client);
    place(IDC_GRID, grid_, 6, 64, 459, 231);
    grid_->setMinimumSize(grid_->size());
    struct GridLink {
        int id;
        const char* text;
        void (CSkylarkDlg::*onClick)();
    };
    const GridLink gridLinks[] = {{IDC_EXPORTLINK, "导出", &CSkylarkDlg::OnExportLink},
                                  {IDC_FILTERLINK, "筛选", &CSkylarkDlg::OnFilterLink},
                                  {IDC_FINDLINK, "查找", &CSkylarkDlg::OnFindLink}};
    // The links start at 316, 346 and 376 and are 21 wide, so the last ends at 397, short of the
    // check box at 402.
    int linkX = 316;
    for (const GridLink& gridLink : gridLinks) {
        auto* link = new CLinkCtrl(QString::fromUtf8(gridLink.text), client);
        place(gridLink.id, link, linkX, 53, 21, 8);
        connect(link, &QLabel::linkActivated, this, gridLink.onClick);
        linkX += 30;
    }
    thumbBox_ = new QCheckBox(QStringLiteral("预览图"), client);
    place(IDC_THUMBMODE, thumbBox_, 402, 53, 32, 10);
    selectAll_ = new QCheckBox(QStringLiteral("全选"), client);
    place(IDC_SELECTALL, selectAll_, 441, 53, 23, 10);
    const int rateLinks[] = {IDC_RATELINK1, IDC_RATELINK2, IDC_RATELINK3};
    for (int i = 0; i < 3; ++i) {
        auto* rate = new CLinkCtrl(QStringLiteral("好评"), client);
        // Hidden links are placed and registered all the same, so showing one later takes only its
        // id.
        rate->hide();
        place(rateLinks[i], rate, 223 + 23 * i, 53, 21, 8);
    }

    place(IDC_BOTTOMNOTE, new QLabel(client), 4, 301, 265, 8);
    auto* update = new CLinkCtrl(QStringLiteral("程序有更新"), client);
    update->hide();
    place(IDC_UPDATELINK, update, 273, 300, 35, 9);
    auto* home = new CLinkCtrl(QStringLiteral("云雀 Skylark"), client);
    home->setEnabled(false);
    home->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(IDC_HOMELINK, home, 315, 300, 152, 9);

    connect(getList, &QPushButton::clicked, this, &CSkylarkDlg::OnGetList);
    connect(download, &QPushButton::clicked, this, &CSkylarkDlg::OnDownload);
    connect(setFolder, &QPushButton::clicked, this, &CSkylarkDlg::OnSetFolder);
    connect(openFolder, &QPushButton::clicked, this, &CSkylarkDlg::OnOpenFolder);
    connect(address_, &CHistoryComboBox::editChanged, this, &CSkylarkDlg::OnAddressEditChange);
    connect(address_, &CHistoryComboBox::entryChosen, this, &CSkylarkDlg::OnAddressSelChange);
    // activated comes only from a choice of the user. Code that calls setCurrentIndex, such as
    // OnAddressEditChange, must therefore call OnSiteSelChange itself.
    connect(site_, &QComboBox::activated, this, &CSkylarkDlg::OnSiteSelChange);
    // clicked, unlike toggled, is not sent by setChecked, so ResetGrid clearing "全选" and
    // OnThumbMode turning its box back do not run these two handlers again.
    connect(thumbBox_, &QCheckBox::clicked, this, &CSkylarkDlg::OnThumbMode);
    connect(selectAll_, &QCheckBox::clicked, this, &CSkylarkDlg::OnSelectAll);
    frame->setMenuBar(CreateSkylarkMenu(*this));
    // Has to follow the placing: it finds the controls by id, and control() gives a null pointer
    // for an id that was not registered.
    AnchorControls(client);
}

// What grows with the window: the grid and its group, the address and save-path boxes and the
// second status line; the buttons and links at the right edge and the lines at the bottom keep
// their distance to it.
void CSkylarkDlg::AnchorControls(QWidget* client) {
    using A = Anchors;
    // The first status line and the two selectors have no entry, so they keep their place and size
    // at the top left.
    const std::pair<int, int> edges[] = {
        {IDC_ALBUMGROUP, A::Left | A::Top | A::Right | A::Bottom},
        {IDC_GRID, A::Left | A::Top | A::Right | A::Bottom},
        {IDC_STATE2, A::Left | A::Top | A::Right},
        {IDC_STARTNOTICE, A::Left | A::Top | A::Right},
        {IDC_ADDRESS, A::Left | A::Top | A::Right},
        {IDC_SAVEPATH, A::Left | A::Top | A::Right},
        {IDC_GETLIST, A::Top | A::Right},
        {IDC_DOWNLOAD, A::Top | A::Right},
        {IDC_SETFOLDER, A::Top | A::Right},
        {IDC_OPENFOLDER, A::Top | A::Right},
        {IDC_EXPORTLINK, A::Top | A::Right},
        {IDC_FILTERLINK, A::Top | A::Right},
        {IDC_FINDLINK, A::Top | A::Right},
        {IDC_THUMBMODE, A::Top | A::Right},
        {IDC_SELECTALL, A::Top | A::Right},
        {IDC_RATELINK1, A::Top | A::Right},
        {IDC_RATELINK2, A::Top | A::Right},
        {IDC_RATELINK3, A::Top | A::Right},
        {IDC_BOTTOMNOTE, A::Left | A::Bottom},
        {IDC_UPDATELINK, A::Left | A::Bottom},
        {IDC_HOMELINK, A::Right | A::Bottom},
    };
    // OnSiteSelChange tests this pointer and, once it is set, calls rebase after resizing the
    // address box by hand.
    anchors_ = new Anchors(client);
    for (const auto& [id, anchored] : edges)
        anchors_->anchor(control(id), anchored);
}

/*
 * Edits how saved pictures and album folders are named: six short texts and two choices, all held
 * in one ST_SAVEPARAM. The constructor fills the widgets from the record and files them by id in
 * controls_, while the two button groups carry the stored numbers as their button ids. OnOK goes
 * the other way and writes the record in place. It has no refusal: a text that is too long is cut,
 * and a missing choice falls back to the first one.
 */
#include "dlgsaveset.h"

#include "messagebox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The first kTextMax units, one fewer when the cut would split a surrogate pair.
QString CutText(const QString& text) {
    // SetFieldText also cuts to its field, but it counts units only and could store half of a
    // surrogate pair.
    qsizetype count = std::min<qsizetype>(text.size(), CDlgSaveSet::kTextMax);
    // count - 1 is a valid index here: the text is longer than the cut, and kTextMax must be at
    // least 1.
    if (count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

} // namespace

// The record is held by reference and written in OnOK, so it must outlive the dialog.
CDlgSaveSet::CDlgSaveSet(ST_SAVEPARAM& record, QWidget* parent)
    : QDialog(parent)
    , record_(record)
    , nameBase_(new QButtonGroup(this))
    , albumFolder_(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("设置"));
    // The field is taken as a reference to an array, because FieldText gets the length from the
    // type; a plain pointer would lose it.
    auto edit = [this](int id, const char16_t(&field)[SAVE_TEXT_UNITS], QWidget* box) {
        auto* line = new QLineEdit(FieldText(field), box);
        controls_.insert(id, line);
        return line;
    };
    auto radio = [this](int id, const QString& text, QButtonGroup* group, int index, QWidget* box) {
        auto* button = new QRadioButton(text, box);
        // index becomes the button's id in the group, and it is the number that OnOK stores in the
        // record.
        group->addButton(button, index);
        controls_.insert(id, button);
        return button;
    };

    auto* names = new QGroupBox(QStringLiteral("文件名"), this);
    auto* nameGrid = new QGridLayout(names);
    nameGrid->addWidget(new QLabel(QStringLiteral("前缀"), names), 0, 0);
    nameGrid->addWidget(edit(IDC_FILEPREFIX, record.filePrefix, names), 0, 1);
    // The ids 0, 1 and 2 are the values of nameBase. Buttons may change places on the form, but
    // each must keep its number or existing records change meaning.
    nameGrid->addWidget(radio(IDC_NAMEDESC, QStringLiteral("描述"), nameBase_, 0, names), 0, 2);
    nameGrid->addWidget(radio(IDC_NAMENUMBER, QStringLiteral("序号"), nameBase_, 1, names), 0, 3);
    nameGrid->addWidget(radio(IDC_NAMEURL, QStringLiteral("网址"), nameBase_, 2, names), 0, 4);
    nameGrid->addWidget(new QLabel(QStringLiteral("后缀"), names), 0, 5);
    nameGrid->addWidget(edit(IDC_FILESUFFIX, record.fileSuffix, names), 0, 6);
    nameGrid->addWidget(edit(IDC_REPLACEFROM, record.replaceFrom, names), 1, 1);
    // Spans the three columns of the radio buttons, so the two replacement texts stand under the
    // prefix and the suffix.
    nameGrid->addWidget(new QLabel(QStringLiteral("替换为"), names), 1, 2, 1, 3, Qt::AlignCenter);
    nameGrid->addWidget(edit(IDC_REPLACETO, record.replaceTo, names), 1, 6);

    auto* albums = new QGroupBox(QStringLiteral("相册路径(相册名)"), this);
    auto* albumGrid = new QGridLayout(albums);
    albumGrid->addWidget(new QLabel(QStringLiteral("前缀"), albums), 0, 0);
    albumGrid->addWidget(edit(IDC_ALBUMPREFIX, record.albumPrefix, albums), 0, 1);
    // 0 gives each album its folder and 1 gives none, as albumFolderMode stores them.
    albumGrid->addWidget(radio(IDC_ALBUMNAME, QStringLiteral("相册名"), albumFolder_, 0, albums), 0,
                         2);
    albumGrid->addWidget(radio(IDC_ALBUMNONE, QStringLiteral("无"), albumFolder_, 1, albums), 0, 3);
    albumGrid->addWidget(new QLabel(QStringLiteral("后缀"), albums), 0, 4);
    albumGrid->addWidget(edit(IDC_ALBUMSUFFIX, record.albumSuffix, albums), 0, 5);

    // button() returns null for a number without a button, such as a nameBase of 7 from the file,
    // and the group then starts with nothing checked.
    if (QAbstractButton* base = nameBase_->button(record.nameBase))
        base->setChecked(true);
    if (QAbstractButton* mode = albumFolder_->button(record.albumFolderMode))
        mode->setChecked(true);

    // The link leads nowhere; it is there so that a click emits linkActivated, which opens the
    // help.
    auto* help = new QLabel(QStringLiteral("<a href=\"#\">前后缀说明</a>"), this);
    controls_.insert(IDC_HELPLINK, help);
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setDefault(true);
    controls_.insert(IDC_OK, ok);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(albums);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &CDlgSaveSet::OnOK);
    connect(help, &QLabel::linkActivated, this, &CDlgSaveSet::OnHelp);
}

void CDlgSaveSet::OnOK() {
    // A record may come with a value outside the group; no button is then checked, and the
    // first entry stands in.
    const int nameBase = std::max(0, nameBase_->checkedId());
    // checkedId() is -1 when no button is checked, and max turns that into 0.
    const int albumFolderMode = std::max(0, albumFolder_->checkedId());
    // Each entry refers to the record's own array, so SetFieldText below writes straight into the
    // record and still knows the field's size.
    const struct {
        int id;
        char16_t (&field)[SAVE_TEXT_UNITS];
    } texts[] = {
        {IDC_FILEPREFIX, record_.filePrefix},   {IDC_FILESUFFIX, record_.fileSuffix},
        {IDC_REPLACEFROM, record_.replaceFrom}, {IDC_REPLACETO, record_.replaceTo},
        {IDC_ALBUMPREFIX, record_.albumPrefix}, {IDC_ALBUMSUFFIX, record_.albumSuffix},
    };
    // The texts are not trimmed, since a blank can be meant, as at the end of the prefix "?2) ".
    // SetFieldText zeroes the rest of the field, so nothing of a longer earlier text remains.
    for (const auto& text : texts)
        SetFieldText(text.field, CutText(static_cast<QLineEdit*>(control(text.id))->text()));
    // The options flags are not shown in this dialog and stay as they were stored.
    record_.nameBase = uint8_t(nameBase);
    record_.albumFolderMode = uint8_t(albumFolderMode);
    accept();
}

void CDlgSaveSet::OnHelp() {
    ShowMessage(this, SaveSetHelpText());
}

// The escapes such as ?2 are only described here. The dialog neither expands nor checks them and
// stores them as typed, so this text has to be kept in step with the code that expands them.
QString SaveSetHelpText() {
    return QStringLiteral(
        "设置前后缀，可以在图片本来的文件名前后加上指定的字符\n"
        "例如：图片本来的文件名为abc.jpg，前缀为空，后缀为_com\n"
        "则图片保存为abc_com.jpg\n"
        "又如：图片本来的文件名为abc.jpg，前缀为www.，后缀为_com\n"
        "则图片保存为www.abc_com.jpg\n"
        "相册名那里前后缀一样\n"
        "同时，支持转义字符，当前后缀中含有转义字符时，程序会将转义字符转换为转义字符所表示的字符串"
        "\n"
        "转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?4,?5,?9）：\n"
        "?1:相册名称\n?2:图片在相册中的序号\n?3:相册在列表中的序号(格式为：1,2,3...)\n"
        "?4:作者(文章所在博客的名称)\n?5:发布日期(格式为：2024-01-31)\n?6:选中的相册数\n?7:"
        "总共的相册数(选中的+未选中的)\n"
        "?9:相册在列表中的序号(格式为：0001,0002,0003...)");
}

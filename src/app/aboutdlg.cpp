/*
 * Builds the small modal-style window in its constructor: a group with the icon beside two lines
 * of text, and below it one button that closes the dialog.
 */
#include "aboutdlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于"));
    auto* group = new QGroupBox(QStringLiteral("云雀 Skylark"), this);
    auto* icon = new QLabel(group);
    const int side = style()->pixelMetric(QStyle::PM_LargeIconSize);
    icon->setPixmap(windowIcon().pixmap(side, side)); // the icon of the window that opens it
    auto* version =
        new QLabel(QStringLiteral("版本号：") + QLatin1String(SKYLARK_ABOUT_VERSION), group);
    // The control's number becomes its object name, so the label can be found by that number
    // whatever its text.
    version->setObjectName(QString::number(IDC_VERSION));
    auto* text = new QLabel(QStringLiteral("云雀LOFTER收藏家：成批收藏 LOFTER 博客的图片"), group);
    text->setObjectName(QString::number(IDC_ABOUTTEXT));
    auto* lines = new QVBoxLayout;
    lines->addWidget(version);
    lines->addWidget(text);
    // Constructing the layout with the group installs it there; the nested column joins it through
    // addLayout.
    auto* row = new QHBoxLayout(group);
    row->addWidget(icon);
    row->addLayout(lines);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    // The Ok button has the accept role, so clicking it makes the box emit accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

/*
 * Shows one text modally and returns once the user closes the box.
 */
#include "messagebox.h"

#include <QMessageBox>

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("云雀LOFTER收藏家"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

/*
 * Saves the grid's rows as CSV text, taking what the cells display rather than the albums behind
 * them.
 */
#include "mygridctrl.h"

#include "csvexport.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

void CMyGridCtrl::ExportCsv() {
    QFileDialog dialog(window(), QString(), QString(),
                       QStringLiteral("导出后，自行调整列宽(*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() == QDialog::Accepted)
        WriteCsv(dialog.selectedFiles().value(0));
}

// Hidden columns are left out, so the file follows the columns chosen for the list. An existing
// file is emptied as soon as it is opened.
bool CMyGridCtrl::WriteCsv(const QString& path) {
    QList<QStringList> rows;
    for (int row = 0; row < model_->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model_->columnCount(); ++column) {
            if (!isColumnHidden(column))
                cells.append(model_->index(row, column).data().toString());
        }
        rows.append(cells);
    }
    QFile file(path);
    // A failed export must not pass for a finished one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(CsvLines(rows)) < 0 ||
        !file.flush()) {
        // flush() is part of the test because QFile buffers: write() can succeed and the disk
        // still refuse the data.
        QMessageBox::warning(this, QString(),
                             QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

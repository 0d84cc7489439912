/*
 * Searches the displayed cell texts row by row, starting beside the start row and ending at the
 * grid's edge without wrapping round.
 */
#include "mygridctrl.h"

#include <QMessageBox>

bool CMyGridCtrl::FindInGrid(int start, const QString& keyword, bool forward, bool ignoreCase,
                             bool wholeText) {
    if (keyword.isEmpty()) {
        QMessageBox::information(this, QString(), QStringLiteral("关键字不能为空"));
        return true;
    }
    const Qt::CaseSensitivity sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int step = forward ? 1 : -1;
    // The start row itself is skipped, so repeating a search from the found row moves on. Forward,
    // a start of -1 begins at row 0; backward, rowCount() begins at the last row.
    for (int row = start + step; row >= 0 && row < model_->rowCount(); row += step) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            const QString text = model_->index(row, column).data().toString();
            const bool match = wholeText ? text.compare(keyword, sensitivity) == 0
                                         : text.contains(keyword, sensitivity);
            if (!match)
                continue;
            const QModelIndex found = model_->index(row, 0);
            selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
            scrollTo(found);
            return true;
        }
    }
    return false;
}

/*
 * Escapes the cells of each row, joins them and converts the finished line to GBK.
 */
#include "csvexport.h"

#include "model/codepages.h"

namespace {

QString EscapeCell(QString text) {
    // Apostrophes go first: the comma's replacement brings its own.
    text.remove(u'\'');
    text.replace(u'"', QStringLiteral("\"\""));
    // The cell it's,ok ends up as its','ok before its closing comma is added.
    text.replace(u',', QStringLiteral("','"));
    return text;
}

} // namespace

QByteArray CsvLines(const QList<QStringList>& rows) {
    QByteArray lines;
    for (const QStringList& row : rows) {
        QString line;
        for (const QString& cell : row)
            line += EscapeCell(cell) + u',';
        lines += WideToGbk(line) + "\r\n";
    }
    return lines;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The grid's rows as the CSV file holds them: per row one GBK line ending with CR LF, each cell
// written as its escaped text followed by a comma. Fields are not quoted, so apostrophes are
// dropped, double quotes doubled and commas written as ',' to keep the columns apart.
QByteArray CsvLines(const QList<QStringList>& rows);

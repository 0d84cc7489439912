#pragma once

#include <QString>
#include <QStringList>

struct ST_PICJOBLIST;

// Name of the downloaded-record file in each folder; other versions of the program read it too.
inline constexpr char RECORD_FILE_NAME[] = "pic.zel";

// The album's download list for a download manager: every address as GBK, one per line, CR LF.
// False when the file cannot be written.
bool WriteDownloadList(const ST_PICJOBLIST& jobs, const QString& filePath);

// Name of the file in an album's folder that lists the pictures of its last run that are not on
// disk, so that they can be fetched again or by other means.
inline constexpr char FAILED_LIST_NAME[] = "下载失败的图片.txt";

// Writes the failed pictures' addresses, UTF-8, one per line, CR LF, into the folder's failed
// list; with none, removes a list an earlier run left. False when the file cannot be written.
bool WriteFailedList(const QString& folder, const QStringList& addresses);

// The folder's record: the address as UTF-16LE units, nothing before or after it. Failures are
// silent; a record that cannot be written leaves the old one as it was.
void WriteDownloadRecord(const QString& address, const QString& folder);

// The text of the folder's record up to its first line feed; empty when there is none.
QString ReadDownloadRecord(const QString& folder);

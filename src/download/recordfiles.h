#pragma once

#include <QString>

struct ST_PICJOBLIST;

// Name of the downloaded-record file in each folder; other versions of the program read it too.
inline constexpr char RECORD_FILE_NAME[] = "pic.zel";

// The album's download list for a download manager: every address as GBK, one per line, CR LF.
// False when the file cannot be written.
bool WriteDownloadList(const ST_PICJOBLIST& jobs, const QString& filePath);

// The folder's record: the address as UTF-16LE units, nothing before or after it. Failures are
// silent; a record that cannot be written leaves the old one as it was.
void WriteDownloadRecord(const QString& address, const QString& folder);

// The text of the folder's record up to its first line feed; empty when there is none.
QString ReadDownloadRecord(const QString& folder);

/*
 * Counts back from the current second by 60 per name, so a missing file still uses up its minute.
 */
#include "download/fixorder.h"

#include "download/filetimes.h"
#include "model/picjoblist.h"

#include <QDateTime>

void FixOrderStep(const ST_PICJOBLIST& jobs) {
    int64_t time = QDateTime::currentSecsSinceEpoch();
    for (const QString& fileName : jobs.fileNames) {
        SetFileTimes(jobs.folder + fileName, time);
        time -= 60;
    }
}

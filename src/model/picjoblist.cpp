#include "model/picjoblist.h"

void ST_PICJOBLIST::clear() {
    urls.clear();
    fileNames.clear();
    headerTexts.clear();
}

void ST_PICJOBLIST::append(const QString& url, const QString& fileName, const QString& headerText) {
    urls.append(url);
    fileNames.append(fileName);
    headerTexts.append(headerText);
}

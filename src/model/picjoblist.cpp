/*
 * Keeps the lists of a picture job in step, and remembers per folder which file names were given,
 * treating names that differ only in the case of ASCII letters as one.
 */
#include "model/picjoblist.h"

namespace {

QString FoldAsciiLetters(QString name) {
    for (QChar& c : name) {
        // Other letters keep their case, so "É" and "é" stay two names.
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    return name;
}

} // namespace

void ST_PICJOBLIST::clear() {
    urls.clear();
    fileNames.clear();
    headerTexts.clear();
    keptFileNames.clear();
}

void ST_PICJOBLIST::append(const QString& url, const QString& fileName, const QString& headerText) {
    urls.append(url);
    fileNames.append(fileName);
    headerTexts.append(headerText);
}

bool GivenNames::contains(const QString& folder, const QString& name) const {
    const auto names = foldedNames_.constFind(folder);
    return names != foldedNames_.cend() && names->contains(FoldAsciiLetters(name));
}

void GivenNames::add(const QString& folder, const QString& name) {
    foldedNames_[folder].insert(FoldAsciiLetters(name));
}

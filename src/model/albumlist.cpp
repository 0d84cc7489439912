/*
 * Gives every album in the list a name of its own, since a name becomes a folder on disk. AddAlbum
 * and RenameAlbum both settle a name through UniqueName and then enter it in usedNames, which
 * decides what is taken. The counters in nextCounter only shorten the search, so a rename that
 * frees a number must lower them.
 */
#include "model/albumlist.h"

#include "model/filename.h"

namespace {

QString Candidate(const QString& base, uint32_t counter) {
    return base + QStringLiteral(" (") + QString::number(counter) + u')';
}

QString UniqueName(ST_ALBUMLIST& list, const QString& base) {
    if (!list.usedNames.contains(base))
        return base;
    // Every counter below the hint is taken, so starting there finds what counting from 1 would.
    uint32_t counter = list.nextCounter.value(base, 1);
    // With "a" and "a (1)" taken and the hint at 2, this yields "a (2)" and leaves the hint at 3.
    QString name = Candidate(base, counter);
    while (list.usedNames.contains(name))
        name = Candidate(base, ++counter);
    list.nextCounter.insert(base, counter + 1);
    return name;
}

// A name of the form "base (n)" that leaves the list makes counter n free again for base.
void LowerCounterHint(ST_ALBUMLIST& list, const QString& name) {
    const qsizetype open = name.lastIndexOf(QStringLiteral(" ("));
    if (open < 0 || !name.endsWith(u')'))
        return;
    bool ok = false;
    // For "a (12)" open is 1 and the length 6 - 1 - 3 = 2, which reads "12"; "a (x)" fails to
    // convert and changes nothing.
    const uint32_t counter = QStringView(name).sliced(open + 2, name.size() - open - 3).toUInt(&ok);
    const auto hint = list.nextCounter.find(name.left(open));
    if (ok && counter > 0 && hint != list.nextCounter.end() && counter < *hint)
        *hint = counter;
}

void ReleaseName(ST_ALBUMLIST& list, const QString& name) {
    list.usedNames.remove(name);
    LowerCounterHint(list, name);
}

} // namespace

uint32_t AddAlbum(ST_ALBUMLIST& list, const ST_PERLISTRECORD& templ) {
    auto record = std::make_unique<ST_PERLISTRECORD>(templ);
    record->listIndex = list.count();
    if (record->title.isEmpty())
        record->title = record->name.trimmed();
    // A name with nothing left becomes the local time to the second, which several albums may
    // share, so UniqueName has to come after.
    CleanFileName(record->name, CLEAN_FALLBACK_TIME, true);
    record->name = UniqueName(list, record->name);
    list.usedNames.insert(record->name);
    list.records.push_back(std::move(record));
    return uint32_t(list.records.size());
}

void ClearAlbums(ST_ALBUMLIST& list) {
    list.records.clear();
    list.usedNames.clear();
    list.nextCounter.clear();
}

void RenameAlbum(ST_ALBUMLIST& list, int index, const QString& newName) {
    ST_PERLISTRECORD& record = list.at(index);
    if (record.name == newName)
        return;
    // Released first, so that "a (1)" renamed to a taken "a" gets "a (1)" back.
    ReleaseName(list, record.name);
    record.name = UniqueName(list, newName);
    list.usedNames.insert(record.name);
}

PostFacts PostFactsOf(const ST_PERLISTRECORD& album) {
    return {album.postType, album.tags, album.heat};
}

void LearnPostFacts(ST_PERLISTRECORD& album, const PostFacts& facts) {
    if (album.postType == 0)
        album.postType = facts.postType;
    // An empty tag list counts as known and stays; only nullopt is filled.
    if (!album.tags)
        album.tags = facts.tags;
    if (album.heat < 0)
        album.heat = facts.heat;
}

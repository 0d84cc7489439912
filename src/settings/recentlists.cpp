#include "settings/recentlists.h"

#include <algorithm>

namespace {

// The list's entries, const as the block is; null for an unknown list number.
template <typename Block> auto ListOf(Block& data, int list) -> decltype(&data.recentUrls) {
    switch (list) {
    case RECENT_URLS:
        return &data.recentUrls;
    case RECENT_PATHS:
        return &data.recentPaths;
    default:
        return nullptr;
    }
}

} // namespace

bool AddRecent(ST_SOFTDATA& data, const QString& text, int list) {
    auto* entries = ListOf(data, list);
    // An empty text would push out a real entry and leave nothing worth offering.
    if (!entries || text.isEmpty() || text.size() >= RECENT_TEXT_UNITS)
        return false;
    for (const auto& entry : *entries) {
        if (FieldText(entry).compare(text, Qt::CaseInsensitive) == 0)
            return false;
    }
    for (int i = RECENT_COUNT - 1; i > 0; --i)
        std::ranges::copy((*entries)[i - 1], (*entries)[i]);
    SetFieldText((*entries)[0], text);
    return true;
}

QStringList RecentEntries(const ST_SOFTDATA& data, int list) {
    QStringList texts;
    if (const auto* entries = ListOf(data, list)) {
        for (const auto& entry : *entries) {
            if (entry[0] != u'\0')
                texts.append(FieldText(entry));
        }
    }
    return texts;
}

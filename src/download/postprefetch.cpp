#include "download/postprefetch.h"

#include "sites/lofterpictures.h"

#include <system_error>
#include <thread>

void PostPrefetch::start(int albumIndex, const QString& pageUrl) {
    std::packaged_task<QString()> reading([pageUrl] { return FetchLofterPost(pageUrl); });
    page_ = reading.get_future();
    try {
        std::thread(std::move(reading)).detach();
        albumIndex_ = albumIndex;
    } catch (const std::system_error&) {
        // Without a thread the page is read when its album comes, as without a prefetch.
        albumIndex_ = -1;
    }
}

std::optional<QString> PostPrefetch::take(int albumIndex) {
    if (albumIndex != albumIndex_)
        return std::nullopt;
    albumIndex_ = -1;
    return page_.get();
}

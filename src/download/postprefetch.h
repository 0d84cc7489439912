#pragma once

#include <QString>

#include <future>
#include <optional>

// The next album's post page, read while the current album's pictures download, so that the
// next album begins with its pictures rather than with a request for its page. A reading that
// is never taken (the run was stopped) ends by itself in the background.
class PostPrefetch {
  public:
    // Starts reading pageUrl for albumIndex; one reading at a time, a later start replaces it.
    void start(int albumIndex, const QString& pageUrl);

    // The page read for albumIndex, once it has arrived (empty when it could not be fetched);
    // none when no reading of that album was started.
    std::optional<QString> take(int albumIndex);

  private:
    int albumIndex_ = -1;
    std::future<QString> page_;
};

/*
 * Moves covers from waiting_ onto pool threads and back: want() replaces the queue, startWaiting()
 * fills the free places, each task posts its image to ended() on this object's thread, and that
 * starts the next. stop() opens a new generation, marked by the stopped_ pointer, so late results
 * are told apart.
 */
#include "coverloader.h"

#include "thumbnail.h"

CoverLoader::CoverLoader(Loaded loaded, QObject* parent)
    : QObject(parent)
    , loaded_(std::move(loaded)) {
    threads_.setMaxThreadCount(kAtOnce);
}

CoverLoader::~CoverLoader() {
    // Tasks use this object, so they are told to stop and waited for before its members go.
    stop();
    threads_.waitForDone();
}

void CoverLoader::want(const QList<Cover>& covers) {
    waiting_.clear();
    for (const Cover& cover : covers) {
        if (!asked_.contains(cover.albumIndex))
            waiting_.append(cover);
    }
    startWaiting();
}

void CoverLoader::stop() {
    waiting_.clear();
    asked_.clear();
    *stopped_ = true;
    stopped_ = std::make_shared<std::atomic<bool>>(false);
    // Tasks cut off may still hold pool threads; the pool's limit then keeps new ones queued.
    underWay_ = 0;
}

void CoverLoader::startWaiting() {
    while (underWay_ < kAtOnce && !waiting_.isEmpty()) {
        const Cover cover = waiting_.takeFirst();
        asked_.insert(cover.albumIndex);
        ++underWay_;
        threads_.start([this, cover, folder = workFolder_, generation = stopped_] {
            const QImage image = MakeThumbnail(folder, cover.albumIndex, cover.url, cover.headers,
                                               [generation] { return generation->load(); });
            QMetaObject::invokeMethod(
                this,
                [this, generation, cover, image] { ended(generation, cover.albumIndex, image); },
                Qt::QueuedConnection);
        });
    }
}

void CoverLoader::ended(const std::shared_ptr<std::atomic<bool>>& generation, int albumIndex,
                        const QImage& image) {
    if (generation != stopped_)
        return;
    --underWay_;
    loaded_(albumIndex, image);
    startWaiting();
}

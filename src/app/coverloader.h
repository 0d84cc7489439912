#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// Loads album covers for the thumbnail grid on threads of its own, at most kAtOnce at a time,
// in the order the grid wants them: the cells in view first, others only once they come into
// view. Lives on the window thread, which also receives what it loads.
class CoverLoader : public QObject {
  public:
    static constexpr int kAtOnce = 4;

    struct Cover {
        int albumIndex = 0;
        QString url;
        QString headers; // the Referer picture hosts ask for
    };

    // Called on the window thread with each cover scaled to the grid's size; a null image when
    // it could not be had.
    using Loaded = std::function<void(int albumIndex, const QImage& image)>;

    CoverLoader(Loaded loaded, QObject* parent);
    ~CoverLoader() override;

    // Where the covers are kept ("tmp/" below it).
    void setWorkFolder(const QString& folder) { workFolder_ = folder; }
    // The covers to load next, in this order, in place of those still waiting; a cover loaded,
    // failed or under way is not asked for again until stop().
    void want(const QList<Cover>& covers);
    // Forgets what waits, cuts the transfers under way off and drops what they bring.
    void stop();

  private:
    void startWaiting();
    void ended(const std::shared_ptr<std::atomic<bool>>& generation, int albumIndex,
               const QImage& image);

    const Loaded loaded_;
    QString workFolder_;
    QList<Cover> waiting_;
    QSet<int> asked_;
    int underWay_ = 0;
    // Set when stop() cuts this generation's transfers off.
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
    QThreadPool threads_;
};

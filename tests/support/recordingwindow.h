#pragma once

#include "model/jobwindow.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <mutex>

// A JobWindow that remembers everything the jobs did to it and answers message boxes at once.
// Jobs call it from their threads while the test reads it, so every member is guarded.
class RecordingWindow : public JobWindow {
  public:
    QString controlText(int id) override;
    bool isControlVisible(int id) override;
    int comboIndex(int id) override;
    void setControlText(int id, const QString& text) override;
    void enableControl(int id, bool enable) override;
    void showControl(int id, bool show) override;
    void setChecked(int id, bool checked) override;
    void messageBox(const QString& text) override;
    void resetGrid() override;
    void showAlbum(const AlbumRow& row) override;
    void fitGridRows() override;
    std::vector<int> selectedAlbums() override;
    void addHistory(int comboId, const QString& text) override;
    void openFolder(const QString& path) override;
    void rateLimitWait(int seconds) override;
    void albumFailed(int albumIndex, PageFailure why) override;
    void pictureFailed(int albumIndex, const QString& url, FetchFailure why) override;

    // Set up by the test.
    void setText(int id, const QString& text);
    void setVisible(int id, bool visible);
    void setComboIndex(int id, int index);
    void setSelection(std::vector<int> albums);

    // Read by the test.
    QString text(int id) const;
    bool isEnabled(int id) const;
    bool isChecked(int id) const;
    QStringList messages() const;
    QList<AlbumRow> shownAlbums() const;
    QStringList textHistory(int id) const; // every text set on the control, in order
    QStringList history(int comboId) const;
    QStringList openedFolders() const;
    int gridResets() const;
    QList<int> rateLimitWaits() const; // seconds of each wait, in order
    QList<std::pair<int, PageFailure>> failedAlbums() const;
    QList<std::pair<QString, FetchFailure>> failedPictures() const; // address and why

  private:
    mutable std::mutex mutex_;
    QHash<int, QString> texts_;
    QHash<int, QStringList> textHistory_;
    QSet<int> disabled_;
    QSet<int> hidden_;
    QHash<int, bool> checked_;
    QHash<int, int> comboIndexes_;
    QStringList messages_;
    QList<AlbumRow> albums_;
    std::vector<int> selection_;
    QHash<int, QStringList> histories_;
    QStringList openedFolders_;
    int gridResets_ = 0;
    QList<int> rateLimitWaits_;
    QList<std::pair<int, PageFailure>> failedAlbums_;
    QList<std::pair<QString, FetchFailure>> failedPictures_;
};

#pragma once

#include "download/downjob.h"
#include "download/poolcontrol.h"
#include "fakelofter.h"
#include "state/appstate.h"
#include "support/recordingwindow.h"
#include "support/testblogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The core's jobs against fake-lofter in this process, telling a recording front-end: what the
// listing and download tests share. Post pages are not paced unless a test asks for it.
class ServiceTest : public testing::Test {
  protected:
    ServiceTest();

    // Serves the site; log, when given, gets the server's line for each request.
    void Serve(fakelofter::Site site, std::function<void(const std::string&)> log = {});
    void Serve(fakelofter::Blog blog);
    QString BlogAddress() const;

    // "获取相册" on the address as the window runs it; why it gave not every album.
    PageFailure List(const QString& address, RecordingWindow& on);
    PageFailure List(const QString& address) { return List(address, window); }
    PageFailure List() { return List(BlogAddress()); }
    // How the last listing told to the front-end ended; albums is -1 when none ended.
    static ListEnd LastListEnd(const RecordingWindow& of);
    QStringList AlbumNames() const;

    // "下载" with these albums selected, into savePath, on a thread of its own as the window
    // runs it.
    DownloadTally Download(std::vector<int> albums, RecordingWindow& on);
    DownloadTally Download(std::vector<int> albums) { return Download(std::move(albums), window); }

    QTemporaryDir dir;
    QString savePath;
    AppState state;
    PoolControl control;
    RecordingWindow window;
    std::unique_ptr<fakelofter::FakeLofter> server;
};

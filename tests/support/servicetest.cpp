/*
 * Gives a test a temporary work folder, a server in its own process and a recording window, and
 * runs the listing and download jobs against them. Serve has to come before BlogAddress, and so
 * before List without an address, because server is null until then. The jobs and AlbumNames share
 * one state.
 */
#include "support/servicetest.h"

#include "sites/listjob.h"

#include <thread>

ServiceTest::ServiceTest() {
    EXPECT_TRUE(dir.isValid());
    state.workFolder = dir.path() + u'/';
    state.ready = true;
    state.moreSettings.pageIntervalMs = 0;
    savePath = dir.path() + QStringLiteral("/save");
}

void ServiceTest::Serve(fakelofter::Site site, std::function<void(const std::string&)> log) {
    server = std::make_unique<fakelofter::FakeLofter>(std::move(site), 0, std::move(log));
}

void ServiceTest::Serve(fakelofter::Blog blog) {
    fakelofter::Site site;
    site.blogs.push_back(std::move(blog));
    Serve(std::move(site));
}

QString ServiceTest::BlogAddress() const {
    return QString::fromStdString(server->blogUrl("blog"));
}

PageFailure ServiceTest::List(const QString& address, RecordingWindow& on) {
    EXPECT_TRUE(PrepareListJob(state, on));
    return GetListFunc(state, on, {.source = ReadSource(address), .settings = state.jobSettings()});
}

// A listing may end with 0 albums, so -1 marks that none has ended.
ListEnd ServiceTest::LastListEnd(const RecordingWindow& of) {
    const QList<ListEnd> ends = of.listEnds();
    if (!ends.isEmpty())
        return ends.last();
    ListEnd none;
    none.albums = -1;
    return none;
}

QStringList ServiceTest::AlbumNames() const {
    QStringList names;
    for (int i = 0; i < state.listed.albumList.count(); ++i)
        names.append(state.listed.albumList.at(i).name);
    return names;
}

DownloadTally ServiceTest::Download(std::vector<int> albums, RecordingWindow& on) {
    EXPECT_TRUE(PrepareDownload(state, control));
    const DownloadRequest request{savePath, std::move(albums), state.jobSettings()};
    DownloadTally tally;
    // The thread writes tally and reads request by reference; joining before the return keeps both
    // alive and makes the tally complete.
    std::thread run([&] { tally = DownJobFunc(state, control, on, request); });
    run.join();
    return tally;
}

#pragma once

#include "model/jobevents.h"
#include "model/pagefailure.h"
#include "sites/interfaceclient.h"
#include "sites/listedalbums.h"

#include <QJsonObject>
#include <QString>

struct AppState;
struct AppPost;
struct ST_MORESETTINGS;
class JobWindow;

// What the readers of tags and collections share: one client of the interface, the albums they
// add, and the posts they skip.
class InterfaceListing {
  public:
    InterfaceListing(const QString& listingAddress, const ST_MORESETTINGS& settings,
                     AppState& state, JobWindow& window);

    const ST_MORESETTINGS& settings() const { return settings_; }
    const InterfaceClient& client() const { return client_; }
    int albums() const;
    int skippedPosts() const { return skipped_; }
    // The posts added or skipped so far.
    int seen() const { return albums() + skipped_; }

    // Names the folder the albums go into, cleaned as a blog's is.
    void nameFolder(const QString& name);
    // Adds the album of a viewable post unless it was listed before; addSkipped counts a post the
    // service shows to nobody. False once the user stopped.
    bool add(const AppPost& post, const ST_PERLISTRECORD& album);
    bool addSkipped();
    // The album of a post listed with its pictures, its page on the post's blog.
    ST_PERLISTRECORD albumOf(const AppPost& post) const;
    // Reads a listed post object and adds its album with its pictures, or skips it; a post that
    // names no blog is of blogInfo's. False once the user stopped.
    bool addListed(const QJsonObject& object, const QJsonObject& blogInfo = {});
    // The listing's end as the interface listed it: why it ended, the posts it skipped.
    void finish(ListEnd& end, PageFailure reason) const;
    // Tells the front-end how far the listing has come.
    void progressed(const QString& month) const;
    // Tells the user why the listing failed, in the service's words when it gave any.
    PageFailure failed(const InterfaceReply& reply, const QString& what) const;

    static bool Viewable(const AppPost& post);

  private:
    const QString listingAddress_;
    const ST_MORESETTINGS& settings_;
    AppState& state_;
    JobWindow& window_;
    const InterfaceClient client_;
    ListedAlbums albums_;
    int skipped_ = 0;
};

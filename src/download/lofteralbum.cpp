#include "download/lofteralbum.h"

#include "download/picturejob.h"
#include "model/appstate.h"
#include "sites/lofterpost.h"
#include "sites/lofterpostpictures.h"

void GetLofterPictures(AppState& state, JobWindow& window, int albumIndex,
                       const QString& pageText) {
    OfferLofterPictures(state, window, albumIndex, LofterPostPictures(pageText));
}

void OfferLofterPictures(AppState& state, JobWindow& window, int albumIndex,
                         const QStringList& addresses) {
    const QString headers = LofterPictureHeaders(state.albumList.at(albumIndex).pageUrl);
    for (const QString& address : addresses) {
        const QString description = QStringLiteral("图片%1").arg(state.picJobs.count() + 1);
        AddPictureJob(state, window, address, description, headers, albumIndex);
        const uint8_t downState = state.downState;
        if (downState == DOWN_ALBUMDONE || downState == DOWN_ABORT)
            return;
    }
}

#include "download/lofteralbum.h"

#include "download/picturejob.h"
#include "model/jobwindow.h"
#include "sites/lofterpost.h"
#include "sites/lofterpostpictures.h"
#include "sites/pictureaddress.h"
#include "state/appstate.h"

void GetLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                       int albumIndex, const QString& pageText) {
    const QStringList pictures = LofterPostPictures(pageText);
    window.picturesCounted(albumIndex, int(pictures.size()));
    OfferLofterPictures(state, window, params, albumIndex, pictures);
}

void OfferLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                         int albumIndex, const QStringList& addresses) {
    const QString headers = LofterPictureHeaders(state.listed.albumList.at(albumIndex).pageUrl);
    const bool original = params.options & OPT_ORIGINALPIC;
    for (const QString& address : addresses) {
        const QString description = QStringLiteral("图片%1").arg(state.run.picJobs.count() + 1);
        AddPictureJob(state, window, params, NormalPictureAddress(address, original), description,
                      headers, albumIndex);
        const uint8_t downState = state.run.downState;
        if (downState == DOWN_ALBUMDONE || downState == DOWN_ABORT)
            return;
    }
}

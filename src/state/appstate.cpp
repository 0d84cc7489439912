/*
 * Copies settings out of the shared state, and changes its recent lists, under settingsMutex.
 */
#include "state/appstate.h"

#include "settings/recentlists.h"
#include "settings/settingsfile.h"

JobSettings AppState::jobSettings() const {
    std::lock_guard lock(settingsMutex);
    // Picks the parameters by listed.siteIndex, which must be a valid index by then.
    return {softData.saveParams[listed.siteIndex], softData.downParams[listed.siteIndex],
            moreSettings};
}

void CopySettings(const AppState& from, AppState& to) {
    {
        // Locks both without deadlock, whatever the order elsewhere; from and to must be different
        // objects.
        std::scoped_lock lock(from.settingsMutex, to.settingsMutex);
        to.softData = from.softData;
        to.moreSettings = from.moreSettings;
    }
    // The extension settings each job reads afresh from the work folder.
    to.workFolder = from.workFolder;
    to.listed.siteIndex = SITE_LOFTER;
    to.ready = true;
}

bool RememberRecent(AppState& state, const QString& text, int list) {
    std::lock_guard lock(state.settingsMutex);
    if (!AddRecent(state.softData, text, list))
        return false;
    SaveSettings(state.softData, state.workFolder);
    return true;
}

#include "state/appstate.h"

#include "settings/recentlists.h"
#include "settings/settingsfile.h"

ST_SAVEPARAM AppState::currentSaveParams() const {
    std::lock_guard lock(settingsMutex);
    return softData.saveParams[listed.siteIndex];
}

ST_DOWNPARAM AppState::currentDownParams() const {
    std::lock_guard lock(settingsMutex);
    return softData.downParams[listed.siteIndex];
}

ST_MORESETTINGS AppState::currentMoreSettings() const {
    std::lock_guard lock(settingsMutex);
    return moreSettings;
}

bool RememberRecent(AppState& state, const QString& text, int list) {
    std::lock_guard lock(state.settingsMutex);
    if (!AddRecent(state.softData, text, list))
        return false;
    SaveSettings(state.softData, state.workFolder);
    return true;
}

// RemoteVariables: the first one reads the settings and stays; later ones remove their whole object.
#include "core/RemoteVariables.h"

#include "platform/Services.h"

namespace suds {

void RemoteVariables::SetRemoteVariables() {
    platform::Analytics& remote = platform::Services::Get().analytics();
    // These fallbacks match the header's initial values, so a missing key and a read before Awake
    // both give 120, 1 and false; change them together.
    interstitialWaitTime = remote.RemoteInt("interstitial_wait_time", 120);
    interstitial_start_level = remote.RemoteInt("interstitial_start_level", 1);
    show_economy_button = remote.RemoteBool("show_economy_button", false);
    LogInfo("Remote settings: interstitial_wait_time " + std::to_string(interstitialWaitTime) +
            ", interstitial_start_level " + std::to_string(interstitial_start_level) +
            ", show_economy_button " + (show_economy_button ? "true" : "false"));
}

void RemoteVariables::Awake() {
    if (instance && instance.Get() != this) {
        // Removal waits for the end of the frame, so the return keeps a duplicate from rereading
        // the settings or replacing the instance.
        Destroy(gameObject());
        return;
    }
    SetRemoteVariables();
    instance = this;
    // Otherwise a scene load would empty the instance and the next copy would read the settings
    // again.
    DontDestroyOnLoad(gameObject());
}

}  // namespace suds

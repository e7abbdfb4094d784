// RemoteVariables: three remote settings, read once per run by the first instance, which survives scene
// loads.
#pragma once

#include "engine/StaticReset.h"
#include "engine/Engine.h"

namespace suds {

class RemoteVariables : public ComponentT<RemoteVariables> {
public:
    static inline Ref<RemoteVariables> instance;
    static inline int interstitialWaitTime = 120;
    static inline int interstitial_start_level = 1;
    static inline bool show_economy_button = false;
    // A new run reads the settings afresh.
    static inline StaticReset resetValues{[] {
        interstitialWaitTime = 120;
        interstitial_start_level = 1;
        show_economy_button = false;
    }};

    // Copies the remote settings into the static fields (defaults where the service has none).
    static void SetRemoteVariables();

    void Awake() override;
};

}  // namespace suds

// KnifeAnimController: sits beside a knife variant's animator; the event mark of the cutting animation calls
// Waiting, which holds the animators of every knife for the down time.
#pragma once

#include "engine/Engine.h"

namespace suds {

class KnifeAnimController : public ComponentT<KnifeAnimController> {
public:
    static inline Event<> OnWait;

    // Called by the mark on the cutting animation.
    void Waiting() { OnWait.Raise(); }
};

}  // namespace suds

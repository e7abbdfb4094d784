// SoapChildController: one small piece of a cuttable soap bar: whether a knife may cut it, the hit, and its
// flight along the pipe into the machine.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace suds {

class SoapChildController : public ComponentT<SoapChildController> {
public:
    bool canCuttable = false;
    bool isDetected = false;
    bool isGateSoap = false;
    Ref<GameObject> gate;

    // A cut piece reached the last point of its route.
    static inline Event<> OnSoapInMachine;
    // A piece rides on top of the hose from point to point, where the player sees it, rather than
    // through its middle, where the hose hides it.
    static constexpr Vec3 kRideAbovePipe{0, 0.34f, 0};

    // A knife hit the piece: it pops out of the bar.
    void HitByKnife();
    void SetCuttable();
    bool CanCut() const { return !isDetected && canCuttable; }
    // Carries the cut piece along `bonePos` (the route; `pipeStartPosition` is its first point) into the
    // machine. Runs on the knife that cut it.
    Routine SoapMovement(Ref<GameObject> pipeStartPosition, std::vector<Ref<GameObject>> bonePos,
                         Ref<GameObject> pipeConnection);

    // Where route point `point` puts the piece: the connection point for a collapsed bone, or for a bone far
    // to the left while the connection lies right of it; the bone itself otherwise.
    static Vec3 RouteTarget(const GameObject* point, const GameObject* pipeConnection);
};

}  // namespace suds

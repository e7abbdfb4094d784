// HolderController: a place that holds one gate: on the bench (merge area) or in the level.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace suds {

class MergeGateController;

class HolderController : public ComponentT<HolderController> {
public:
    enum HolderType { mergeArea = 0, inGame = 1 };
    static inline const std::string kTag = "Holder";
    static inline const std::string kTextureProperty = "_BaseMap";
    static constexpr Color kFreeColor{0, 1, 0, 130.f / 255.f};
    static constexpr Color kTakenColor{1, 0, 0, 130.f / 255.f};
    static constexpr Color kIdleColor{65.f / 255.f, 65.f / 255.f, 65.f / 255.f, 130.f / 255.f};

    HolderType holderType = mergeArea;
    Ref<MergeGateController> currentGate;
    Ref<MergeGateController> tempRemovedGate;
    Vec3 localPosition{0, 0, 0};
    float gateScale = 1;
    std::string texture;
    bool isDetected = false;

    void Start() override;

    // Picks up the held gate when it may be picked up; answers it, or null.
    MergeGateController* IsHolderSelectable();
    void HolderSelected();
    MergeGateController* GetCurrentObject() const { return currentGate.Get(); }
    // Whether a gate rests here: one is set and it is the holder's only child.
    bool HoldsGate() const;
    HolderType GetHolderType() const { return holderType; }
    Vec3 GetLocalPositionForObject() const { return localPosition; }
    float GetObjectScale() const { return gateScale; }
    // Free for a new gate: nothing held, nothing taken out, and no gate still flying in.
    bool IsHolderAvailable() const;
    void SetCurrentObject(MergeGateController* gate);
    void ChangeMaterial();
    void ResetMaterial();

private:
    MeshRenderer* Mesh() const { return GetComponent<MeshRenderer>(); }
};

}  // namespace suds

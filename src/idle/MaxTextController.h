// MaxTextController: keeps a label floating over the character it is a child of.
#pragma once

#include "engine/GameObject.h"

namespace suds {

class MaxTextController : public ComponentT<MaxTextController> {
public:
    Ref<Transform> playerTransform;  // the own parent, taken at start

    void Start() override;
    void Update() override;
};

}  // namespace suds

// PipeChildController: one segment of the soap pipe: its bones, the head segment and (on the head) the
// point where cut pieces enter the pipe.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace suds {

class PipeChildController : public ComponentT<PipeChildController> {
public:
    std::vector<Ref<GameObject>> pipeBones;  // in the order of the bone holder's children
    Ref<GameObject> headPipe;
    Ref<GameObject> pipeStart;  // on the head only: its child 0
};

}  // namespace suds

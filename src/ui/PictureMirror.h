// PictureMirror: shows the picture of another image, e.g. the faint outline of an item still locked.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace suds {

class PictureMirror : public ComponentT<PictureMirror> {
public:
    Ref<Image> source;  // whose picture to show; this object's own Image draws it

    void LateUpdate() override;
};

}  // namespace suds

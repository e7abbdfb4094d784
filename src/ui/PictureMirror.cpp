// PictureMirror: follows the source image's picture id.
#include "ui/PictureMirror.h"

namespace suds {

void PictureMirror::LateUpdate() {
    Image* own = GetComponent<Image>();
    Image* from = source.Get();
    if (!own || !from || own->pictureId == from->pictureId) return;
    own->SetPicture(from->pictureId);
}

}  // namespace suds

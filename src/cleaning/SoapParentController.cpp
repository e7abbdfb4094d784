// SoapParentController: the choice of the soap variant.
#include "cleaning/SoapParentController.h"

#include "cleaning/CleaningHelpers.h"
#include "core/Data.h"
#include "runner/PlayerController.h"

namespace suds {

void SoapParentController::Start() {
    OnSoapInitiliaze();
}

void SoapParentController::OnEnable() {
    PlayerController::OnSoapUpraded.Add(this, &SoapParentController::OnSoapUpraded);
}

void SoapParentController::OnDisable() {
    PlayerController::OnSoapUpraded.Remove(this, &SoapParentController::OnSoapUpraded);
}

// The arguments go unused: the variant comes from the stored index, so that index must be saved
// before the event is raised.
void SoapParentController::OnSoapUpraded(Color /*color*/, int /*index*/) {
    OnSoapInitiliaze();
}

void SoapParentController::OnSoapInitiliaze() {
    soapIndex = Data::GetStoredIndex(Data::SoapIndex);
    // Hiding every child first leaves at most one variant visible, whichever was active before. If
    // CheckedChild gives null, none is shown.
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(false);
    if (Transform* shown = cleaning::CheckedChild(transform(), soapIndex, "soap variant"))
        shown->gameObject()->SetActive(true);
}

}  // namespace suds

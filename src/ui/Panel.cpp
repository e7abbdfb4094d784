// Panel: the base show and hide.
#include "ui/Panel.h"

namespace suds {

void Panel::Hide() {
    if (gameObject()) gameObject()->SetActive(false);
}

void Panel::Show() {
    if (gameObject()) gameObject()->SetActive(true);
}

}  // namespace suds

// CupController: the counter text of the soap cup.
#include "cleaning/CupController.h"

#include "cleaning/CleaningHelpers.h"

namespace suds {

void CupController::ShowPounds(double pounds) {
    if (TextLabel* text = counterText.Get()) text->text = cleaning::LbsText(pounds);
}

}  // namespace suds

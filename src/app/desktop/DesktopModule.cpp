// The desktop module's entry point, which the game binary looks up once it wants a window.
#include "app/desktop/DesktopWindow.h"

extern "C" __attribute__((visibility("default"))) suds::app::FrontEnd* suds_make_desktop_front_end() {
    return new suds::app::DesktopWindow();
}

#include "app/window_registrations.h"

#include "app/charts_menu_059.h"
#include "app/main_window_001.h"
#include "app/maintenance_menu_020.h"
#include "app/reports_menu_054.h"
#include "app/window_catalog.h"
#include "data/dmtab.h"

namespace repquib {

namespace {

// Shows a window of the screen template modally; it is freed when the call returns.
template <typename Window, typename... Args>
void showModal(Args &&...args)
{
    Window window(*DMTab, std::forward<Args>(args)...);
    window.exec();
}

} // namespace

void registerApplicationWindows()
{
    registerWindow(20, [] { showModal<TRepForDet020>(RepFor001 ? RepFor001->fields.Par : QString()); });
    registerWindow(54, [] { showModal<TRepForDet054>(); });
    registerWindow(59, [] { showModal<TRepForDet059>(); });
}

} // namespace repquib

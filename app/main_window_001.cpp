/*
 * Builds a window that carries the application's display name and is deleted when it is closed.
 */
#include "app/main_window_001.h"

#include "data/dmtab.h"

#include <QApplication>

namespace repquib {

TRepFor001 *RepFor001 = nullptr;

TRepFor001::TRepFor001(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("RepFor001"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormCreate();
}

TRepFor001::~TRepFor001()
{
    if (RepFor001 == this)
        RepFor001 = nullptr;
}

void TRepFor001::FormCreate()
{
    setWindowTitle(QApplication::applicationDisplayName());
    // The module is given qApp and not this window, so closing the window does not delete it.
    DMTab = new TDMTab(qApp);
}

} // namespace repquib

/*
 * Names the module object and clears the global pointer when the module it points to is destroyed.
 */
#include "data/client_module.h"

namespace repquib {

TClientModule1 *ClientModule1 = nullptr;

TClientModule1::TClientModule1(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("ClientModule1"));
}

TClientModule1::~TClientModule1()
{
    if (ClientModule1 == this)
        ClientModule1 = nullptr;
}

} // namespace repquib

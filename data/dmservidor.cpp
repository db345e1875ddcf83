/*
 * Builds the remote-results module and clears the global pointer when the module it names is
 * destroyed.
 */
#include "data/dmservidor.h"

namespace repquib {

TDMServidor *DMServidor = nullptr;

TDMServidor::TDMServidor(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMServidor"));
}

TDMServidor::~TDMServidor()
{
    if (DMServidor == this)
        DMServidor = nullptr;
}

} // namespace repquib

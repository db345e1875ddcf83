#pragma once

#include <QString>
#include <QVariantMap>

#include <random>

namespace repquib::bench {

// One client with a Portuguese name, trade name, city, telephone, CNPJ and e-mail;
// about one in ten is deactivated, blocked or potential. The same seed gives the same clients.
QVariantMap realisticClient(int code, std::mt19937 &random);

} // namespace repquib::bench

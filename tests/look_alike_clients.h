#pragma once

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema_upgrade.h"
#include "data/statement.h"
#include "registrations/client_record.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace repquib::testing {

// Two clients without a CPF or CNPJ that look alike: a laptop's, registered there with an order not
// sent yet, and the central office's, registered there; the central office's takes the laptop's code
// or, registered after another, the next.
struct LookAlikeClients {
    const char *what;
    QString laptopName;
    QString centralName;
    bool centralCodeTakenFirst;
    // The central office's client is another sales person's.
    bool anotherSalesPersons = false;
    // The laptop registers a second client of its name (trade name kSecondLaptopTradeName), with an
    // order of its own.
    bool twoOnTheLaptop = false;
};

inline const QString kSecondLaptopTradeName = QStringLiteral("CALCADOS GRAVATAI");

// The laptop's second client of the name, typed in the client window without a number (the
// client sheet would take it for the first); its code.
inline int registerSecondLaptopClient(TDMTab &laptop, int salesPerson, const QString &name)
{
    return ClientRecord(laptop).insert({{QStringLiteral("NOME"), name},
                                        {QStringLiteral("NOMEFAN"), kSecondLaptopTradeName},
                                        {QStringLiteral("CGC"), QStringLiteral("00.000.000/0000-00")},
                                        {QStringLiteral("CODVEN"), salesPerson}});
}

inline void PrintTo(const LookAlikeClients &pair, std::ostream *out)
{
    *out << pair.what;
}

// The pairs every road that brings the central office's clients to a laptop is tried with: the
// same name, and names equal only through the code page ("?" for what Windows-1252 lacks), each at
// the laptop's code and at another; another sales person's client of the name; two laptop clients
// of one name beside the central office's.
inline auto lookAlikeClientPairs()
{
    return ::testing::Values(
        LookAlikeClients{"same name, same code", QStringLiteral("MARIA SOUZA"), QStringLiteral("MARIA SOUZA"), false},
        LookAlikeClients{"same name, another code", QStringLiteral("MARIA SOUZA"), QStringLiteral("MARIA SOUZA"), true},
        LookAlikeClients{"alike only through the code page, same code", QStringLiteral("東京商店"), QStringLiteral("李四商店"),
                         false},
        LookAlikeClients{"alike only through the code page, another code", QStringLiteral("東京商店"),
                         QStringLiteral("李四商店"), true},
        LookAlikeClients{"another sales person's client of the name", QStringLiteral("JOSÉ LIMA"), QStringLiteral("JOSÉ LIMA"),
                         false, true},
        LookAlikeClients{"two laptop clients of one name", QStringLiteral("LOJA CENTRO"), QStringLiteral("LOJA CENTRO"), false,
                         false, true});
}

// The laptop's database as the version before the marks of the clients made here left it, then
// upgraded as a start upgrades it: every client it holds is of unknown origin.
inline void asBeforeTheClientMarks(TDMTab &laptop)
{
    for (const char *marks : {"CLILOC", "CLIAUSCEN", "CLIORIDES"}) {
        FbTransaction transaction(laptop.DalmorQuib);
        Statement(laptop.DalmorQuib, QStringLiteral("drop table %1").arg(QLatin1String(marks))).exec();
        transaction.commit();
    }
    upgradeSchema(laptop);
}

inline std::string lookAlikePairName(const ::testing::TestParamInfo<LookAlikeClients> &info)
{
    return std::to_string(info.index);
}

} // namespace repquib::testing

#pragma once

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
};

inline void PrintTo(const LookAlikeClients &pair, std::ostream *out)
{
    *out << pair.what;
}

// The pairs every road that brings the central office's clients to a laptop is tried with: the
// same name, and names equal only through the code page ("?" for what Windows-1252 lacks), each at
// the laptop's code and at another.
inline auto lookAlikeClientPairs()
{
    return ::testing::Values(
        LookAlikeClients{"same name, same code", QStringLiteral("MARIA SOUZA"), QStringLiteral("MARIA SOUZA"), false},
        LookAlikeClients{"same name, another code", QStringLiteral("MARIA SOUZA"), QStringLiteral("MARIA SOUZA"), true},
        LookAlikeClients{"alike only through the code page, same code", QStringLiteral("東京商店"), QStringLiteral("李四商店"),
                         false},
        LookAlikeClients{"alike only through the code page, another code", QStringLiteral("東京商店"),
                         QStringLiteral("李四商店"), true});
}

inline std::string lookAlikePairName(const ::testing::TestParamInfo<LookAlikeClients> &info)
{
    return std::to_string(info.index);
}

} // namespace repquib::testing

#pragma once

#include "app/startup.h"

#include <QStringList>

namespace repquib::testing {

// The start-up's windows, recorded: what it said and asked, and whether it ended the program.
class FakeStartupUi : public StartupUi {
public:
    void MostraMensagem(const QString &text) override { messages << text; }
    void showError(const QString &text) override { errors << text; }
    bool showLogin() override
    {
        ++logins;
        return acceptLogin;
    }
    void setClientNames(const ClientListNames &list) override { names = list; }
    void showClientList() override { ++shown; }
    void FechaTela() override { ++closed; }

    QStringList messages;
    QStringList errors;
    ClientListNames names;
    bool acceptLogin = true;
    int logins = 0;
    int shown = 0;
    int closed = 0;
};

} // namespace repquib::testing

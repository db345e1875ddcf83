#pragma once

#include "app/startup.h"

#include <QStringList>

#include <functional>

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
    void showRewriting(const QString &database, int number, int count) override
    {
        rewriting << QStringLiteral("%1 %2/%3").arg(database).arg(number).arg(count);
        if (onRewriting)
            onRewriting(number);
    }
    void rewriteEnded() override { ++rewriteEnds; }

    // Called as the rewrite of a database begins, with its number.
    std::function<void(int number)> onRewriting;

    QStringList messages;
    QStringList rewriting; // "file number/count" of each database the rewrite notice showed
    int rewriteEnds = 0;
    QStringList errors;
    ClientListNames names;
    bool acceptLogin = true;
    int logins = 0;
    int shown = 0;
    int closed = 0;
};

} // namespace repquib::testing

#pragma once

#include "exchange/package_import.h"

#include <QStringList>

namespace repquib::testing {

// Answers the import's notices and questions as a user would, and remembers them.
class ScriptedImportDialog : public PackageImportDialog {
public:
    void MostraMensagem(const QString &text) override { notices << text; }
    bool confirma(const QString &question) override
    {
        questions << question;
        return answer;
    }

    bool answer = true;
    QStringList notices;
    QStringList questions;
};

} // namespace repquib::testing

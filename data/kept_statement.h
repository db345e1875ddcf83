#pragma once

#include <QString>

namespace repquib {

struct FbNativeAttachment;
class FbStatement;

// The statement a connection keeps for one text, remembered by its user between
// runs: valid while the attachment's epoch is unchanged.
class KeptStatement {
public:
    // The kept statement for the text, or null when the connection keeps none.
    FbStatement *find(FbNativeAttachment &native, const QString &text);
    // Prepares it now when the connection keeps none, in the transaction in force
    // or in a short one of its own, so that a fault in the text shows at once.
    void prepareNow(FbNativeAttachment &native, const QString &text);

private:
    friend class StatementRun;
    void remember(FbStatement *statement, int epoch)
    {
        m_statement = statement;
        m_epoch = epoch;
    }

    FbStatement *m_statement = nullptr;
    int m_epoch = 0;
};

} // namespace repquib

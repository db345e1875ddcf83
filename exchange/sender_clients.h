#pragma once

#include "data/statement.h"

namespace repquib {

class FbConnection;

// The clients without a CPF or CNPJ this office registered from the orders a sales person's
// computer sent (CLIREM), by who each is there: the sales person and the client's code there.
// Such a client is found by that record alone, never by its name or its code: a client of this
// office may bear the sender's code and name and be another person. Reads and writes in the
// transaction the caller holds on the main database; the statements are prepared once.
class SenderClients {
public:
    explicit SenderClients(FbConnection &main);

    // The client here that the sender's client is, 0 when none is recorded. Throws DbError.
    int find(int salesPerson, int senderCode);
    // Records that the sender's client is the client here of that code; a record held stays.
    // Throws DbError.
    void record(int salesPerson, int senderCode, int code);

private:
    Statement m_bySenderCode;
    Statement m_insert;
};

} // namespace repquib

/*
 * Ties a sales person's client code to the code here with one CLIREM lookup and one conditional
 * insert.
 */
#include "exchange/sender_clients.h"

namespace repquib {

SenderClients::SenderClients(FbConnection &main)
    : m_bySenderCode(main, QStringLiteral("select CODIGO from CLIREM where CODVEN = ? and CODCLIREM = ?")),
      m_insert(main, QStringLiteral("insert into CLIREM (CODVEN, CODCLIREM, CODIGO) select ?, ?, c.CODIGO from CLIENTE c "
                                    "where c.CODIGO = ? and not exists (select 1 from CLIREM r where r.CODVEN = ? and "
                                    "r.CODCLIREM = ?)"))
{
}

int SenderClients::find(int salesPerson, int senderCode)
{
    return m_bySenderCode.scalar({salesPerson, senderCode}).toInt();
}

void SenderClients::record(int salesPerson, int senderCode, int code)
{
    // The pair is bound twice, for the new row and for the duplicate check; a code absent from
    // CLIENTE selects no row, so nothing is inserted and no error is raised.
    m_insert.exec({salesPerson, senderCode, code, salesPerson, senderCode});
}

} // namespace repquib

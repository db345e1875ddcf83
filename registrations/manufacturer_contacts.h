#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// One contact of a manufacturer as the contact panel edits it.
struct ContatoFornecedor {
    QString Nome;
    QString Cargo;
    QString Telefone;
    QString Ramal;
    QString Celular;
    QString Email;
    QString DiaMesAni;
    QString Observacao;
};

// The contacts of one manufacturer (CONTATOS with ASSOCIA 0 and CODASS its code),
// listed through QContatos.
class ManufacturerContacts {
public:
    ManufacturerContacts(TDMTab &dm, int manufacturer) : m_dm(dm), m_manufacturer(manufacturer) {}

    // Reopens QContatos on the manufacturer's contacts, on its last row.
    void list();
    // A new contact under the highest code of the whole table + 1; returns the code.
    int add(const ContatoFornecedor &contact);
    // Rewrites the contact of a code; false when it is not one of this manufacturer's.
    bool change(int code, const ContatoFornecedor &contact);
    bool remove(int code);

private:
    TDMTab &m_dm;
    int m_manufacturer;
};

// A birthday "dd/mm": "00/00", or a day 1..31 and a month 1..12.
bool validBirthday(const QString &text);

} // namespace repquib

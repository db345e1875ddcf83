#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace repquib {

class TDMTab;

// The 27 states in the order the state box offers them.
const QStringList &brazilianStates();

// An address of the postal-code table, as it goes into the address fields.
struct PostalAddress {
    QString rua;    // street type, a blank and the street
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;    // "99999-999"
};

// The postal-code search: the codes of one state are read once into QCEP, and each
// search filters them in memory.
class PostalCodeSearch {
public:
    explicit PostalCodeSearch(TDMTab &dm);

    QString UfFil;         // the state whose rows QCEP holds
    int JaFezCepQuib = 0;  // 1 while QCEP holds the rows of UfFil

    // Lists the rows of a state whose column ("CEP" or "LOGRADOURO") contains the text;
    // an empty text lists them all. A state that is not one of the 27 lists nothing.
    // Throws DbError when the rows cannot be read.
    void PesquisaCep(const QString &uf, const QString &column, const QString &text);

    // The digits typed into a masked postal-code field: its text without the first
    // ".", the first "-" and up to eight blanks.
    static QString cepDigits(const QString &maskedText);

    // The current row as an address; none when the list is empty or not loaded.
    std::optional<PostalAddress> current() const;
    // After a transfer: the next search reads the state again.
    void transferred();

    // The state of the distributor's own company ("SELECT *  FROM usuario", first row);
    // empty when it cannot be read.
    QString companyState();

private:
    TDMTab &m_dm;
};

} // namespace repquib

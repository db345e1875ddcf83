#pragma once

#include <QString>
#include <QVariantMap>

namespace repquib {

class TDMTab;

// The sales people (VENDEDOR) with the password for remote data access that the
// other computers read from VENSEN. The password is kept there as an argon2id hash
// and is never read back into a field; VENDEDOR.SENHA keeps what the central
// office's server sends and is not written here.
class SalesPeople {
public:
    // VENSEN row 999 holds the general password: no sales person gets that code.
    static constexpr int kGeneralPasswordRow = 999;

    explicit SalesPeople(TDMTab &dm) : m_dm(dm) {}

    // The next free code: the highest + 1, skipping 999 (1 in an empty table).
    int nextCode();

    // What became of the password typed with a save.
    enum class Password {
        Unchanged, // nothing typed: the stored password stays
        Stored,    // the new password was stored
        OldWrong,  // a password is stored and the old one typed does not match: it stays
    };
    struct Result {
        int code = 0;
        Password password = Password::Unchanged;
    };

    // Writes the sales person (values: VENDEDOR columns but CODIGO and SENHA) and its
    // VENSEN row (the name, and a new password when one is typed), all in one
    // transaction. The VENSEN row of a sales person with a stored password changes only
    // when oldPassword matches it. code 0 inserts under the next free code. Throws
    // DbError when a write fails: nothing is then stored.
    Result save(int code, const QVariantMap &values, const QString &newPassword, const QString &oldPassword);

    // Whether the sales person has a password stored in VENSEN.
    bool hasPassword(int code);
    // Whether typed is the stored password (true when none is stored).
    bool passwordMatches(int code, const QString &typed);

    // What names a sales person: his clients (CLIENTE.CODVEN) and his orders
    // (CAPPED.CODIGOVENDEDOR), which keep his code when he is deleted.
    struct Holdings {
        int clients = 0;
        int orders = 0;
    };
    Holdings holdings(int code);

    // Deletes a sales person; false when there was none with that code.
    bool remove(int code);

private:
    TDMTab &m_dm;
};

// The question before a sales person is deleted, naming his clients and orders.
QString salesPersonDeleteQuestion(int code, const QString &name, const SalesPeople::Holdings &holdings);

// The notice of a password left unchanged because the old one did not match.
QString salesPersonOldPasswordMessage();

// A CPF as the sales-person registration takes it: the check digits fit and the text is
// not one character repeated (so "111.111.111-11" and the blank mask are refused).
bool ValidaCpfVendedor(const QString &text);

} // namespace repquib

#pragma once

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// One entry of the e-mail address book (EMACON).
struct AddressEntry {
    int codigo = 0;
    QString nome;
    QString email;
};

class AddressBook {
public:
    explicit AddressBook(TDMTab &dm);

    // QEmaCon on every entry by code, on the last one.
    void openByCode();
    // QEmaCon on every entry by name, on the first one (the composer's picker).
    void openByName();

    // The entry of a code, or nothing. Throws DbError.
    std::optional<AddressEntry> find(int codigo);

    // Stores a new entry under the highest code + 1 (1 in an empty book), taken in the
    // same transaction, and returns that code.
    int insert(const QString &nome, const QString &email);
    void update(const AddressEntry &entry);

private:
    TDMTab &m_dm;
};

// PegaEmailAgenda: a picked address joins the field's addresses with ";".
QString addPickedAddress(const QString &field, const QString &picked);

} // namespace repquib

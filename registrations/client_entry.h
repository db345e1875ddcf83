#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace repquib {

class ClientRecord;

// The client window's fields and the CLIENTE column each one shows, in table order.
struct ClientField {
    const char *control; // "NomeFan"
    const char *column;  // "NOMEFAN"
};
const std::vector<ClientField> &clientFields();
QString clientColumnOf(const QString &control);
// The control that shows a column (the column itself when no control does).
QString clientControlOf(const QString &column);

// Messages of the client window.
// "Cnpj/Cpf inválido!" and what a save needs: every client has a valid CNPJ or CPF.
QString invalidTaxNumberOnSaveMessage();
QString invalidTaxNumberMessage();       // leaving the tax number
QString duplicateTaxNumberMessage();
QString unknownClientMessage();
// A save without a valid registration date: the field is named and today proposed in it.
QString registrationDateProposedMessage();
QString deleteQuestion();
QString deleteWithOrdersQuestion();
QString deletedMessage();

// The outcome of a save of the client on screen.
struct ClientSave {
    enum class Status { Saved, NoCode, InvalidTaxNumber, TextTooLong, NoRowChanged };
    Status status = Status::Saved;
    int code = 0;          // the client's code after the save
    QString message;       // what the user is told; empty for a save and an empty code
    QVariantMap values;    // the values written, with the fill-ins
    QString field;         // TextTooLong: the control whose text does not fit its column
};

// Saves the client on screen (values by column): with an empty code field nothing is
// written; the tax number must pass a check unless it is the stored one unchanged
// (loadedCgc); a text longer than its column is refused, naming its field, before
// anything is written; code 0 inserts under a new code, another code updates that client.
// `kept` holds the columns whose fields were left as the client was opened, with the values
// read: they are written as read, whatever an empty field would otherwise store.
ClientSave GravaCliente(ClientRecord &record, QVariantMap values, bool codeFieldEmpty, int code,
                        const QString &loadedCgc, const QVariantMap &kept = {});

// Copying the main address forward while a new client is entered: the fields (by
// control name) that take a new text when a field is left, given the texts on screen.
// escRecorded: the field was left with Esc.
QVariantMap addressCopies(const QString &fieldLeft, const QVariantMap &texts, bool escRecorded);

} // namespace repquib

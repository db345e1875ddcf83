#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace repquib {

class FbConnection;

// A phone client a reception run takes: its name and its code here, the client it is already or
// the one the run registered; 0 before the run registers it.
struct RunPhoneClient {
    int code = 0;
    QString name;
};
// The phone clients of a run by the number the phone sent, as the engine compares it.
using RunPhoneClients = QHash<QString, QList<RunPhoneClient>>;

// The client a phone's order goes under.
struct PhoneOrderClient {
    int code = 0;             // the client here; 0 with `awaiting`, or when refused
    bool awaiting = false;    // a phone client the run registers before the order
    QString refusal;          // why no one client here is the order's, naming who it could be
    bool runCounted = false;  // the phone clients of the run took part in the choice
};

// Finds the client of a phone's order. The order names its client by the CNPJ or CPF the phone
// holds and by the server's code of the client. A number that tells one client apart
// (taxNumberNamesOneClient) held by one client here is that client; not held, it is the phone
// client the run registers with it. A number that tells nobody apart (the zero number of a client
// without one, a blank or invalid one), or one that several clients here carry, names the client
// of the server's code when that client carries it, or the one phone client of the run that came
// with it. Where none of them, or more than one, could be the order's client, the order has none
// here: the refusal names them, for the order to stay on the server rather than go to another
// person. Only reads.
class PhoneOrderClients {
public:
    explicit PhoneOrderClients(FbConnection &main) : m_main(main) {}

    // The client here that a phone client is already, 0 when none: the one of its number when
    // the number tells one client apart, else the one an earlier run registered from the same row
    // of the server's list (phone_client_records.h); never a client of its name or code, which may
    // be another person. It is not registered again. Throws DbError.
    int known(const QString &taxNumber, const QString &rowKey);

    // Throws DbError.
    PhoneOrderClient of(const QString &cnpjCli, int codCli, const RunPhoneClients &run);

    // The key of a number among RunPhoneClients.
    static QString runKey(const QString &taxNumber);

private:
    struct Held {
        int code = 0;
        QString name;
    };
    // The clients here that carry the number, by code.
    std::vector<Held> holders(const QString &taxNumber);
    PhoneOrderClient ofNumberNamingOne(const QString &cnpjCli, int codCli, const std::vector<Held> &held,
                                       const QList<RunPhoneClient> &sent);
    PhoneOrderClient ofNumberNamingNobody(const QString &cnpjCli, int codCli, const std::vector<Held> &held,
                                          const QList<RunPhoneClient> &sent);
    // "CLIENTE NÃO ECONTRADO NA BASE - CNPJ: ..." with the server's code and what it is here.
    QString unknownClientText(const QString &cnpjCli, int codCli);

    FbConnection &m_main;
};

} // namespace repquib

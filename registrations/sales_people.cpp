/*
 * Stores, checks and deletes sales people over two tables: VENDEDOR holds the person, VENSEN the
 * name and the hashed remote password under the same code. A save first settles whether the old
 * password is confirmed and hashes the new one, then writes both tables in one transaction.
 * Password checks go through the renewal function, so a successful check may itself rewrite the
 * stored value in its present form. The free functions at the end serve the window: the delete
 * question, the password notice and the CPF test.
 */
#include "registrations/sales_people.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "registrations/password_hash.h"
#include "registrations/remote_password_renewal.h"
#include "registrations/tax_ids.h"

#include <stdexcept>

namespace repquib {

namespace {

// A missing row gives a null value. Callers pass the result through textOf and take an empty text
// as no password, so a missing row and an empty column count the same.
QVariant storedPassword(SharedQuery &q, int code)
{
    q.setSql(QStringLiteral("select SENHA from VENSEN where CODVEN = :CODVEN"));
    q.setParam(QStringLiteral("CODVEN"), code);
    q.open();
    return q.hasCurrentRow() ? q.value(QStringLiteral("SENHA")) : QVariant();
}

bool vensenRowExists(SharedQuery &q, int code)
{
    q.setSql(QStringLiteral("select count(*) as N from VENSEN where CODVEN = :CODVEN"));
    q.setParam(QStringLiteral("CODVEN"), code);
    q.open();
    return q.asInteger(QStringLiteral("N")) > 0;
}

// Turns a hashing failure into DbError, the one exception type that callers of save have to
// handle.
QString hashOf(const QString &password)
{
    try {
        return hashRemotePassword(password);
    } catch (const std::runtime_error &error) {
        throw DbError(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

int SalesPeople::nextCode()
{
    SharedQuery q(QStringLiteral("QVenCodigo"), m_dm.DalmorQuibTransFB,
                  {QStringLiteral("select max(CODIGO) as ULTIMO from VENDEDOR")});
    q.open();
    const QVariant last = q.value(QStringLiteral("ULTIMO"));
    // max() over an empty table still returns one row, holding null, so the first code is 1. With
    // 998 as the highest code the sum is 999, which is reserved, and the result is 1000.
    int code = (last.isNull() ? 0 : last.toInt()) + 1;
    if (code == kGeneralPasswordRow)
        ++code;
    return code;
}

bool SalesPeople::hasPassword(int code)
{
    SharedQuery q(QStringLiteral("QVenSenLido"), m_dm.DalmorQuibTransFB);
    return !SharedQuery::textOf(storedPassword(q, code)).isEmpty();
}

// With nothing stored, any typed text passes, which is how a first password can be set without an
// old one.
bool SalesPeople::passwordMatches(int code, const QString &typed)
{
    SharedQuery q(QStringLiteral("QVenSenLido"), m_dm.DalmorQuibTransFB);
    const QVariant stored = storedPassword(q, code);
    return SharedQuery::textOf(stored).isEmpty()
        || remotePasswordMatchesAndRenews(m_dm.DalmorQuibTransFB, QStringLiteral("VENSEN"), QStringLiteral("CODVEN"), code,
                                          stored, typed);
}

SalesPeople::Result SalesPeople::save(int code, const QVariantMap &values, const QString &newPassword,
                                      const QString &oldPassword)
{
    Result result;
    // The old password is checked, and the new one hashed, before anything is written.
    // Without the stored password confirmed the VENSEN row stays as it is, name included.
    const bool confirmed = code == 0 || passwordMatches(code, oldPassword);
    QString hash;
    // An empty hash from here on means that no password is to be written, either because none was
    // typed or because the old one was wrong.
    if (!newPassword.isEmpty()) {
        if (!confirmed)
            result.password = Password::OldWrong;
        else
            hash = hashOf(newPassword);
    }

    FbConnection &db = m_dm.DalmorQuibTransFB;
    SharedQuery q(QStringLiteral("QGravaVendedor"), db);
    // A throw before commit() leaves the transaction uncommitted, so the VENDEDOR and VENSEN
    // changes stand or fall together.
    FbTransaction transaction(db);
    QVariantMap row = values;
    row.remove(QStringLiteral("SENHA"));
    // This entry is written on inserts and updates alike, so the SET list built below is never
    // empty.
    row.insert(QStringLiteral("PERMITEENVIO"), 0);
    if (code == 0) {
        code = nextCode();
        row.insert(QStringLiteral("CODIGO"), code);
        row.insert(QStringLiteral("SENHA"), QString());
        insertRow(q, schemaTable(QStringLiteral("VENDEDOR")), row);
    } else {
        // Each column gives one "NAME=:NAME" pair, for instance "NOME=:NOME,
        // PERMITEENVIO=:PERMITEENVIO". The key has the separate parameter name CodigoChave, so it
        // cannot clash with one named after a column.
        QStringList sets;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            sets << QStringLiteral("%1=:%1").arg(it.key());
        q.setSql(QStringLiteral("update VENDEDOR set %1 Where CODIGO=:CodigoChave").arg(sets.join(QStringLiteral(", "))));
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.setParam(QStringLiteral("CodigoChave"), code);
        q.execSql();
        // An update that matches no row raises no error by itself. Without this test, a person
        // deleted in the meantime would seem to be saved.
        if (q.rowsAffected() == 0)
            throw DbError(QStringLiteral("O vendedor %1 não existe mais: nada foi gravado.").arg(code));
    }

    const QString nome = values.value(QStringLiteral("NOME")).toString();
    if (!confirmed) {
        // The sales person's row is written; the password row waits for the old password.
    } else if (vensenRowExists(q, code)) {
        q.setSql(hash.isEmpty() ? QStringLiteral("update VENSEN set NOME = :NOME where CODVEN = :CODVEN")
                                : QStringLiteral("update VENSEN set NOME = :NOME, SENHA = :SENHA where CODVEN = :CODVEN"));
        q.setParam(QStringLiteral("NOME"), nome);
        if (!hash.isEmpty())
            q.setParam(QStringLiteral("SENHA"), hash);
        q.setParam(QStringLiteral("CODVEN"), code);
        q.execSql();
    } else if (!hash.isEmpty()) {
        insertRow(q, schemaTable(QStringLiteral("VENSEN")),
                  {{QStringLiteral("CODVEN"), code}, {QStringLiteral("NOME"), nome}, {QStringLiteral("SENHA"), hash}});
    }
    transaction.commit();
    result.code = code;
    // Reported only after the commit, so Stored means that the hash is really in the database.
    if (!hash.isEmpty())
        result.password = Password::Stored;
    return result;
}

// The counts come from the DalmorQuib connection, whereas the sales people themselves are read and
// written through DalmorQuibTransFB.
SalesPeople::Holdings SalesPeople::holdings(int code)
{
    Holdings held;
    held.clients = Statement(m_dm.DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CODVEN = ?"))
                       .scalar({code})
                       .toInt();
    held.orders = Statement(m_dm.DalmorQuib, QStringLiteral("select count(*) from CAPPED where CODIGOVENDEDOR = ?"))
                      .scalar({code})
                      .toInt();
    return held;
}

QString salesPersonDeleteQuestion(int code, const QString &name, const SalesPeople::Holdings &holdings)
{
    const QString clients = holdings.clients == 1 ? QStringLiteral("1 cliente")
                                                  : QStringLiteral("%1 clientes").arg(holdings.clients);
    const QString orders = holdings.orders == 1 ? QStringLiteral("1 pedido")
                                                : QStringLiteral("%1 pedidos").arg(holdings.orders);
    QString question = name.isEmpty() ? QStringLiteral("Exclui o vendedor %1 (sem nome)?").arg(code)
                                      : QStringLiteral("Exclui o vendedor %1 - %2?").arg(code).arg(name);
    // One client and three orders under code 7 read "Ele tem 1 cliente e 3 pedidos, que
    // continuarão com o código 7." If just one count is zero it is still named, as "0 pedidos".
    if (holdings.clients > 0 || holdings.orders > 0)
        question += QStringLiteral("\nEle tem %1 e %2, que continuarão com o código %3.").arg(clients, orders).arg(code);
    else
        question += QStringLiteral("\nEle não tem clientes nem pedidos.");
    return question;
}

bool SalesPeople::remove(int code)
{
    FbConnection &db = m_dm.DalmorQuibTransFB;
    SharedQuery q(QStringLiteral("QExcluiVendedor"), db);
    FbTransaction transaction(db);
    q.setSql(QStringLiteral("delete from VENDEDOR where CODIGO =:Codigo"));
    q.setParam(QStringLiteral("Codigo"), code);
    q.execSql();
    // Zero affected rows is not an error here: the caller learns from false that the code was
    // already gone.
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

QString salesPersonOldPasswordMessage()
{
    return QStringLiteral("A senha anterior nao bate - a senha nao será alterada");
}

bool ValidaCpfVendedor(const QString &text)
{
    QString copy = text;
    // The dot is listed twice because each pass removes one occurrence, and a CPF such as
    // 111.111.111-11 has two dots and one dash.
    for (const QChar sign : {QLatin1Char('.'), QLatin1Char('.'), QLatin1Char('-')}) {
        const qsizetype at = copy.indexOf(sign);
        if (at >= 0)
            copy.remove(at, 1);
    }
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    // "111.111.111-11" is reduced to eleven equal digits and refused. If nothing remains after the
    // signs are removed, as with an empty text or "..-", the loop does not run, allSame stays true
    // and the text is refused too.
    bool allSame = true;
    for (const QChar c : copy)
        allSame = allSame && c == first;
    return !allSame && ValidaCpf(text);
}

} // namespace repquib

/*
 * Converts between the text of the credit-limit field and a number, and reads and writes that
 * number in NUMCLI. cleanLimitText strips the decoration so that parseLimit can read what is left,
 * and the format functions make the text from a value. CreditLimit reaches the table through the
 * shared query QNumCli, whose SQL and parameters selectRow replaces before each read or save.
 */
#include "main_window/credit_limit.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "platform/shown_number.h"

#include <QLocale>

#include <cmath>

namespace repquib {

namespace {

// Takes out the first `count` occurrences of one character.
void removeFirst(QString &text, QChar c, int count)
{
    for (int i = 0; i < count; ++i) {
        const qsizetype at = text.indexOf(c);
        if (at < 0)
            return;
        text.remove(at, 1);
    }
}

} // namespace

const QLocale &limitLocale()
{
    // Group separators are rejected, so "1.234,56" is read only after cleanLimitText has made it
    // "1234,56".
    static const QLocale locale = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    return locale;
}

QString formatLimitOnLeave(double value)
{
    return shownNumber(value, 2);
}

QString formatLimitOnOpen(double value)
{
    return QStringLiteral("R$ ") + formatLimitOnLeave(value);
}

QString cleanLimitText(QString text, LimitCleaning cleaning)
{
    // The counts are upper bounds: "R$ 1.234,50" becomes "1234,50", while a fifth dot would stay
    // in and make parseLimit return no value.
    removeFirst(text, QLatin1Char('.'), 4);
    removeFirst(text, QLatin1Char('R'), 1);
    removeFirst(text, QLatin1Char('$'), 1);
    removeFirst(text, QLatin1Char(' '), 2);
    if (cleaning == LimitCleaning::Leave)
        removeFirst(text, QLatin1Char('r'), 1);
    return text;
}

std::optional<double> parseLimit(const QString &cleaned)
{
    bool ok = false;
    const double value = limitLocale().toDouble(cleaned, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString notAnAmountMessage(const QString &text)
{
    return QStringLiteral("\"%1\" não é um valor válido para o limite de crédito.").arg(text);
}

CreditLimit::CreditLimit(TDMTab &dm) : m_dm(dm) {}

void CreditLimit::selectRow(int client)
{
    SharedQuery &q = m_dm.QNumCli;
    q.setSql({QStringLiteral("select *  from NumCli"), QStringLiteral(" where CodigoRepres = :CodigoRepres"),
              QStringLiteral(" and  CodigoCliente = :CodigoCliente")});
    q.setParam(QStringLiteral("CodigoRepres"), kOwnCompany);
    q.setParam(QStringLiteral("CodigoCliente"), client);
    q.open();
}

double CreditLimit::read(int client)
{
    selectRow(client);
    const SharedQuery &q = m_dm.QNumCli;
    // A row whose client code reads 0 counts as no row.
    if (!q.hasCurrentRow() || q.asInteger(QStringLiteral("CODIGOCliente")) == 0)
        return 0.0;
    return q.asDouble(QStringLiteral("LimiteCredito"));
}

void CreditLimit::save(int client, double limit)
{
    // 1234.56789 becomes 12345678.9, rounds to 12345679 and is stored as 1234.5679.
    const double amount = std::round(limit * 10000.0) / 10000.0;
    FbTransaction transaction(m_dm.DalmorQuib);
    selectRow(client);
    SharedQuery &q = m_dm.QNumCli;
    // The test has to come before setSql, because the update reuses the query that holds the
    // selected row.
    if (q.hasCurrentRow()) {
        q.setSql(QStringLiteral("update  NUMCLI set LimiteCredito=:LimiteCredito, Cliente=:Cliente "
                                "Where CodigoRepres=:CodigoRepres and Codigocliente=:CodigoCliente"));
        q.setParam(QStringLiteral("LimiteCredito"), amount);
        q.setParam(QStringLiteral("Cliente"), QString::number(client));
        q.setParam(QStringLiteral("CodigoRepres"), kOwnCompany);
        q.setParam(QStringLiteral("CodigoCliente"), client);
        q.execSql();
    } else {
        insertRow(q, schemaTable(QStringLiteral("NUMCLI")),
                  {{QStringLiteral("CodigoRepres"), kOwnCompany},
                   {QStringLiteral("CodigoCliente"), client},
                   {QStringLiteral("Cliente"), QString::number(client)},
                   {QStringLiteral("LimiteCredito"), amount}});
    }
    transaction.commit();
}

} // namespace repquib

/*
 * Searches postal codes by loading one state's rows into the shared query QCEP and filtering them
 * there. UfFil and JaFezCepQuib record what is loaded, so PesquisaCep goes to the database only
 * for a new state or after transferred. current then turns the row QCEP stands on into an address,
 * and must be called before transferred closes the query.
 */
#include "registrations/postal_code_search.h"

#include "data/db_error.h"
#include "data/dmtab.h"

namespace repquib {

const QStringList &brazilianStates()
{
    // The list also serves PesquisaCep as the set of states it accepts.
    static const QStringList states{
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    return states;
}

PostalCodeSearch::PostalCodeSearch(TDMTab &dm) : m_dm(dm) {}

QString PostalCodeSearch::cepDigits(const QString &maskedText)
{
    QString text = maskedText;
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0)
        text.remove(dot, 1);
    if (const qsizetype hyphen = text.indexOf(QLatin1Char('-')); hyphen >= 0)
        text.remove(hyphen, 1);
    // Eight passes cover the eight digit places of the mask, so an untouched field gives an empty
    // text.
    for (int i = 0; i < 8; ++i) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        text.remove(blank, 1);
    }
    return text;
}

void PostalCodeSearch::PesquisaCep(const QString &uf, const QString &column, const QString &text)
{
    SharedQuery &q = m_dm.QCEP;
    const QString state = uf.trimmed().toUpper();
    // An empty state is treated as new each time, so its rows are never reused.
    if (UfFil.isEmpty() || UfFil != state) {
        UfFil = state;
        JaFezCepQuib = 0;
    }
    if (JaFezCepQuib == 0) {
        q.setSql({QStringLiteral("select * from CEPQUIB "), QStringLiteral(" WHERE (UF = :UF)")});
        // Only the 27 states are asked for; anything else finds no row.
        q.setParam(QStringLiteral("UF"), brazilianStates().contains(state) ? state : QString());
        q.open();
        // Set only after open has succeeded: if it throws, the flag stays 0 and the next search
        // reads again.
        JaFezCepQuib = 1;
    }
    // Matched in code: the typed text is plain text, never part of a statement.
    const FieldRef field(column);
    const QString wanted = text;
    // Column and text are captured by value because the filter outlives this call. The match may
    // fall anywhere: "1310" finds 01310100 and also 13101000.
    q.setFilter([field, wanted](const RowView &row) {
        return SharedQuery::textOf(row.value(field)).contains(wanted, Qt::CaseInsensitive);
    });
}

std::optional<PostalAddress> PostalCodeSearch::current() const
{
    const SharedQuery &q = m_dm.QCEP;
    if (!q.isActive() || !q.hasCurrentRow())
        return std::nullopt;
    PostalAddress address;
    address.rua = q.asString(QStringLiteral("TIPOLOGRADOURO")) + QLatin1Char(' ') + q.asString(QStringLiteral("LOGRADOURO"));
    if (q.value(QStringLiteral("TIPOLOGRADOURO")).isNull())
        address.rua.clear(); // a row without street type gives no street
    address.bairro = q.asString(QStringLiteral("BAIRRO"));
    address.cidade = q.asString(QStringLiteral("CIDADE"));
    address.uf = q.asString(QStringLiteral("UF"));
    const QString cep = q.asString(QStringLiteral("CEP"));
    // Expects eight plain digits: 01310100 becomes "01310-100".
    address.cep = cep.left(5) + QLatin1Char('-') + cep.mid(5, 3);
    return address;
}

void PostalCodeSearch::transferred()
{
    m_dm.QCEP.close();
    // Reset together with the close; otherwise the next search in the same state would filter a
    // closed query.
    JaFezCepQuib = 0;
}

QString PostalCodeSearch::companyState()
{
    try {
        SharedQuery &q = m_dm.QUsu;
        q.setSql(QStringLiteral("SELECT *  FROM usuario"));
        q.open();
        return q.hasCurrentRow() ? q.asString(QStringLiteral("Uf")).trimmed() : QString();
    } catch (const DbError &) {
        return {};
    }
}

} // namespace repquib

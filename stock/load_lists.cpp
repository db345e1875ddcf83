/*
 * Opens the two queries behind the loads panel, and reads and stores what is typed into its grids.
 * listaCargas leaves its query open on a row, from which cargaAtual takes the name that
 * mostraLinhasCarga needs. valorDigitado only converts text, by the column's type in the schema,
 * and touches no data; gravaQuantidadeCarga does the writing.
 */
#include "stock/load_lists.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "orders/money_text.h"

#include <QDate>

namespace repquib {

namespace {

// The column of one of the two load tables; throws for any other.
const ColumnDef &colunaDaCarga(const QString &tabela, const QString &coluna)
{
    if (tabela.compare(QLatin1String("NOMECARGA"), Qt::CaseInsensitive) != 0
        && tabela.compare(QLatin1String("CARGA"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Tabela %1 não pertence às cargas").arg(tabela));
    for (const ColumnDef &c : schemaTable(tabela.toUpper()).columns) {
        if (c.name.compare(coluna, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw DbError(QStringLiteral("Campo %1 não encontrado em %2").arg(coluna, tabela));
}

} // namespace

void listaCargas(TDMTab &dm, bool soAbertas)
{
    SharedQuery &q = dm.QNomeCarga;
    q.close();
    QStringList sql{QStringLiteral("select *  from NomeCarga")};
    if (soAbertas)
        sql << QStringLiteral(" Where EFETIVADO <> :Efetivado");
    sql << QStringLiteral(" ORDER BY Id");
    q.setSql(sql);
    if (soAbertas)
        q.setParam(QStringLiteral("Efetivado"), QStringLiteral("S"));
    q.open();
    q.last();
}

void mostraLinhasCarga(TDMTab &dm, const QString &nome)
{
    SharedQuery &q = dm.QCarga;
    q.close();
    // A filter left from the load shown before would go on hiding lines of this one.
    q.clearFilter();
    q.setSql({QStringLiteral("select *  from Carga"), QStringLiteral(" where DescricaoNomeCarga = :Nome"),
              QStringLiteral(" ORDER BY Id")});
    q.setParam(QStringLiteral("Nome"), nome);
    q.open();
    q.first();
}

std::optional<QString> cargaAtual(const TDMTab &dm)
{
    const SharedQuery &q = dm.QNomeCarga;
    if (!q.isActive() || !q.hasCurrentRow())
        return std::nullopt;
    return q.asString(QStringLiteral("DESCRICAONOMECARGA"));
}

std::optional<QVariant> valorDigitado(const QString &tabela, const QString &coluna, const QString &texto)
{
    const ColumnDef &c = colunaDaCarga(tabela, coluna);
    const QString limpo = texto.trimmed();
    // Empty text gives an optional that holds a null value, which the caller writes as null;
    // nullopt instead means the text is refused. Callers must test the optional, not the value in
    // it.
    if (limpo.isEmpty())
        return QVariant();
    switch (c.type) {
    case ColumnType::Integer: {
        bool ok = false;
        const int value = limpo.toInt(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    case ColumnType::Float: {
        // Zero is accepted; a number below zero is refused just like unreadable text. This holds
        // for every Float column of the two tables.
        const std::optional<double> value = readTypedNumber(withoutThousandsDots(limpo));
        if (!value || *value < 0)
            return std::nullopt;
        return QVariant(*value);
    }
    case ColumnType::Date: {
        // Day and month must exist in the calendar: 31/02/2024 gives none.
        const QDate value = QDate::fromString(limpo, QStringLiteral("dd/MM/yyyy"));
        return value.isValid() ? std::optional<QVariant>(value) : std::nullopt;
    }
    default:
        // Cut from the text as typed, not from the trimmed one, so leading blanks are kept and
        // count towards the width.
        return QVariant(texto.left(c.size));
    }
}

bool cargaAberta(TDMTab &dm, const QString &nome)
{
    // coalesce makes a null EFETIVADO count as open; a bare comparison with null would not be true
    // and would drop the row. A name without a header counts zero and so is not open.
    Statement header(dm.DalmorQuib, QStringLiteral("select count(*) from NOMECARGA where DESCRICAONOMECARGA = ? "
                                                   "and coalesce(EFETIVADO, '') <> ?"));
    const bool aberta = header.scalar({nome, QStringLiteral("S")}).toInt() > 0;
    header.close();
    return aberta;
}

bool gravaQuantidadeCarga(TDMTab &dm, int id, const QVariant &quantidade)
{
    FbTransaction transacao(dm.DalmorQuib);
    // A load effectuated meanwhile keeps the quantities it took.
    Statement grava(dm.DalmorQuib, QStringLiteral(
        "update CARGA set QTDPED = ? where ID = ? and not exists (select 1 from NOMECARGA N "
        "where N.DESCRICAONOMECARGA = CARGA.DESCRICAONOMECARGA and N.EFETIVADO = ?)"));
    // The check and the write are one statement, so no separate read of the load's state can go
    // stale before the update.
    grava.exec({quantidade, id, QStringLiteral("S")});
    // No row is touched when the load is effectuated, but also when no line has this ID; both come
    // back as false.
    const bool gravada = grava.rowsAffected() > 0;
    transacao.commit();
    return gravada;
}

QString quantidadeDeCargaEfetivadaMessage()
{
    return QStringLiteral("ESTA ORDEM DE CARGA JÁ FOI EFETIVADA - A QUANTIDADE NÃO FOI ALTERADA");
}

} // namespace repquib

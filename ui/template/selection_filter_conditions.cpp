/*
 * Turns the filters that are set into conditions and writes them into a query. filterConditions
 * pairs each set filter's value with its columns, conditionsOn can narrow that list to one table,
 * and addConditions appends the result to the statement.
 */
#include "ui/template/selection_filter_conditions.h"

#include "data/shared_query.h"

namespace repquib {

// An unset code comes back as a valid QVariant holding 0, so isSet has to be asked first, as
// filterConditions does.
QVariant filterValue(const SelectionFilterValues &values, Filtro filtro)
{
    switch (filtro) {
    case Filtro::Representada:
        return values.CodRepFil;
    case Filtro::Vendedor:
        return values.CodVenFil;
    case Filtro::Cliente:
        return values.CodCliFil;
    case Filtro::Regiao:
        return values.CodRegFil;
    case Filtro::Colecao:
        return values.ColFil;
    case Filtro::Classe:
        return values.CodClafil;
    }
    return {};
}

QList<FilterCondition> filterConditions(const SelectionFilterValues &values, const QList<FilterOffer> &offers)
{
    QList<FilterCondition> conditions;
    for (const FilterOffer &offer : offers) {
        if (!values.isSet(offer.filtro))
            continue;
        // Client 12 with two columns gives two conditions, both holding 12; an offer without
        // columns gives none.
        for (const FilterColumn &column : offer.columns)
            conditions.append({offer.filtro, column.table, column.column, filterValue(values, offer.filtro)});
    }
    return conditions;
}

QList<FilterCondition> conditionsOn(const QList<FilterCondition> &conditions, const QString &table)
{
    QList<FilterCondition> chosen;
    for (const FilterCondition &condition : conditions) {
        if (condition.table.compare(table, Qt::CaseInsensitive) == 0)
            chosen.append(condition);
    }
    return chosen;
}

QString freeParameterName(const SharedQuery &query, const QString &stem)
{
    const QStringList taken = query.paramNames();
    int number = 1;
    // With Fil1 and FIL2 taken the result for "Fil" is Fil3; case is ignored in the comparison.
    while (taken.contains(stem + QString::number(number), Qt::CaseInsensitive))
        ++number;
    return stem + QString::number(number);
}

void addConditions(SharedQuery &query, const QList<FilterCondition> &conditions, const QString &firstKeyword,
                   const QString &columnPrefix)
{
    QString keyword = firstKeyword;
    for (const FilterCondition &condition : conditions) {
        // Asked anew on each pass, after the previous addSql, so that the parameter just added
        // counts as taken.
        const QString name = freeParameterName(query, QStringLiteral("Fil"));
        // With prefix "P." the first pass can give "where P.CodigoCliente = :Fil1". An empty list
        // adds nothing, not even the keyword.
        query.addSql(QStringLiteral("%1 %2%3 = :%4").arg(keyword, columnPrefix, condition.column, name));
        query.setParam(name, condition.value);
        keyword = QStringLiteral("and");
    }
}

} // namespace repquib

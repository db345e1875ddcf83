/*
 * Supplies the rows of the quick lists and translates a finished pick into what the window has to
 * write. Rows come either from queries or from fixed texts; price references take a separate path
 * that also stores them in the local table CONREF. DevolveConsulta touches no database: from the
 * kind, text and code it works out field, label and focus. A list that cannot be opened is
 * returned as no value, which callers must keep apart from a list that opened with no rows.
 */
#include "orders/pick_lists.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/statement.h"

namespace repquib {

namespace {

// Blanks around the number are accepted, anything else that is not an int is not: " 12 " gives 12,
// while "", "12a" and a number beyond the int range give no value.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QList<PickRow> textRows(const QStringList &texts)
{
    QList<PickRow> rows;
    for (const QString &text : texts)
        rows.append({text, {}});
    return rows;
}

// Column 0 is the text and, with withCode, column 1 the code, so such a query has to select them
// in that order. Without withCode the code stays null.
QList<PickRow> queryRows(FbConnection &connection, const QString &sql, const QVariantList &values, bool withCode)
{
    Statement statement(connection, sql);
    statement.exec(values);
    QList<PickRow> rows;
    while (statement.next())
        rows.append({statement.value(0).toString(), withCode ? statement.value(1) : QVariant()});
    return rows;
}

} // namespace

QStringList TFrete()
{
    return {QStringLiteral("CIF"), QStringLiteral("FOB")};
}

QStringList TForPag()
{
    return {QStringLiteral("BOLETO"),           QStringLiteral("CHEQUE"),
            QStringLiteral("DEPÓSITO"),         QStringLiteral("DESCONTO EM COMISSÃO"),
            QStringLiteral("VL PARCIAL 50/50"), QStringLiteral("VL PARCIAL 75/25"),
            QStringLiteral("VL TOTAL"),         QStringLiteral("VL PARCIAL")};
}

QString pickFailureMessage(PickKind kind)
{
    switch (kind) {
    case PickKind::CondicaoPagamento:
        return QStringLiteral("Não há condição de pagamento");
    case PickKind::Colecao:
        return QStringLiteral("Não há coleção");
    case PickKind::Representada:
        return QStringLiteral("Não há Representadas");
    case PickKind::Vendedor:
        return QStringLiteral("Não há vendedores");
    case PickKind::Transportadora:
    case PickKind::TransportadoraRedespacho:
        return QStringLiteral("Não há tranportadora");
    case PickKind::Frete:
        return QStringLiteral("Não há FRETE");
    case PickKind::FormaPagamento:
        return QStringLiteral("Não há FORMA PAGAMENTO");
    case PickKind::Referencia:
    case PickKind::ReferenciaItem:
        return QStringLiteral("Índice PrePro.DB não encontrado");
    // None and Cor have no message of their own.
    default:
        return {};
    }
}

// Referencia and ReferenciaItem are not served here and end in the default with no value; their
// texts come from MontaListaReferencias. A bad manufacturer code and a database error give the
// same result, so the caller cannot tell them apart.
std::optional<QList<PickRow>> PickLists::rows(PickKind kind, const QString &codigoFornecedor)
{
    FbConnection &master = m_dm.DalmorQuibTransFB;
    try {
        switch (kind) {
        case PickKind::CondicaoPagamento: {
            const std::optional<int> rep = wholeNumber(codigoFornecedor);
            // An empty or non-numeric code stops before the query, so the list does not open at
            // all instead of opening empty.
            if (!rep)
                return std::nullopt;
            return queryRows(master, QStringLiteral("SELECT Descricao  FROM CONPGT where Rep = ?"), {*rep}, false);
        }
        case PickKind::Colecao: {
            const std::optional<int> rep = wholeNumber(codigoFornecedor);
            if (!rep)
                return std::nullopt;
            // Collections stored under REPRESENTADA 0 are offered with each manufacturer: for code
            // 12 the list holds those of 12 and those of 0.
            return queryRows(master,
                             QStringLiteral("SELECT DESCRICAO  FROM LINHA Where REPRESENTADA  = ? or REPRESENTADA  = 0"),
                             {*rep}, false);
        }
        case PickKind::Representada:
            return queryRows(master, QStringLiteral("SELECT Nome, Codigo  FROM REPRES ORDER BY NOME"), {}, true);
        case PickKind::Vendedor:
            return queryRows(master, QStringLiteral("SELECT  Nome, Codigo FROM VENDEDOR ORDER BY NOME"), {}, true);
        case PickKind::Transportadora:
        // Both carrier kinds share one list; they differ only in the fields DevolveConsulta fills.
        case PickKind::TransportadoraRedespacho:
            return queryRows(master, QStringLiteral("SELECT  Descricao, Codigo  FROM Transp ORDER BY DESCRICAO"), {},
                             true);
        case PickKind::Frete:
            return textRows(TFrete());
        case PickKind::FormaPagamento:
            return textRows(TForPag());
        default:
            return std::nullopt;
        }
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// Works in two phases: the price table is read completely, then CONREF is rewritten. A failed read
// returns before CONREF is touched, so its former rows remain. The second phase lies outside the
// try, so a database error there reaches the caller as an exception and not as a missing value.
std::optional<QStringList> PickLists::MontaListaReferencias(int codRep, const std::optional<PickProduct> &product)
{
    QStringList references;
    try {
        QString sql = QStringLiteral("select REFERENCIA from PrePro where LINHA  = ?");
        QVariantList values{codRep};
        // Placeholders and values grow together and in the same order: LINHA, then Classe, then
        // Seq. Without a product the references of the whole manufacturer are read.
        if (product) {
            sql += QStringLiteral(" AND  Classe = ? AND  Seq = ?");
            values << product->codClasse << product->seqUsuario;
        }
        Statement prices(m_dm.DalmorQuibTransFB, sql);
        prices.exec(values);
        while (prices.next()) {
            const QString reference = prices.value(0).toString();
            // A reference found on several price rows is kept once, at its first place: A, B, A
            // gives A, B.
            if (!references.contains(reference))
                references.append(reference);
        }
    } catch (const DbError &) {
        return std::nullopt;
    }

    // The delete and the inserts are committed together, so the old list is replaced as a whole.
    FbTransaction transaction(m_dm.DalmorLocalFB);
    Statement(m_dm.DalmorLocalFB, QStringLiteral("delete from CONREF")).exec();
    Statement insert(m_dm.DalmorLocalFB, QStringLiteral("insert into CONREF values (?)"));
    for (const QString &reference : std::as_const(references))
        insert.exec({reference});
    transaction.commit();
    return references;
}

// The results are filled in the order field, value, label, labelText, focus. Whether something was
// picked is judged by the text alone, so a row with an empty text counts as no pick. The focus
// field is named for each handled kind, even when nothing is written, so the cursor returns to
// where the list was opened.
PickReturn DevolveConsulta(PickKind kind, int conPgt, const QString &text, const QVariant &code)
{
    const bool picked = !text.isEmpty();
    const QString codeText = code.isNull() ? QString() : code.toString();
    switch (kind) {
    case PickKind::Referencia:
        return {picked ? QStringLiteral("Referencia") : QString(), text, {}, {}, QStringLiteral("Referencia")};
    case PickKind::CondicaoPagamento: {
        // With conPgt 0 the pick goes to CondicaoPagamento, with 1 or another value to
        // CondicaoPagamentoFinal; the focus follows the same choice.
        const QString field = conPgt != 0 ? QStringLiteral("CondicaoPagamentoFinal") : QStringLiteral("CondicaoPagamento");
        return {picked ? field : QString(), text, {}, {}, field};
    }
    case PickKind::Colecao:
        return {picked ? QStringLiteral("Colecao") : QString(), text, {}, {}, QStringLiteral("Colecao")};
    // These two take the code of the row the list stands on, picked or not; an
    // empty list leaves the field as it was.
    case PickKind::Representada:
        return {code.isNull() ? QString() : QStringLiteral("CodigoFornecedor"), codeText, {}, {},
                QStringLiteral("CodigoFornecedor")};
    case PickKind::Vendedor:
        return {code.isNull() ? QString() : QStringLiteral("CodigoVendedor"), codeText, {}, {},
                QStringLiteral("CodigoVendedor")};
    case PickKind::ReferenciaItem:
        return {picked ? QStringLiteral("ReferenciaItem") : QString(), text, {}, {}, QStringLiteral("ReferenciaItem")};
    case PickKind::Transportadora:
        // Unlike the manufacturer and sales lists, a carrier list closed without a pick ignores
        // the code of the current row, so code and name beside it both stay as they were.
        if (!picked)
            return {{}, {}, {}, {}, QStringLiteral("CodTra")};
        // Code and name are returned together, so the label always belongs to the code written.
        return {QStringLiteral("CodTra"), codeText, QStringLiteral("LTra"), text, QStringLiteral("CodTra")};
    case PickKind::TransportadoraRedespacho:
        if (!picked)
            return {{}, {}, {}, {}, QStringLiteral("CodTraRed")};
        return {QStringLiteral("CodTraRed"), codeText, QStringLiteral("LTraRed"), text, QStringLiteral("CodTraRed")};
    case PickKind::Frete:
        // Freight and payment form name their field in either case, so closing the list without a
        // pick returns an empty text for that field.
        return {QStringLiteral("Frete"), text, {}, {}, QStringLiteral("Frete")};
    case PickKind::FormaPagamento:
        return {QStringLiteral("ForPag"), text, {}, {}, QStringLiteral("ForPag")};
    // None and Cor return all parts empty: nothing to write and no field to focus.
    default:
        return {};
    }
}

} // namespace repquib

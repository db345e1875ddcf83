/*
 * Ties the controls of the client window to the columns of CLIENTE, words its messages, and holds
 * the rules for saving a client and for copying the main address to the other addresses.
 * GravaCliente works on values keyed by column, while addressCopies works on texts keyed by
 * control name; clientColumnOf and clientControlOf translate between the two. Nothing here touches
 * a widget: outcomes, messages and texts to copy are returned for the caller to show.
 */
#include "registrations/client_entry.h"

#include "data/column_widths.h"
#include "data/schema.h"
#include "registrations/client_record.h"
#include "registrations/client_tax_numbers.h"
#include "registrations/registration_template.h"
#include "ui/template/include_hint.h"

#include <vector>

namespace repquib {

// The names cannot be derived from each other by changing case: Edit1 shows CODIGO and SitCli
// shows SITUACAO. Translate through this table. It is built on first use and lives until the
// program ends, so the reference stays valid.
const std::vector<ClientField> &clientFields()
{
    static const std::vector<ClientField> fields{
        {"Edit1", "CODIGO"}, {"Nome", "NOME"}, {"NomeFan", "NOMEFAN"}, {"DataCadastro", "DATACADASTRO"},
        {"Ie", "IE"}, {"Cgc", "CGC"}, {"Contato", "CONTATO"}, {"Rua", "RUA"}, {"Bairro", "BAIRRO"},
        {"Cidade", "CIDADE"}, {"Uf", "UF"}, {"Cep", "CEP"}, {"Telefone", "TELEFONE"}, {"Fax", "FAX"},
        {"Email", "EMAIL"}, {"RuaCob", "RUACOB"}, {"BairroCob", "BAIRROCOB"}, {"CidadeCob", "CIDADECOB"},
        {"UfCob", "UFCOB"}, {"CepCob", "CEPCOB"}, {"TelefoneCob", "TELEFONECOB"}, {"FaxCob", "FAXCOB"},
        {"CgcCob", "CGCCOB"}, {"IeCob", "IECOB"}, {"RuaEnt", "RUAENT"}, {"CidadeEnt", "CIDADEENT"},
        {"BairroEnt", "BAIRROENT"}, {"UfEnt", "UFENT"}, {"CepEnt", "CEPENT"}, {"CgcEnt", "CGCENT"},
        {"IeEnt", "IEENT"}, {"Observacao", "OBSERVACAO"}, {"CodigoTransportadora", "CODIGOTRANSPORTADORA"},
        {"CodigoRegiao", "CODIGOREGIAO"}, {"ContatoCompra", "CONTATOCOMPRA"},
        {"TelefoneConCompra", "TELEFONECONCOMPRA"}, {"FaxConCompra", "FAXCONCOMPRA"},
        {"ContatoFinanceiro", "CONTATOFINANCEIRO"}, {"TelefoneConFinanceiro", "TELEFONECONFINANCEIRO"},
        {"FaxConFinanceiro", "FAXCONFINANCEIRO"}, {"ReferenciaComercial", "REFERENCIACOMERCIAL"},
        {"ReferenciaRepresentante", "REFERENCIAREPRESENTANTE"}, {"SitCli", "SITUACAO"},
        {"CodVen", "CODVEN"}, {"CodGru", "CODGRU"}, {"EmailConFinanceiro", "EMAILCONFINANCEIRO"},
        {"EmailConCompra", "EMAILCONCOMPRA"}, {"Suframa", "SUFRAMA"}, {"Site", "SITE"},
        {"SitIpi", "SITIPI"}, {"SitEmail", "SITEMAIL"}, {"Numero", "NUMERO"}, {"NumeroCob", "NUMEROCOB"},
        {"NumeroEnt", "NUMEROENT"}, {"Complemento", "COMPLEMENTO"}, {"ComplementoCob", "COMPLEMENTOCOB"},
        {"ComplementoEnt", "COMPLEMENTOENT"},
    };
    return fields;
}

// The match is case-sensitive, and a control without a column gives an empty string.
QString clientColumnOf(const QString &control)
{
    for (const ClientField &field : clientFields()) {
        if (control == QLatin1String(field.control))
            return QLatin1String(field.column);
    }
    return {};
}

// Ignores case, so "situacao" also finds SitCli. An unknown column comes back as given, which
// leaves GravaCliente a name to put in its message.
QString clientControlOf(const QString &column)
{
    for (const ClientField &field : clientFields()) {
        if (column.compare(QLatin1String(field.column), Qt::CaseInsensitive) == 0)
            return QLatin1String(field.control);
    }
    return column;
}

QString invalidTaxNumberOnSaveMessage()
{
    return QStringLiteral("Cnpj/Cpf inválido!\nUm cliente só é gravado com um CNPJ ou um CPF válido: digite-o no campo "
                          "do CNPJ (F2 nesse campo troca para CPF).");
}
QString invalidTaxNumberMessage() { return QStringLiteral("Cnpj/Cpf inválido"); }
QString duplicateTaxNumberMessage() { return QStringLiteral("CNPJ/CNPF já cadastrado"); }
QString unknownClientMessage() { return codeMissingNotice(QStringLiteral("Código Não existe!")); }
QString registrationDateProposedMessage()
{
    return QStringLiteral("Data Inválida! - \"Dt. de cadastro\" vazia ou inválida: foi posta a data de hoje; confira e "
                          "grave de novo.");
}
QString deleteQuestion() { return QStringLiteral("Elimina Registro?"); }
QString deleteWithOrdersQuestion() { return QStringLiteral("Cliente com pedidos - Confirma exclusão?"); }
QString deletedMessage() { return QStringLiteral("Registro Excluído!"); }

// The checks run from cheapest to last resort and each refusal returns at once, so the record is
// touched only when all have passed.
ClientSave GravaCliente(ClientRecord &record, QVariantMap values, bool codeFieldEmpty, int code,
                        const QString &loadedCgc, const QVariantMap &kept)
{
    ClientSave save;
    save.code = code;
    if (codeFieldEmpty) {
        save.status = ClientSave::Status::NoCode;
        return save;
    }
    ClientRecord::fillEmpty(values);
    // insert replaces keys that are already there, so the values read from the record win over the
    // fill-ins. Swapping these two lines would let a fill-in replace a null that was read.
    values.insert(kept);
    // The check sees the final CGC, after fill-ins and kept values. The last argument tells a new
    // client from a stored one.
    if (!taxNumberSavable(values.value(QStringLiteral("CGC")).toString(), loadedCgc, code == 0)) {
        save.status = ClientSave::Status::InvalidTaxNumber;
        save.message = invalidTaxNumberOnSaveMessage();
        return save;
    }
    // Measured after the fill-ins and kept values, so the lengths compared are those of the texts
    // that will be written.
    if (const std::optional<OverlongText> overlong = findOverlongText(schemaTable(QStringLiteral("CLIENTE")), values)) {
        save.status = ClientSave::Status::TextTooLong;
        save.field = clientControlOf(overlong->column);
        save.message = overlongTextMessage(save.field, overlong->width);
        return save;
    }
    if (code != 0) {
        if (!record.update(code, values)) {
            save.status = ClientSave::Status::NoRowChanged;
            save.message = noRowChangedMessage(code);
        }
    } else {
        // The new code replaces the 0 in the result, so the caller learns which client it now has
        // on screen.
        save.code = record.insert(values);
    }
    // Reached after an insert or an update, including one that changed no row; a refused save
    // returns with values empty.
    save.values = values;
    return save;
}

QVariantMap addressCopies(const QString &fieldLeft, const QVariantMap &texts, bool escRecorded)
{
    // Leaving Uf with "SP" gives UfCob and UfEnt the text "SP". Telefone goes to the billing
    // address only, and the postal code is not copied here.
    static const std::vector<std::pair<QString, QStringList>> forward{
        {QStringLiteral("Rua"), {QStringLiteral("RuaCob"), QStringLiteral("RuaEnt")}},
        {QStringLiteral("Numero"), {QStringLiteral("NumeroCob"), QStringLiteral("NumeroEnt")}},
        {QStringLiteral("Complemento"), {QStringLiteral("ComplementoCob"), QStringLiteral("ComplementoEnt")}},
        {QStringLiteral("Bairro"), {QStringLiteral("BairroCob"), QStringLiteral("BairroEnt")}},
        {QStringLiteral("Cidade"), {QStringLiteral("CidadeCob"), QStringLiteral("CidadeEnt")}},
        {QStringLiteral("Uf"), {QStringLiteral("UfCob"), QStringLiteral("UfEnt")}},
        {QStringLiteral("Ie"), {QStringLiteral("IeCob"), QStringLiteral("IeEnt")}},
        {QStringLiteral("Telefone"), {QStringLiteral("TelefoneCob")}},
    };
    QVariantMap copies;
    // The street field of the postal-code panel copies the main street.
    const QString source = fieldLeft == QLatin1String("EditLogradouro") ? QStringLiteral("Rua") : fieldLeft;
    // The targets take the new text whatever they hold, and an empty text is copied as well.
    for (const auto &[from, targets] : forward) {
        if (from == source) {
            for (const QString &target : targets)
                copies.insert(target, texts.value(from));
        }
    }
    const QString fax = texts.value(QStringLiteral("Fax")).toString();
    // Esc holds back only the fax copies below; the address copies gathered above are still
    // returned.
    if (escRecorded)
        return copies;
    // Leaving Fax always overwrites FaxCob. Leaving IeCob or IeEnt fills it only when it is blank,
    // and spaces alone count as blank.
    if (source == QLatin1String("Fax"))
        copies.insert(QStringLiteral("FaxCob"), fax);
    // A billing mobile number the user typed is not overwritten.
    if ((source == QLatin1String("IeCob") || source == QLatin1String("IeEnt"))
        && texts.value(QStringLiteral("FaxCob")).toString().trimmed().isEmpty())
        copies.insert(QStringLiteral("FaxCob"), fax);
    return copies;
}

} // namespace repquib

/*
 * Turns a client row sent by a phone into the column values of a CLIENTE record, and lists the
 * names of the fields such a row is read by. The two lists are kept by hand: a field added to
 * fields() reaches the record only if clientRow also maps it to a column. The field list serves
 * phoneClientKey too, which digests the values in the order given here.
 */
#include "exchange/server_link/phone_client.h"

#include "exchange/server_link/server_data.h"

#include <QDate>

namespace repquib {

// The order and the number of these names are part of every key phoneClientKey makes. Adding,
// removing or moving one changes the digest of an unchanged row, so clients recorded in CLICEL
// under the old keys would no longer be found by theirs.
const QStringList &PhoneClient::fields()
{
    static const QStringList names{
        QStringLiteral("Nome"),     QStringLiteral("NomeFan"),  QStringLiteral("Ie"),
        QStringLiteral("CNPJ"),     QStringLiteral("Contato"),  QStringLiteral("ENDERECO"),
        QStringLiteral("Bairro"),   QStringLiteral("Cidade"),   QStringLiteral("Uf"),
        QStringLiteral("CEP"),      QStringLiteral("Telefone"), QStringLiteral("CELULAR"),
        QStringLiteral("Email"),    QStringLiteral("Numero"),   QStringLiteral("Complemento")};
    return names;
}

// Leaves CODIGO out, so whoever stores the row has to supply it. The registration date is this
// computer's current date, not one sent by the phone.
QVariantMap PhoneClient::clientRow(const ServerRow &row)
{
    const auto field = [&row](const char *name) { return QVariant(row.text(QString::fromLatin1(name))); };
    // Fillers for text columns the phone has no field for, such as the purchasing and financial
    // contacts or the commercial references.
    const QVariant dots = QStringLiteral("..");
    const QVariant spaceLine = QStringLiteral(" \r\n");
    // Read once because each goes into more than one column. CNPJ fills CGC, CGCCOB and CGCENT,
    // while the phone and the mobile go only to the main and billing columns, the mobile under FAX
    // and FAXCOB.
    const QVariant address = field("ENDERECO"), district = field("Bairro"), city = field("Cidade"), state = field("Uf"),
                   postCode = field("CEP"), phone = field("Telefone"), mobile = field("CELULAR"), cnpj = field("CNPJ"),
                   ie = field("Ie"), number = field("Numero"), complement = field("Complemento");
    return {
        {QStringLiteral("NOME"), field("Nome")},
        {QStringLiteral("NOMEFAN"), field("NomeFan")},
        {QStringLiteral("DATACADASTRO"), QDate::currentDate()},
        {QStringLiteral("IE"), ie},
        {QStringLiteral("CGC"), cnpj},
        {QStringLiteral("CONTATO"), field("Contato")},
        {QStringLiteral("RUA"), address},
        {QStringLiteral("BAIRRO"), district},
        {QStringLiteral("CIDADE"), city},
        {QStringLiteral("UF"), state},
        {QStringLiteral("CEP"), postCode},
        {QStringLiteral("TELEFONE"), phone},
        {QStringLiteral("FAX"), mobile},
        {QStringLiteral("EMAIL"), field("Email")},
        {QStringLiteral("RUACOB"), address},
        {QStringLiteral("BAIRROCOB"), district},
        {QStringLiteral("CIDADECOB"), city},
        {QStringLiteral("UFCOB"), state},
        {QStringLiteral("CEPCOB"), postCode},
        {QStringLiteral("TELEFONECOB"), phone},
        {QStringLiteral("FAXCOB"), mobile},
        {QStringLiteral("CGCCOB"), cnpj},
        {QStringLiteral("IECOB"), ie},
        {QStringLiteral("RUAENT"), address},
        {QStringLiteral("CIDADEENT"), city},
        {QStringLiteral("BAIRROENT"), district},
        {QStringLiteral("UFENT"), state},
        {QStringLiteral("CEPENT"), postCode},
        {QStringLiteral("CGCENT"), cnpj},
        {QStringLiteral("IEENT"), ie},
        {QStringLiteral("OBSERVACAO"), QStringLiteral("INSERIDO PELO CELULAR\r\n")},
        {QStringLiteral("CODIGOTRANSPORTADORA"), 0},
        {QStringLiteral("CODIGOREGIAO"), 0},
        {QStringLiteral("CONTATOCOMPRA"), dots},
        {QStringLiteral("TELEFONECONCOMPRA"), dots},
        {QStringLiteral("FAXCONCOMPRA"), dots},
        {QStringLiteral("CONTATOFINANCEIRO"), dots},
        {QStringLiteral("TELEFONECONFINANCEIRO"), dots},
        {QStringLiteral("FAXCONFINANCEIRO"), dots},
        {QStringLiteral("REFERENCIACOMERCIAL"), spaceLine},
        {QStringLiteral("REFERENCIAREPRESENTANTE"), spaceLine},
        {QStringLiteral("SITUACAO"), 0},
        {QStringLiteral("SELECIONADO"), 0},
        {QStringLiteral("CODVEN"), 0},
        {QStringLiteral("CODGRU"), 0},
        {QStringLiteral("EMAILCONFINANCEIRO"), dots},
        {QStringLiteral("EMAILCONCOMPRA"), dots},
        {QStringLiteral("SUFRAMA"), dots},
        {QStringLiteral("SITE"), dots},
        {QStringLiteral("SITIPI"), 0},
        {QStringLiteral("SITEMAIL"), 0},
        {QStringLiteral("TIPPED"), 0},
        {QStringLiteral("NUMERO"), number},
        {QStringLiteral("NUMEROCOB"), number},
        {QStringLiteral("NUMEROENT"), number},
        {QStringLiteral("COMPLEMENTO"), complement},
        {QStringLiteral("COMPLEMENTOCOB"), complement},
        {QStringLiteral("COMPLEMENTOENT"), complement},
    };
}

} // namespace repquib

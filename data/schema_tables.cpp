#include "data/schema.h"

#include <initializer_list>
#include <iterator>
#include <utility>

// The tables of the three local databases. Inserts bind one value per column
// in table order without naming the columns, so the order and the number of
// columns below are part of each table's definition: never reorder, never
// append without changing every writer of the table.
//
// Money is numeric(18,4) everywhere (Money). Non-money quantities and
// percentages are Float; Decimal is for stock quantities kept to four places.
// Password columns are wide enough for a hash or an encrypted value.

namespace repquib {

namespace {

using Columns = std::vector<ColumnDef>;

ColumnDef column(const char *name, ColumnType type, int size = 0)
{
    return ColumnDef{QString::fromLatin1(name), type, size, false};
}

ColumnDef i(const char *name) { return column(name, ColumnType::Integer); }
ColumnDef flt(const char *name) { return column(name, ColumnType::Float); }
ColumnDef money(const char *name) { return column(name, ColumnType::Money); }
ColumnDef dec(const char *name) { return column(name, ColumnType::Decimal); }
ColumnDef date(const char *name) { return column(name, ColumnType::Date); }
ColumnDef vc(const char *name, int size) { return column(name, ColumnType::Varchar, size); }
ColumnDef text(const char *name) { return column(name, ColumnType::TextBlob); }
ColumnDef picture(const char *name) { return column(name, ColumnType::BinaryBlob); }

ColumnDef nn(ColumnDef c)
{
    c.notNull = true;
    return c;
}

// Width of the password columns (hashes, encrypted secrets).
constexpr int kSecretSize = 200;

// A bill number: an invoice number of up to 16 characters, "/" and an instalment number of
// up to ten digits. Databases made before hold it in 20 (columnsWidenedLater).
constexpr int kTituloSize = 30;

// PREFIX<first> ... PREFIX<last> of one type (the size grids T1..T20).
Columns numbered(const char *prefix, int first, int last, ColumnType type, int size = 0)
{
    Columns result;
    for (int n = first; n <= last; ++n)
        result.push_back(ColumnDef{QString::fromLatin1(prefix) + QString::number(n), type, size, false});
    return result;
}

Columns join(std::initializer_list<Columns> parts)
{
    Columns result;
    for (const Columns &part : parts)
        result.insert(result.end(), part.begin(), part.end());
    return result;
}

// Key columns are made not null here: Firebird refuses a primary key over a
// nullable column, and a key column is never empty anyway.
TableDef table(Database db, const char *name, Columns columns, std::initializer_list<const char *> key = {})
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.database = db;
    t.columns = std::move(columns);
    for (const char *k : key) {
        const QString keyName = QString::fromLatin1(k);
        t.primaryKey << keyName;
        for (ColumnDef &c : t.columns) {
            if (c.name.compare(keyName, Qt::CaseInsensitive) == 0)
                c.notNull = true;
        }
    }
    return t;
}

// Every column not null.
TableDef allNotNull(TableDef t)
{
    for (ColumnDef &c : t.columns)
        c.notNull = true;
    return t;
}

constexpr Database Main = Database::Main;
constexpr Database MasterData = Database::MasterData;
constexpr Database Local = Database::Local;

std::vector<TableDef> buildMainTables()
{
    std::vector<TableDef> t;

    // E-mail signature; one row per account, always "SEM USUARIO".
    t.push_back(table(Main, "ASSINATURA", {
        vc("USUARIO", 20), text("ASSINATURA"),
    }));

    // Order header.
    t.push_back(table(Main, "CAPPED", {
        nn(i("PEDIDO")), vc("PEDIDOREP", 20), i("PEDIDOVENDEDOR"), i("CODIGOVENDEDOR"),
        i("CODIGOCLIENTE"), i("CODIGOFORNECEDOR"), i("CODIGOTRANSPORTADORA"), date("DATAPEDIDO"),
        vc("DATAENTREGA", 20), vc("COMPRADOR", 40), vc("FORMAPAGAMENTO", 50), text("OBSERVACAO"),
        vc("OBSERVACAONOTA", 90), vc("CONDICAOPAGAMENTO", 50), money("VALORPEDIDO"),
        money("VALORENTREGUE"), money("VALORCOMISSAO"), money("SALDOPEDIDO"), money("SALDOCOMISSAO"),
        i("LANCADO"), vc("COLECAO", 25), money("TOTIPI"), i("REAJUSTE"), vc("REAJUSTECONDICIONAL", 3),
        money("TOTDES"), vc("DESMUL", 80), money("COMISSAOVENDEDOR"), money("COMISSAOPAGAVENDEDOR"),
        flt("PERCAPL"), vc("FORMAAPL", 3), flt("QTDTOTAL"), i("ESTADO"), vc("TABELA", 20),
        i("PEDSEQREP"), i("TABIND"), i("BORDERO"), vc("FRETE", 15), i("CANCELADO"), vc("MOTIVO", 90),
        i("COTA"), flt("PERAJU"), flt("DIF"), money("TOTSUBTRI"), flt("DIFIPI"), flt("PERFAT"),
        flt("PERCOMREP"), vc("REFERENCIA", 30), flt("PERNFPF"), money("VALORPF"), money("VALORPD"),
        vc("SEL", 1), money("VALDESDIG"), vc("ORDCOM", 15), flt("PERCOMVEN"), i("PROGRAMADO"),
        date("DATAPROGRAMACAO"), i("ENTFAT"), money("VALPEDCOM"), i("REDESPACHE"),
    }, {"PEDIDO"}));

    // Items of a loading order.
    t.push_back(table(Main, "CARGA", {
        nn(i("ID")), vc("DescricaoNomeCarga", 30), vc("Produto", 20), vc("DescricaoProduto", 90),
        flt("QTDPED"), i("ItemPed"), i("Pedido"),
    }, {"ID"}));

    // Client bank references.
    t.push_back(table(Main, "CLIBAN", {
        i("CODCLI"), i("SEQ"), vc("BANCO", 90), vc("CONTA", 30), vc("AGENCIA", 30), vc("TELEFONE", 30),
    }, {"CODCLI", "SEQ"}));

    // Client financial record (at most one row per client).
    t.push_back(table(Main, "CLICOMFIC", {
        i("CODCLI"), money("CapitalInicial"), money("CapitalGiro"), money("EstoqueAtual"),
        money("Credito"), vc("JunCom", 18), date("DatFun"), vc("RamAti", 30), vc("Observacao", 120),
    }, {"CODCLI"}));

    // Clients.
    t.push_back(table(Main, "CLIENTE", {
        i("CODIGO"), vc("NOME", 80), vc("NOMEFAN", 50), date("DATACADASTRO"), vc("IE", 18),
        vc("CGC", 18), vc("CONTATO", 30), vc("RUA", 80), vc("BAIRRO", 30), vc("CIDADE", 30),
        vc("UF", 2), vc("CEP", 9), vc("TELEFONE", 50), vc("FAX", 21), vc("EMAIL", 50),
        vc("RUACOB", 50), vc("BAIRROCOB", 30), vc("CIDADECOB", 30), vc("UFCOB", 2), vc("CEPCOB", 9),
        vc("TELEFONECOB", 50), vc("FAXCOB", 21), vc("CGCCOB", 18), vc("IECOB", 18),
        vc("RUAENT", 50), vc("CIDADEENT", 30), vc("BAIRROENT", 30), vc("UFENT", 2), vc("CEPENT", 9),
        vc("CGCENT", 18), vc("IEENT", 18), text("OBSERVACAO"), i("CODIGOTRANSPORTADORA"),
        i("CODIGOREGIAO"), vc("CONTATOCOMPRA", 35), vc("TELEFONECONCOMPRA", 18),
        vc("FAXCONCOMPRA", 18), vc("CONTATOFINANCEIRO", 35), vc("TELEFONECONFINANCEIRO", 18),
        vc("FAXCONFINANCEIRO", 18), text("REFERENCIACOMERCIAL"), text("REFERENCIAREPRESENTANTE"),
        i("SITUACAO"), i("SELECIONADO"), i("CODVEN"), i("CODGRU"), vc("EMAILCONFINANCEIRO", 50),
        vc("EMAILCONCOMPRA", 50), vc("SUFRAMA", 20), vc("SITE", 50), i("SITIPI"), i("SITEMAIL"),
        i("TIPPED"), vc("NUMERO", 20), vc("NUMEROCOB", 20), vc("NUMEROENT", 20),
        vc("COMPLEMENTO", 30), vc("COMPLEMENTOCOB", 30), vc("COMPLEMENTOENT", 30),
    }, {"CODIGO"}));

    // The clients this computer holds as its own: registered here, by any road that makes a new
    // client. A client without the mark is the central office's client of its code, as received
    // from it. A row goes with its client.
    TableDef cliloc = table(Main, "CLILOC", {
        i("CODIGO"),
    }, {"CODIGO"});
    cliloc.foreignKeys.push_back({{QStringLiteral("CODIGO")}, QStringLiteral("CLIENTE"), {QStringLiteral("CODIGO")}});
    t.push_back(std::move(cliloc));

    // The clients without the mark above that a pull kept, the server lacking them: the central
    // office's client the server lists later under their code is theirs only under the same name.
    // A row goes with its client.
    TableDef cliauscen = table(Main, "CLIAUSCEN", {
        i("CODIGO"),
    }, {"CODIGO"});
    cliauscen.foreignKeys.push_back({{QStringLiteral("CODIGO")}, QStringLiteral("CLIENTE"), {QStringLiteral("CODIGO")}});
    t.push_back(std::move(cliauscen));

    // The clients a database held when it got the marks above: made here or received, nothing
    // tells. Without a CPF or CNPJ such a client is the central office's client of its code only
    // under the same name (not a name the code page makes alike). A row goes with its client.
    TableDef cliorides = table(Main, "CLIORIDES", {
        i("CODIGO"),
    }, {"CODIGO"});
    cliorides.foreignKeys.push_back({{QStringLiteral("CODIGO")}, QStringLiteral("CLIENTE"), {QStringLiteral("CODIGO")}});
    t.push_back(std::move(cliorides));

    // Where a client without a CPF or CNPJ that this office registered from a received package
    // came from: the sales person whose computer sent it (CODVEN) and its code there (CODCLIREM).
    // That computer's next orders of that client go to it. A row goes with its client.
    TableDef clirem = table(Main, "CLIREM", {
        i("CODVEN"), i("CODCLIREM"), i("CODIGO"),
    }, {"CODVEN", "CODCLIREM"});
    clirem.foreignKeys.push_back({{QStringLiteral("CODIGO")}, QStringLiteral("CLIENTE"), {QStringLiteral("CODIGO")}});
    t.push_back(std::move(clirem));

    // The clients without a CPF or CNPJ registered from phones, by the row of the server's list of
    // phone clients each came from (CHAVE, a digest of all its fields): the same row delivered
    // again (the server keeps the clients of a number while one of them waits) is that client.
    // A row goes with its client.
    TableDef clicel = table(Main, "CLICEL", {
        vc("CHAVE", 64), i("CODIGO"),
    }, {"CHAVE"});
    clicel.foreignKeys.push_back({{QStringLiteral("CODIGO")}, QStringLiteral("CLIENTE"), {QStringLiteral("CODIGO")}});
    t.push_back(std::move(clicel));

    // Electronic invoice settings of a client.
    t.push_back(table(Main, "CLINOTFISELE", {
        i("CODCLI"), i("SITNOT"), vc("EMAIL", 50),
    }, {"CODCLI"}));

    // Client remarks, general (CODREP 0) or per manufacturer.
    t.push_back(table(Main, "CLIOBS", {
        i("CODIGO"), i("CODREP"), text("OBSERVACAO"), vc("APRESENTA", 1), vc("TRANS", 1),
    }, {"CODIGO", "CODREP"}));

    // Client trade references.
    t.push_back(table(Main, "CLIREFCOM", {
        i("CODCLI"), i("SEQ"), vc("NOME", 40), vc("ENDERECO", 40), vc("TELEFONE", 30),
        vc("CIDADE", 30), vc("BAIRRO", 30), vc("UF", 2), vc("CEP", 9),
    }, {"CODCLI", "SEQ"}));

    // Client partners; DATNASC is dd/mm/yyyy text.
    t.push_back(table(Main, "CLISOC", {
        i("CODCLI"), i("SEQ"), vc("ACIONISTA", 90), vc("CNPF", 14), vc("RG", 18), vc("DATNASC", 10),
        vc("CARGO", 30), flt("PERCAP"), vc("TELEFONE", 30), vc("CELULAR", 30),
    }, {"CODCLI", "SEQ"}));

    // Commission movements of an order.
    t.push_back(allNotNull(table(Main, "COMVEN", {
        i("PEDIDO"), i("SEQ"), date("DATAMOVIMENTO"), i("CODIGOCLIENTE"), i("CODIGOVENDEDOR"),
        flt("PERREP"), flt("PERVEN"), i("CODIGOREPRESENTADA"), money("SALDOPEDIDO"),
        money("VALORENTREGUE"), money("COMISSAOARECEBER"), money("COMISSAOPEDIDO"),
        money("COMISSAOVENDEDOR"), money("COMISSAODOPEDIDO"), money("COMISSAODIGITADA"),
        vc("NF", 16), vc("PEDREP", 16),
    }, {"PEDIDO", "SEQ"})));

    // What each posted invoice credited, so that its reversal takes back exactly that: the
    // invoice's own row (CODIGOVENDEDOR 0, nobody's commission) carries what the settlements
    // of its instalments added to the order's commission balance; one row per sales person
    // carries what the posting and those settlements added to the order's paid commission.
    t.push_back(allNotNull(table(Main, "COMNFVEN", {
        i("PEDIDO"), vc("NF", 16), i("CODIGOVENDEDOR"), money("COMISSAOPAGA"), money("SALDOCOMISSAO"),
    }, {"PEDIDO", "NF", "CODIGOVENDEDOR"})));

    // Date of the last backup copy (row 1).
    t.push_back(table(Main, "CONCOP", {
        nn(i("CODIGO")), date("DataCopia"),
    }, {"CODIGO"}));

    // SMTP settings per account; readers take the last row of an account.
    t.push_back(table(Main, "CONFEMAIL", {
        vc("USUARIO", 20), i("PORTA"), vc("NOMEREMETENTE", 100), vc("EMAIL", 100),
        i("REQUERAUTENTICACAO"), i("CONEXAOSEGURA"), vc("SMTP", 100), i("SERVIDOR"),
        vc("SENHA", kSecretSize),
    }));

    // Contacts of manufacturers (ASSOCIA 0) and clients (ASSOCIA 1).
    t.push_back(allNotNull(table(Main, "CONTATOS", {
        i("CODIGO"), i("ASSOCIA"), i("CODASS"), vc("NOME", 60), vc("CARGO", 60), vc("TELEFONE", 20),
        vc("RAMAL", 15), vc("CELULAR", 20), vc("EMAIL", 100), vc("DIAMESANI", 5),
        vc("OBSERVACAO", 100),
    }, {"CODIGO"})));

    // Lot stock control, filled from outside the system.
    t.push_back(table(Main, "CONTROLELOTE", {
        i("ID"), i("CODIGOFORNECEDOR"), vc("LOTE", 30), vc("CODIGOPRODUTO", 20), i("QUANTIDADE"),
    }, {"ID"}));

    // Client instalments; VALOR keeps its cents.
    t.push_back(table(Main, "DEBCLI", {
        nn(i("REPRESENTADA")), nn(i("SEQ")), nn(date("DATAVENCIMENTO")), nn(money("VALOR")),
        nn(i("NRPEDIDO")), nn(i("SITUACAO")), nn(money("SALDOPEDIDO")), vc("TITULO", kTituloSize),
        nn(i("CODCLI")), nn(i("CODVEN")), vc("NF", 20), date("DATAPAGAMENTO"), i("NRDIASATRASO"),
        nn(i("TIPO")), vc("DOCUMENTO", 20),
    }, {"REPRESENTADA", "SEQ"}));

    // E-mail address book.
    t.push_back(table(Main, "EMACON", {
        i("CODIGO"), vc("NOME", 90), vc("EMAIL", 50), i("ORIGEM"), i("CODORI"),
    }, {"CODIGO"}));

    // Client groups.
    t.push_back(table(Main, "GRUCLI", {
        i("CODIGO"), vc("DESCRICAO", 40),
    }, {"CODIGO"}));

    // Spreadsheet column map of the client import.
    t.push_back(table(Main, "IMPCLIEXC", {
        i("CODIGO"), vc("DESCRICAO", 60), i("COLUNANOEXCEL"),
    }, {"CODIGO"}));

    // Spreadsheet column map of the stock import (the column really is DESCRCAO).
    t.push_back(table(Main, "IMPESTEXC", {
        nn(i("CODIGO")), vc("DESCRCAO", 60), i("COLUNANOEXCEL"),
    }, {"CODIGO"}));

    // Order items; T1..T15 are the quantities per size.
    t.push_back(table(Main, "IMPPED", join({
        {nn(i("PEDIDO")), nn(i("FORNECEDOR")), nn(i("CLASSE")), nn(i("SEQUSUARIO")),
         nn(vc("COR", 30)), nn(i("SEQ")), i("ITEM"), vc("PRODUTO", 20), flt("QTDTOTAL"),
         money("PRECOUNITARIO"), money("PRECOTOTAL"), vc("DESCRICAO", 250), vc("TIPO", 1)},
        numbered("T", 1, 15, ColumnType::Float),
        {flt("PERCDES"), money("IPI"), flt("IPIPER"), money("VALORDIGITADO"), vc("DES", 90),
         vc("COMPLEMENTO", 30), vc("UNIDADE", 4), flt("SUBTRI"), money("VALLIQCOMIMP"), i("CODESC"),
         text("COMDES"), money("VALDES")},
    }), {"PEDIDO", "FORNECEDOR", "CLASSE", "SEQUSUARIO", "COR", "SEQ"}));

    // Spreadsheet column map of the product import, per manufacturer.
    t.push_back(table(Main, "IMPPROEXC", {
        i("REPRESENTADA"), i("CAMPO"), vc("DESCRICAO", 60), i("COLUNANOEXCEL"),
    }, {"REPRESENTADA", "CAMPO"}));

    // Stock lots.
    t.push_back(table(Main, "LOTE", {
        i("ID"), i("CODIGOFORNECEDOR"), vc("LOTE", 30), date("DATAVENCIMENTO"), dec("ESTOQUE"),
        vc("CODPRO", 20), vc("NOTAFISCAL", 20),
    }, {"ID"}));

    // Lots allocated to loaded items ("SEMLOTE" when none).
    t.push_back(table(Main, "LOTEEFETIVADO", {
        nn(i("ID")), i("Pedido"), vc("Produto", 20), vc("Lote", 30), flt("Carga"), i("ItemPed"),
    }, {"ID"}));

    // Stock entry lines; prices are sale, minimum, purchase.
    t.push_back(table(Main, "MOVESTE", {
        i("ID"), i("CODLINHA"), i("CODCLASSE"), i("SEQUSUARIO"), vc("PRODUTO", 20),
        dec("QUANTIDADE"), vc("NOTAFISCAL", 60), vc("LOTE", 30), money("PRECOVENDA"),
        money("PRECOMINIMO"), money("PRECOCOMPRA"),
    }, {"ID"}));

    // Stock entry headers.
    t.push_back(table(Main, "MOVESTECAB", {
        i("ID"), vc("NOTAFISCAL", 60), date("DATAMOVIMENTO"), i("CODIGOFORNECEDOR"), i("EFETIVADO"),
    }, {"ID"}));

    // Stock exits.
    t.push_back(table(Main, "MOVESTS", {
        i("ID"), i("CODLINHA"), i("CODCLASSE"), i("SEQUSUARIO"), vc("PRODUTO", 20),
        date("DATAMOVIMENTO"), flt("QTDSAIDA"), money("VALORSAIDA"), i("PEDIDO"), i("CONTROLENF"),
    }, {"ID"}));

    // Invoices posted against orders; the key refuses a second posting.
    t.push_back(allNotNull(table(Main, "NFPED", {
        i("REP"), vc("NF", 16), i("PEDIDO"), money("VALOR"), date("DATAPEDIDO"),
        money("COMISSAODIGITADA"), date("DATAFATURAMENTO"), i("CODCLI"),
    }, {"REP", "NF"})));

    // Loading orders.
    t.push_back(table(Main, "NOMECARGA", {
        nn(i("ID")), vc("Efetivado", 1), vc("DescricaoNomeCarga", 30), date("DataCarga"), i("TIPO"),
    }, {"ID"}));

    // Orders of a loading order.
    t.push_back(table(Main, "NOMECARGAPEDIDOS", {
        nn(i("ID")), vc("DescricaoNomeCarga", 30), i("PEDIDO"), date("DataPedido"),
    }, {"ID"}));

    // The client's number and credit limit at a manufacturer.
    t.push_back(table(Main, "NUMCLI", {
        i("CodigoRepres"), i("CodigoCliente"), vc("Cliente", 20), money("LimiteCredito"),
    }, {"CodigoRepres", "CodigoCliente"}));

    // The orders this computer received from the central office (an update file, a pull from the
    // application server, a general update): they are the central office's, not orders of this
    // computer still to be sent there. A row goes with its order.
    TableDef pedcen = table(Main, "PEDCEN", {
        i("PEDIDO"),
    }, {"PEDIDO"});
    pedcen.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(pedcen));

    // The orders of the central office that this computer made its own, to send them back: each
    // keeps the central office's number, by which the central office finds its order. A row goes
    // with its order.
    TableDef pedcenloc = table(Main, "PEDCENLOC", {
        i("PEDIDO"),
    }, {"PEDIDO"});
    pedcenloc.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(pedcenloc));

    // The orders of the central office stored here under another number than the central
    // office's, NUMEROCENTRAL, which an order of this computer held when they came: by it the
    // next update knows them, and the central office the one made an order of this computer and
    // sent back. A row goes with its order.
    TableDef pedcennum = table(Main, "PEDCENNUM", {
        i("PEDIDO"), i("NUMEROCENTRAL"),
    }, {"PEDIDO"});
    pedcennum.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(pedcennum));

    // The computer each order received in a package came from (COMPUTADOR, the identity the
    // sender keeps in its local database): every computer taking orders for a sales person numbers
    // them from 1, and only the same computer's order of the number is the one received before.
    // A row goes with its order.
    TableDef pedremcom = table(Main, "PEDREMCOM", {
        i("PEDIDO"), vc("COMPUTADOR", 36),
    }, {"PEDIDO"});
    pedremcom.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(pedremcom));

    // When each order of the central office came to this computer (CHEGADA, by its own clock): an
    // update file made before it came knew nothing of it and never takes it for one the central
    // office withdrew. Orders received before the stamps have none. A row goes with its order.
    TableDef pedcenche = table(Main, "PEDCENCHE", {
        i("PEDIDO"), column("CHEGADA", ColumnType::Timestamp),
    }, {"PEDIDO"});
    pedcenche.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(pedcenche));

    // The orders taken here that changed client code with their client, when an update gave its
    // code to another person or brought its person under another code: one row per order and run
    // of the moves (RODADA, counting up), from the old code to the new. An XML copy written
    // before names the old code; the recovery follows the order's rows in run order.
    t.push_back(table(Main, "PEDMUDCLI", {
        i("PEDIDO"), i("RODADA"), i("CODIGOANTIGO"), i("CODIGONOVO"),
    }, {"PEDIDO", "RODADA"}));

    // The switches (PAREMP.PARAMETRO) an order with a posting was stored under, kept once its
    // manufacturer's switches changed how orders add up: it is shown and printed by them while it
    // has a posting. A row goes with its order.
    TableDef pedparemp = table(Main, "PEDPAREMP", {
        i("PEDIDO"), vc("PARAMETRO", 70),
    }, {"PEDIDO"});
    pedparemp.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(pedparemp));

    // The orders received from another computer whose rows lacked what was typed: they keep the
    // figures the sender stored (header and items) and are shown and printed with them until
    // the user calculates them here. A row goes with its order.
    TableDef pedvalrem = table(Main, "PEDVALREM", {
        i("PEDIDO"),
    }, {"PEDIDO"});
    pedvalrem.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(pedvalrem));

    // The items of orders received from another computer whose pieces a load there set: they
    // came with pieces other than their sizes add up to (orders/items_loaded_at_sender.h) and
    // keep those pieces here, as an item an effectuated load here keeps them. A row goes with
    // its order.
    TableDef impcarrem = table(Main, "IMPCARREM", {
        i("PEDIDO"), i("ITEM"),
    }, {"PEDIDO", "ITEM"});
    impcarrem.foreignKeys.push_back({{QStringLiteral("PEDIDO")}, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}});
    t.push_back(std::move(impcarrem));

    // Cascading discounts of an item (ITEM 999999 = pending, "*" = none).
    t.push_back(allNotNull(table(Main, "PERMUL", {
        i("PEDIDO"), i("ITEM"), vc("PRODUTO", 20), vc("COR", 30), i("SEQ"), flt("PERCENTUAL"),
    }, {"PEDIDO", "ITEM", "PRODUTO", "COR", "SEQ"})));

    // Cascading discounts of the whole order.
    t.push_back(allNotNull(table(Main, "PERMULFIN", {
        i("PEDIDO"), i("SEQ"), flt("PERCENTUAL"),
    }, {"PEDIDO", "SEQ"})));

    // Commission split of an order between sales people.
    t.push_back(table(Main, "RATCOM", {
        i("PEDIDO"), i("VENDEDOR"), flt("COMISSAO"),
    }, {"PEDIDO", "VENDEDOR"}));

    // Sales person commission per manufacturer and client.
    t.push_back(allNotNull(table(Main, "VENREPCLI", {
        i("CODVEN"), i("CODREP"), i("CODCLI"), flt("PERCOM"), i("CONCOM"),
    }, {"CODVEN", "CODREP", "CODCLI"})));

    // Sales person commission per manufacturer.
    t.push_back(allNotNull(table(Main, "VENREPCOM", {
        i("CODREP"), i("CODVEN"), flt("PERCOM"), i("CONCOM"),
    }, {"CODREP", "CODVEN"})));

    return t;
}

std::vector<TableDef> buildMasterDataTables()
{
    std::vector<TableDef> t;

    // Cities; CODREG 0 = no region.
    t.push_back(table(MasterData, "CIDADE", {
        i("CODIGO"), vc("NOME", 40), vc("ESTADO", 2), i("CODREG"),
    }, {"CODIGO"}));

    // Product classes (REPRESENTADA 0 = general class).
    t.push_back(table(MasterData, "CLASSE", {
        i("CODIGO"), i("REPRESENTADA"), vc("DESCRICAO", 60), vc("LEGENDA", 3), vc("COLECAO", 25),
        i("DESATIVADA"), text("OBS"),
    }, {"CODIGO"}));

    // Payment terms per manufacturer; TIPO "(+)" or "(-)".
    t.push_back(table(MasterData, "CONPGT", {
        i("REP"), i("CODIGO"), vc("DESCRICAO", 60), vc("PRAZOMEDIO", 90), flt("PERAPL"), vc("TIPO", 3),
    }, {"REP", "CODIGO"}));

    // FTP account (row 1).
    t.push_back(table(MasterData, "CONREM", {
        i("Codigo"), vc("Servidor", 60), i("Porta"), vc("Usuario", 60), vc("Senha", kSecretSize),
    }, {"Codigo"}));

    // Order numbers reserved by open order windows; the key lets one window only take a number.
    t.push_back(table(MasterData, "CONTPED", {
        nn(i("PEDIDO")),
    }, {"PEDIDO"}));

    // Colours (REP 0 = general colour).
    t.push_back(table(MasterData, "COR", {
        i("CODIGO"), i("REP"), vc("DESCRICAO", 60),
    }, {"CODIGO"}));

    // Colours of a product.
    t.push_back(table(MasterData, "CORPRO", {
        i("CODIGOFORNECEDOR"), i("CODIGOCLASSE"), i("SEQUENCIA"), i("SEQUENCIACOR"),
        vc("DESCRICAO", 60),
    }, {"CODIGOFORNECEDOR", "CODIGOCLASSE", "SEQUENCIA", "SEQUENCIACOR"}));

    // Collections (REPRESENTADA 0 = all manufacturers).
    t.push_back(table(MasterData, "LINHA", {
        i("CODIGO"), i("REPRESENTADA"), vc("DESCRICAO", 60),
    }, {"CODIGO"}));

    // Per-manufacturer option flags, one "0"/"1" per position.
    t.push_back(table(MasterData, "PAREMP", {
        i("CODIGO"), vc("PARAMETRO", 70),
    }, {"CODIGO"}));

    // Prices by reference.
    t.push_back(table(MasterData, "PREPRO", {
        i("LINHA"), i("CLASSE"), i("SEQ"), vc("REFERENCIA", 20), money("PRECO"),
    }, {"LINHA", "CLASSE", "SEQ", "REFERENCIA"}));

    // Products; COD_LINHA is the manufacturer, LINHA the collection name.
    t.push_back(table(MasterData, "PRODUTO", {
        i("COD_LINHA"), i("COD_CLASSE"), i("SEQ_USUARIO"), vc("COD_DO_FORNECEDOR", 20),
        vc("COD_DA_FABRICA", 20), vc("COD_BARRA", 20), vc("UNIDADE", 3), money("PRECO_VENDA"),
        vc("DESCRICAO", 60), vc("LINHA", 60), flt("PERCIPI"), vc("EMBALAGEM1", 20), i("ATIVADO"),
        flt("PERCOM"), i("LANPORREF"), flt("SUBTRI"), flt("ALTURA"), flt("LARGURA"),
        flt("PROFUNDIDADE"), flt("PESO"), i("SEQTAM"), dec("ESTOQUE"), money("PRECO_COMPRA"),
        money("PRECO_MINIMO"),
    }, {"COD_LINHA", "COD_CLASSE", "SEQ_USUARIO"}));

    // Regions.
    t.push_back(table(MasterData, "REGIAO", {
        i("CODIGO"), vc("DESCRICAO", 40), text("OBSERVACAO"),
    }, {"CODIGO"}));

    // Manufacturers; row 1 is the agency's own company.
    t.push_back(table(MasterData, "REPRES", {
        i("CODIGO"), vc("NOME", 80), vc("NOMEFANTASIA", 80), vc("IE", 18), vc("CNPJ", 18),
        vc("ENDERECO", 80), vc("BAIRRO", 50), vc("CIDADE", 50), vc("UF", 2), vc("CEP", 9),
        vc("SITE", 50), vc("EMAIL", 240), dec("PERCENTUALCOMISSAO"), vc("REFERENCIABANCARIA", 60),
        text("OBSERVACAO"), picture("FIGURA"), i("PRIORIDADE"), i("IPI"), dec("PERCIPI"),
        i("TIPORELATORIO"), i("TIPOLANCAMENTO"), vc("NRREPRESENTADA", 60), vc("IPIINCIDE", 1),
        i("PEDSEQ"), i("CONPRO"), i("CONREF"), i("COMIPI"), dec("PERCOMFAT"), i("DIADOMES"),
        i("PAGCOM"), vc("DIREMAIL", 60), i("TIPEND"), i("RECPROFAT"), i("CASADECIMAL"), i("PEDREP"),
        i("QTDFRA"), i("CONCLI"), vc("ITEM", 1), i("LANREF"), i("ESTADO"), i("OBSPED"),
        vc("NUMEMP", 60), vc("TABPREVIG", 60), i("TIPCAR"), vc("DIRFIG", 250),
        vc("TABPREENVPED", 60), i("CODVEN"), text("OBSERVACAOORC"), i("OBSORC"),
    }, {"CODIGO"}));

    // Size titles per manufacturer ("." = empty).
    t.push_back(table(MasterData, "REPTAM", join({
        {i("CODIGOREP"), i("SEQ")},
        numbered("T", 1, 20, ColumnType::Varchar, 4),
    }), {"CODIGOREP", "SEQ"}));

    // Segments of a client (the client lives in the main database).
    t.push_back(table(MasterData, "SEGCLI", {
        nn(i("CODCLI")), nn(i("CODSEG")), vc("DESCRICAO", 40),
    }, {"CODCLI", "CODSEG"}));

    // Client segments.
    t.push_back(table(MasterData, "SEGMENTO", {
        nn(i("CODIGO")), vc("DESCRICAO", 40),
    }, {"CODIGO"}));

    // Tax substitution percentage of a manufacturer for a client.
    t.push_back(allNotNull(table(MasterData, "SUBTRIEMPCLI", {
        i("CODREP"), i("CODCLI"), flt("PER"),
    }, {"CODREP", "CODCLI"})));

    // Sizes of a product (a REPTAM title).
    t.push_back(table(MasterData, "TAMPRO", {
        i("CODIGOFORNECEDOR"), i("CODIGOCLASSE"), i("SEQUENCIA"), i("SEQUENCIATAM"),
        vc("TAMANHO", 4),
    }, {"CODIGOFORNECEDOR", "CODIGOCLASSE", "SEQUENCIA", "SEQUENCIATAM"}));

    // Carriers.
    t.push_back(table(MasterData, "TRANSP", {
        i("CODIGO"), vc("DESCRICAO", 40), vc("FONE", 50), vc("FAX", 50), vc("ENDERECO", 80),
        vc("NUMERO", 30), vc("COMPLEMENTO", 30), vc("CIDADE", 50), vc("BAIRRO", 30), vc("UF", 2),
        vc("CEP", 9), vc("CONTATO", 30), vc("CNPJ", 18), text("OBS"), vc("EMAIL", 100), vc("IE", 18),
    }, {"CODIGO"}));

    // The installation's company (row 1).
    t.push_back(table(MasterData, "USUARIO", {
        i("CODIGO"), vc("NOME", 80), vc("NOMEFANTASIA", 80), vc("IE", 18), vc("CGC", 18),
        vc("ENDERECO", 80), vc("BAIRRO", 50), vc("CIDADE", 50), vc("UF", 2), vc("CEP", 9),
        vc("WEB", 50), vc("EMAIL", 50), picture("FIGURA"), i("PRIORIDADE"), i("PRIORIDADE2"),
        vc("CONTATO", 18), vc("FAX", 18), vc("TELEFONE", 40), vc("CELULAR", 40), vc("OBS", 80),
        vc("SENHA", kSecretSize), text("MENBOR"), i("AGENDA"), i("NUMDIADES"), i("TIPO"),
        vc("EMAILVEN", 50), i("HINT"), i("NUMPOR"), vc("PASTARECENVPED", 250),
        vc("PASTAREPLICA", 250),
    }, {"CODIGO"}));

    // Login users.
    t.push_back(table(MasterData, "USUSEN", {
        i("CODUSU"), vc("NOME", 30), vc("SENHA", kSecretSize), i("NIVEL"), vc("PASTA", 60),
        i("RECEBEAVISOPEDIDOS"), i("CODVEN"), i("NAOALTERAPEDIDO"), i("NAOVISIVELPRECOCUSTO"),
        i("RESACE"), i("NAOALTERAPERCOM"), i("NAOALTERAVALORPEDIDO"),
    }, {"CODUSU"}));

    // Sales people.
    t.push_back(table(MasterData, "VENDEDOR", {
        i("CODIGO"), vc("NOME", 40), vc("TELEFONE", 40), vc("CELULAR", 21), flt("COMISSAO"),
        vc("BANCO", 21), vc("AGENCIA", 21), vc("CONTACORRENTE", 21), vc("CNPJ", 14), vc("RG", 21),
        vc("RUA", 40), vc("BAIRRO", 40), vc("CIDADE", 40), vc("UF", 2), vc("CEP", 9),
        vc("EMAIL", 50), i("CONCOM"), vc("SENHA", kSecretSize), i("PERMITEENVIO"),
        text("COMPLEMENTO"),
    }, {"CODIGO"}));

    // Remote-data passwords per sales person (999 = the general row).
    t.push_back(table(MasterData, "VENSEN", {
        i("CODVEN"), vc("NOME", 80), vc("SENHA", kSecretSize),
    }, {"CODVEN"}));

    return t;
}

std::vector<TableDef> buildLocalTables()
{
    std::vector<TableDef> t;

    // Postal codes, shipped with the system; CEP is eight digits, no hyphen.
    t.push_back(table(Local, "CEPQUIB", {
        vc("CEP", 8), vc("TIPOLOGRADOURO", 100), vc("LOGRADOURO", 100), vc("BAIRRO", 100),
        vc("CIDADE", 100), vc("UF", 2),
    }));

    // Distinct references of the current list, rebuilt each time.
    t.push_back(table(Local, "CONREF", {
        vc("REFERENCIA", 30),
    }));

    // Spreadsheet column map of the order item import.
    t.push_back(table(Local, "IMPPEDEXC", {
        i("CAMPO"), vc("DESCRICAO", 60), i("COLUNANOEXCEL"),
    }, {"CAMPO"}));

    // Per-computer option flags (row 1, one "S"/"N" per position).
    t.push_back(table(Local, "PARRAMETRO", {
        i("CODIGO"), vc("PARAMETRO", 100),
    }, {"CODIGO"}));

    // Discounts being typed, before they are attached to an item.
    t.push_back(table(Local, "PERMULTEM", {
        i("SEQ"), flt("PERCENTUAL"),
    }));

    // This computer's identity among the computers that send orders to the central office, made
    // at its first package (one row).
    t.push_back(table(Local, "COMPUTADOR", {
        vc("ID", 36),
    }, {"ID"}));

    // Order windows open on this computer.
    t.push_back(table(Local, "PROGRAMASABERTOS", {
        i("CODIGO"), vc("NomePrograma", 12),
    }, {"CODIGO"}));

    return t;
}

std::vector<TableDef> buildTables()
{
    std::vector<TableDef> all = buildMainTables();
    std::vector<TableDef> masterData = buildMasterDataTables();
    std::vector<TableDef> local = buildLocalTables();
    all.insert(all.end(), std::make_move_iterator(masterData.begin()), std::make_move_iterator(masterData.end()));
    all.insert(all.end(), std::make_move_iterator(local.begin()), std::make_move_iterator(local.end()));
    return all;
}

} // namespace

const std::vector<TableDef> &schemaTables()
{
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const QStringList &tablesAddedLater()
{
    static const QStringList tables{QStringLiteral("COMNFVEN"), QStringLiteral("PEDCEN"), QStringLiteral("PEDCENLOC"),
                                    QStringLiteral("PEDMUDCLI"), QStringLiteral("CLILOC"),
                                    QStringLiteral("PEDPAREMP"), QStringLiteral("PEDVALREM"),
                                    QStringLiteral("IMPCARREM"), QStringLiteral("PEDCENNUM"), QStringLiteral("CLIAUSCEN"),
                                    QStringLiteral("PEDCENCHE"), QStringLiteral("CLIREM"),
                                    QStringLiteral("CLICEL"), QStringLiteral("PEDREMCOM"), QStringLiteral("COMPUTADOR"),
                                    QStringLiteral("CLIORIDES")};
    return tables;
}

const std::vector<ColumnRef> &columnsWidenedLater()
{
    static const std::vector<ColumnRef> columns{{QStringLiteral("DEBCLI"), QStringLiteral("TITULO")}};
    return columns;
}

} // namespace repquib

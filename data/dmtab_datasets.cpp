/*
 * Builds the field lists that TDMTab's constructor hands to its in-memory data sets. Small helpers
 * turn a name, a size and a few flags into a FieldDef, and each list function strings them
 * together. Position counts as well as name, since the lists define the packets of the exchange
 * files: moving, inserting or resizing a field changes what is exchanged with other installations.
 */
#include "data/dmtab_datasets.h"

namespace repquib {

namespace {

// FieldDef is filled by position: name, type, size, required, then the flags that fixedText and
// calculatedText raise. Size is 0 because a number declares no length.
FieldDef integer(const char *name, bool required = false)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0, required, false, false};
}

FieldDef single(const char *name, bool required = false)
{
    return {QString::fromLatin1(name), FieldType::Single, 0, required, false, false};
}

// The size is the declared length of the text; a field is optional unless the caller passes true.
FieldDef text(const char *name, int size, bool required = false)
{
    return {QString::fromLatin1(name), FieldType::Text, size, required, false, false};
}

// Required without asking the caller: fixedText("COR", 20) gives Text, 20, true, true, false.
FieldDef fixedText(const char *name, int size)
{
    return {QString::fromLatin1(name), FieldType::Text, size, true, true, false};
}

// Raises the last flag alone and is never required, as its content is not meant to be entered.
FieldDef calculatedText(const char *name, int size)
{
    return {QString::fromLatin1(name), FieldType::Text, size, false, false, true};
}

// Declares no length and is never required, so long remarks fit without a limit set here.
FieldDef blob(const char *name)
{
    return {QString::fromLatin1(name), FieldType::Blob, 0, false, false, false};
}

FieldDef dateField(const char *name)
{
    return {QString::fromLatin1(name), FieldType::Date, 0, false, false, false};
}

} // namespace

// PEDIDO alone is required. DATAENTREGA is a text of 20, unlike DATAPEDIDO and DATAPROGRAMACAO, so
// it can hold words but does not sort or compare as a date.
std::vector<FieldDef> cdsPedidoFields()
{
    return {
        integer("PEDIDO", true), text("PEDIDOREP", 20), integer("PEDIDOVENDEDOR"), integer("CODIGOVENDEDOR"),
        integer("CODIGOCLIENTE"), integer("CODIGOFORNECEDOR"), integer("CODIGOTRANSPORTADORA"),
        dateField("DATAPEDIDO"), text("DATAENTREGA", 20), text("COMPRADOR", 40), text("FORMAPAGAMENTO", 50),
        blob("OBSERVACAO"), text("OBSERVACAONOTA", 90), text("CONDICAOPAGAMENTO", 50),
        single("VALORPEDIDO"), single("VALORENTREGUE"), single("VALORCOMISSAO"), single("SALDOPEDIDO"),
        single("SALDOCOMISSAO"), integer("LANCADO"), text("COLECAO", 25), single("TOTIPI"),
        integer("REAJUSTE"), text("REAJUSTECONDICIONAL", 3), single("TOTDES"), text("DESMUL", 80),
        single("COMISSAOVENDEDOR"), single("COMISSAOPAGAVENDEDOR"), single("PERCAPL"), text("FORMAAPL", 3),
        single("QTDTOTAL"), integer("ESTADO"), text("TABELA", 20), integer("PEDSEQREP"), integer("TABIND"),
        integer("BORDERO"), text("FRETE", 15), integer("CANCELADO"), text("MOTIVO", 90), integer("COTA"),
        single("PERAJU"), single("DIF"), single("TOTSUBTRI"), single("DIFIPI"), single("PERFAT"),
        single("PERCOMREP"), text("REFERENCIA", 30), single("PERNFPF"), single("VALORPF"), single("VALORPD"),
        text("SEL", 1), single("VALDESDIG"), text("ORDCOM", 15), single("PERCOMVEN"), integer("PROGRAMADO"),
        dateField("DATAPROGRAMACAO"), integer("ENTFAT"), single("VALPEDCOM"), integer("REDESPACHE"),
        text("CnpjRep", 18), text("CNPJCli", 18),
    };
}

// Assembled in three steps, because the size columns sit in the middle: 13 fields, then T1 to T15,
// then 11 more, 39 in all. The first six are required.
std::vector<FieldDef> cdsItemFields()
{
    std::vector<FieldDef> fields{
        integer("PEDIDO", true), integer("FORNECEDOR", true), integer("CLASSE", true),
        integer("SEQUSUARIO", true), text("COR", 30, true), integer("SEQ", true), integer("ITEM"),
        text("PRODUTO", 20), single("QTDTOTAL"), single("PRECOUNITARIO"), single("PRECOTOTAL"),
        text("DESCRICAO", 250), text("TIPO", 1),
    };
    static const char *const sizes[] = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8",
                                        "T9", "T10", "T11", "T12", "T13", "T14", "T15"};
    // Counting from 0, T1 lands at position 13 and T15 at 27. Each is an optional number.
    for (const char *size : sizes)
        fields.push_back(single(size));
    // Must follow the size loop to keep the packet order: PERCDES comes right after T15, at
    // position 28.
    for (FieldDef f : {single("PERCDES"), single("IPI"), single("IPIPER"), single("VALORDIGITADO"),
                       text("DES", 90), text("COMPLEMENTO", 30), text("UNIDADE", 4), single("SUBTRI"),
                       single("VALLIQCOMIMP"), integer("CODESC"), blob("COMDES")})
        fields.push_back(f);
    return fields;
}

// All six fields are required. PEDIDO and ITEM point to the order line, and SEQ tells apart
// several percentages of the same line.
std::vector<FieldDef> cdsPerMulFields()
{
    return {integer("PEDIDO", true), integer("ITEM", true), fixedText("PRODUTO", 20),
            fixedText("COR", 20), integer("SEQ", true), single("PERCENTUAL", true)};
}

// The same idea for a whole order: without ITEM, PRODUTO and COR, a row is told apart by PEDIDO
// and SEQ.
std::vector<FieldDef> cdsPerMulFinFields()
{
    return {integer("PEDIDO", true), integer("SEQ", true), single("PERCENTUAL", true)};
}

// The address comes three times: plain, with COB and with ENT. Complemento is an ordinary text,
// while its Cob and Ent counterparts are calculated fields and close the list.
std::vector<FieldDef> cdsCliFields()
{
    return {
        integer("CODIGO", true), text("NOME", 80), text("NOMEFAN", 50), dateField("DATACADASTRO"), text("IE", 18),
        text("CGC", 18), text("CONTATO", 30), text("RUA", 80), text("BAIRRO", 30), text("CIDADE", 30),
        text("UF", 2), text("CEP", 9), text("TELEFONE", 50), text("FAX", 21), text("EMAIL", 50),
        text("RUACOB", 50), text("BAIRROCOB", 30), text("CIDADECOB", 30), text("UFCOB", 2), text("CEPCOB", 9),
        text("TELEFONECOB", 50), text("FAXCOB", 21), text("CGCCOB", 18), text("IECOB", 18), text("RUAENT", 50),
        text("CIDADEENT", 30), text("BAIRROENT", 30), text("UFENT", 2), text("CEPENT", 9), text("CGCENT", 18),
        text("IEENT", 18), blob("OBSERVACAO"), integer("CODIGOTRANSPORTADORA"), integer("CODIGOREGIAO"),
        text("CONTATOCOMPRA", 35), text("TELEFONECONCOMPRA", 18), text("FAXCONCOMPRA", 18),
        text("CONTATOFINANCEIRO", 35), text("TELEFONECONFINANCEIRO", 18), text("FAXCONFINANCEIRO", 18),
        blob("REFERENCIACOMERCIAL"), blob("REFERENCIAREPRESENTANTE"), integer("SITUACAO"),
        integer("SELECIONADO"), integer("CODVEN"), integer("CODGRU"), text("EMAILCONFINANCEIRO", 50),
        text("EMAILCONCOMPRA", 50), text("SUFRAMA", 20), text("SITE", 50), integer("SITIPI"),
        integer("SITEMAIL"), integer("TIPPED"), text("Numero", 20), text("NumeroCob", 20),
        text("NumeroEnt", 20), text("Complemento", 30),
        calculatedText("ComplementoCob", 30), calculatedText("ComplementoEnt", 30),
    };
}

} // namespace repquib

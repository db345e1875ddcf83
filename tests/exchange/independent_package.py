#!/usr/bin/env python3
"""An order exchange package written and read apart from the system, from the published form
of the XML data packets of in-memory client data sets and the package's field lists.

    independent_package.py write FOLDER STAMP
        Writes the five packets of a small package and "ArqEnv_" + STAMP + ".rar" (a ZIP
        container) into FOLDER, leaving empty what the format lets a sender leave empty: the
        sizes an item does not use, whole numbers of the headers and clients. Prints the
        records written as JSON: {packet prefix: [{field: value or null}]}, dates as yyyymmdd,
        blobs as their text.

    independent_package.py write-discount FOLDER STAMP WAY
        The same with one order, 904, stated at 3.938,50 (VALORPEDIDO, TOTDES 249,50, four
        decimals): 25 pieces at 124,75 less 8 % and 5 at 213,85, gross 4.188,00. WAY says how
        the 8 % is written: "percent" (PERCDES on the item), "cascade" (a PERMUL row of the
        item) or "net" (the unit price net of it, the typed price gross, nothing else).

    independent_package.py read ARCHIVE
        Reads a package and prints its records the same way (every value as the text the
        packet holds, blobs decoded).
"""

import base64
import io
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

# (name, type, width, required); types: i4, r4 (single), string, fixed (fixed-width string),
# blob, date.
CLIENT_FIELDS = [
    ("CODIGO", "i4", 0, True), ("NOME", "string", 80, False), ("NOMEFAN", "string", 50, False),
    ("DATACADASTRO", "date", 0, False), ("IE", "string", 18, False), ("CGC", "string", 18, False),
    ("CONTATO", "string", 30, False), ("RUA", "string", 80, False), ("BAIRRO", "string", 30, False),
    ("CIDADE", "string", 30, False), ("UF", "string", 2, False), ("CEP", "string", 9, False),
    ("TELEFONE", "string", 50, False), ("FAX", "string", 21, False), ("EMAIL", "string", 50, False),
    ("RUACOB", "string", 50, False), ("BAIRROCOB", "string", 30, False), ("CIDADECOB", "string", 30, False),
    ("UFCOB", "string", 2, False), ("CEPCOB", "string", 9, False), ("TELEFONECOB", "string", 50, False),
    ("FAXCOB", "string", 21, False), ("CGCCOB", "string", 18, False), ("IECOB", "string", 18, False),
    ("RUAENT", "string", 50, False), ("CIDADEENT", "string", 30, False), ("BAIRROENT", "string", 30, False),
    ("UFENT", "string", 2, False), ("CEPENT", "string", 9, False), ("CGCENT", "string", 18, False),
    ("IEENT", "string", 18, False), ("OBSERVACAO", "blob", 0, False), ("CODIGOTRANSPORTADORA", "i4", 0, False),
    ("CODIGOREGIAO", "i4", 0, False), ("CONTATOCOMPRA", "string", 35, False),
    ("TELEFONECONCOMPRA", "string", 18, False), ("FAXCONCOMPRA", "string", 18, False),
    ("CONTATOFINANCEIRO", "string", 35, False), ("TELEFONECONFINANCEIRO", "string", 18, False),
    ("FAXCONFINANCEIRO", "string", 18, False), ("REFERENCIACOMERCIAL", "blob", 0, False),
    ("REFERENCIAREPRESENTANTE", "blob", 0, False), ("SITUACAO", "i4", 0, False), ("SELECIONADO", "i4", 0, False),
    ("CODVEN", "i4", 0, False), ("CODGRU", "i4", 0, False), ("EMAILCONFINANCEIRO", "string", 50, False),
    ("EMAILCONCOMPRA", "string", 50, False), ("SUFRAMA", "string", 20, False), ("SITE", "string", 50, False),
    ("SITIPI", "i4", 0, False), ("SITEMAIL", "i4", 0, False), ("TIPPED", "i4", 0, False),
    ("Numero", "string", 20, False), ("NumeroCob", "string", 20, False), ("NumeroEnt", "string", 20, False),
    ("Complemento", "string", 30, False),
    # Whether the sender registered the client itself (1) or holds it as the central office's (0).
    ("CLILOC", "i4", 0, False),
]

ORDER_FIELDS = [
    ("PEDIDO", "i4", 0, True), ("PEDIDOREP", "string", 20, False), ("PEDIDOVENDEDOR", "i4", 0, False),
    ("CODIGOVENDEDOR", "i4", 0, False), ("CODIGOCLIENTE", "i4", 0, False), ("CODIGOFORNECEDOR", "i4", 0, False),
    ("CODIGOTRANSPORTADORA", "i4", 0, False), ("DATAPEDIDO", "date", 0, False), ("DATAENTREGA", "string", 20, False),
    ("COMPRADOR", "string", 40, False), ("FORMAPAGAMENTO", "string", 50, False), ("OBSERVACAO", "blob", 0, False),
    ("OBSERVACAONOTA", "string", 90, False), ("CONDICAOPAGAMENTO", "string", 50, False),
    ("VALORPEDIDO", "r4", 0, False), ("VALORENTREGUE", "r4", 0, False), ("VALORCOMISSAO", "r4", 0, False),
    ("SALDOPEDIDO", "r4", 0, False), ("SALDOCOMISSAO", "r4", 0, False), ("LANCADO", "i4", 0, False),
    ("COLECAO", "string", 25, False), ("TOTIPI", "r4", 0, False), ("REAJUSTE", "i4", 0, False),
    ("REAJUSTECONDICIONAL", "string", 3, False), ("TOTDES", "r4", 0, False), ("DESMUL", "string", 80, False),
    ("COMISSAOVENDEDOR", "r4", 0, False), ("COMISSAOPAGAVENDEDOR", "r4", 0, False), ("PERCAPL", "r4", 0, False),
    ("FORMAAPL", "string", 3, False), ("QTDTOTAL", "r4", 0, False), ("ESTADO", "i4", 0, False),
    ("TABELA", "string", 20, False), ("PEDSEQREP", "i4", 0, False), ("TABIND", "i4", 0, False),
    ("BORDERO", "i4", 0, False), ("FRETE", "string", 15, False), ("CANCELADO", "i4", 0, False),
    ("MOTIVO", "string", 90, False), ("COTA", "i4", 0, False), ("PERAJU", "r4", 0, False), ("DIF", "r4", 0, False),
    ("TOTSUBTRI", "r4", 0, False), ("DIFIPI", "r4", 0, False), ("PERFAT", "r4", 0, False),
    ("PERCOMREP", "r4", 0, False), ("REFERENCIA", "string", 30, False), ("PERNFPF", "r4", 0, False),
    ("VALORPF", "r4", 0, False), ("VALORPD", "r4", 0, False), ("SEL", "string", 1, False),
    ("VALDESDIG", "r4", 0, False), ("ORDCOM", "string", 15, False), ("PERCOMVEN", "r4", 0, False),
    ("PROGRAMADO", "i4", 0, False), ("DATAPROGRAMACAO", "date", 0, False), ("ENTFAT", "i4", 0, False),
    ("VALPEDCOM", "r4", 0, False), ("REDESPACHE", "i4", 0, False), ("CnpjRep", "string", 18, False),
    ("CNPJCli", "string", 18, False),
    # The computer that sent the order.
    ("COMPUTADOR", "string", 36, False),
]

ITEM_FIELDS = [
    ("PEDIDO", "i4", 0, True), ("FORNECEDOR", "i4", 0, True), ("CLASSE", "i4", 0, True),
    ("SEQUSUARIO", "i4", 0, True), ("COR", "string", 30, True), ("SEQ", "i4", 0, True), ("ITEM", "i4", 0, False),
    ("PRODUTO", "string", 20, False), ("QTDTOTAL", "r4", 0, False), ("PRECOUNITARIO", "r4", 0, False),
    ("PRECOTOTAL", "r4", 0, False), ("DESCRICAO", "string", 250, False), ("TIPO", "string", 1, False),
] + [("T%d" % n, "r4", 0, False) for n in range(1, 16)] + [
    ("PERCDES", "r4", 0, False), ("IPI", "r4", 0, False), ("IPIPER", "r4", 0, False),
    ("VALORDIGITADO", "r4", 0, False), ("DES", "string", 90, False), ("COMPLEMENTO", "string", 30, False),
    ("UNIDADE", "string", 4, False), ("SUBTRI", "r4", 0, False), ("VALLIQCOMIMP", "r4", 0, False),
    ("CODESC", "i4", 0, False), ("COMDES", "blob", 0, False),
]

ITEM_DISCOUNT_FIELDS = [
    ("PEDIDO", "i4", 0, True), ("ITEM", "i4", 0, True), ("PRODUTO", "fixed", 20, True), ("COR", "fixed", 20, True),
    ("SEQ", "i4", 0, True), ("PERCENTUAL", "r4", 0, True),
]

ORDER_DISCOUNT_FIELDS = [("PEDIDO", "i4", 0, True), ("SEQ", "i4", 0, True), ("PERCENTUAL", "r4", 0, True)]

PACKETS = [("Cliente", CLIENT_FIELDS), ("Capa", ORDER_FIELDS), ("Cor", ITEM_FIELDS),
           ("PerMul", ITEM_DISCOUNT_FIELDS), ("PerMulFin", ORDER_DISCOUNT_FIELDS)]


def field_element(name, kind, width, required):
    attributes = [("attrname", name)]
    if kind in ("string", "fixed"):
        attributes.append(("fieldtype", "string"))
    elif kind == "blob":
        attributes.append(("fieldtype", "bin.hex"))
    else:
        attributes.append(("fieldtype", kind))
    if required:
        attributes.append(("required", "true"))
    if kind == "fixed":
        attributes.append(("SUBTYPE", "FixedChar"))
    elif kind == "blob":
        attributes.append(("SUBTYPE", "Binary"))
    if width:
        attributes.append(("WIDTH", str(width)))
    return "<FIELD " + " ".join('%s="%s"' % pair for pair in attributes) + "/>"


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
            .replace("\r", "&#13;").replace("\n", "&#10;"))


def written_value(kind, width, value):
    if kind == "fixed":
        return value.ljust(width)
    if kind == "blob":
        return base64.b64encode(value.encode("cp1252")).decode("ascii")
    if kind == "r4":
        return repr(float(value))
    return str(value)


def packet_bytes(fields, records):
    lines = ['<?xml version="1.0" standalone="yes"?>', '<DATAPACKET Version="2.0"><METADATA><FIELDS>']
    lines += [field_element(*field) for field in fields]
    lines.append("</FIELDS><PARAMS/></METADATA><ROWDATA>")
    for record in records:
        attributes = []
        for name, kind, width, _ in fields:
            value = record.get(name)
            if value is not None:  # an empty field has no attribute
                attributes.append('%s="%s"' % (name, escape(written_value(kind, width, value))))
        lines.append("<ROW " + " ".join(attributes) + "/>")
    lines.append("</ROWDATA></DATAPACKET>")
    return "\r\n".join(lines).encode("cp1252")


def sample_package():
    clients = [
        {"CODIGO": 31, "NOME": "Calçados Passo Firme Ltda", "NOMEFAN": "Passo Firme", "CGC": "12.345.678/0001-95",
         "IE": "123/4567890", "RUA": "Rua da Praia, 100", "BAIRRO": "Centro", "CIDADE": "Porto Alegre", "UF": "RS",
         "CEP": "90010-000", "TELEFONE": "(51) 3333-4444", "EMAIL": "compras@passofirme.com.br",
         "OBSERVACAO": "Cliente desde 2010\r\nEntregar pela manhã", "SITUACAO": 0},
        {"CODIGO": 32, "NOME": "Loja Pé de Vento", "CGC": "11.222.333/0001-81", "CIDADE": "Caxias do Sul", "UF": "RS",
         "Numero": "45", "Complemento": "Loja 2"},
    ]
    orders = []
    for pedido, client, cnpj, valor, programmed in ((901, 31, "12.345.678/0001-95", 1580.5, "20261220"),
                                                     (902, 32, "11.222.333/0001-81", 777.25, None),
                                                     (903, 31, "12.345.678/0001-95", 99.0, None)):
        orders.append({"PEDIDO": pedido, "PEDIDOREP": "A-%d" % pedido, "CODIGOVENDEDOR": 4, "CODIGOCLIENTE": client,
                       "CODIGOFORNECEDOR": 7, "DATAPEDIDO": "20261201", "DATAENTREGA": "IMEDIATO",
                       "COMPRADOR": "Márcia", "FORMAPAGAMENTO": "BOLETO", "OBSERVACAO": "Pedido %d\r\nsem pressa" % pedido,
                       "CONDICAOPAGAMENTO": "30/60/90", "VALORPEDIDO": valor, "TOTDES": 12.5, "DESMUL": "10+5",
                       "QTDTOTAL": 36, "TABELA": "A", "FRETE": "CIF", "PERCOMREP": 5, "PERCOMVEN": 2.5, "SEL": " ",
                       "DATAPROGRAMACAO": programmed, "CnpjRep": "98.765.432/0001-10", "CNPJCli": cnpj})
    items = [
        {"PEDIDO": 901, "FORNECEDOR": 7, "CLASSE": 1, "SEQUSUARIO": 11, "COR": "Preto", "SEQ": 1, "ITEM": 1,
         "PRODUTO": "SAND-101", "QTDTOTAL": 12, "PRECOUNITARIO": 45.9, "PRECOTOTAL": 550.8,
         "DESCRICAO": "Sandália couro", "TIPO": "A", "T1": 12, "PERCDES": 3, "IPIPER": 10, "VALORDIGITADO": 49.9,
         "DES": "10+5", "UNIDADE": "PR", "COMDES": "com desconto"},
        {"PEDIDO": 901, "FORNECEDOR": 7, "CLASSE": 1, "SEQUSUARIO": 12, "COR": ".", "SEQ": 2, "ITEM": 2,
         "PRODUTO": "SAND-102", "PRECOUNITARIO": 30, "PRECOTOTAL": 0, "DESCRICAO": "Sandália tecido", "TIPO": "A",
         "T1": 6, "T3": 6},
        {"PEDIDO": 902, "FORNECEDOR": 7, "CLASSE": 2, "SEQUSUARIO": 5, "COR": "Marrom", "SEQ": 1, "ITEM": 1,
         "PRODUTO": "BOTA-1", "QTDTOTAL": 4, "PRECOUNITARIO": 190.25, "PRECOTOTAL": 761, "DESCRICAO": "Bota",
         "TIPO": "B", "T1": 4},
    ]
    item_discounts = [
        {"PEDIDO": 901, "ITEM": 1, "PRODUTO": "SAND-101", "COR": "Preto", "SEQ": 1, "PERCENTUAL": 10},
        {"PEDIDO": 901, "ITEM": 1, "PRODUTO": "SAND-101", "COR": "Preto", "SEQ": 2, "PERCENTUAL": 5},
        {"PEDIDO": 901, "ITEM": 2, "PRODUTO": "SAND-102", "COR": "*", "SEQ": 1, "PERCENTUAL": 7.5},
    ]
    order_discounts = [{"PEDIDO": 901, "SEQ": 1, "PERCENTUAL": 3}, {"PEDIDO": 902, "SEQ": 1, "PERCENTUAL": 2.5}]
    return {"Cliente": clients, "Capa": orders, "Cor": items, "PerMul": item_discounts, "PerMulFin": order_discounts}


def discount_package(way):
    package = sample_package()
    package["Cliente"] = package["Cliente"][:1]
    package["Capa"] = [dict(package["Capa"][0], PEDIDO=904, PEDIDOREP="A-904", VALORPEDIDO=3938.5, TOTDES=249.5,
                            TOTSUBTRI=0.0, TOTIPI=0.0, DESMUL=None, QTDTOTAL=30, DATAPROGRAMACAO=None)]
    discounted = {"PEDIDO": 904, "FORNECEDOR": 7, "CLASSE": 1, "SEQUSUARIO": 21, "COR": "Preto", "SEQ": 1, "ITEM": 1,
                  "PRODUTO": "BOTA-210", "QTDTOTAL": 25, "PRECOUNITARIO": 114.77, "PRECOTOTAL": 2869.25,
                  "DESCRICAO": "Bota couro", "TIPO": "A", "T1": 25, "VALORDIGITADO": 124.75, "UNIDADE": "PR"}
    whole = {"PEDIDO": 904, "FORNECEDOR": 7, "CLASSE": 1, "SEQUSUARIO": 22, "COR": "Marrom", "SEQ": 2, "ITEM": 2,
             "PRODUTO": "BOTA-220", "QTDTOTAL": 5, "PRECOUNITARIO": 213.85, "PRECOTOTAL": 1069.25,
             "DESCRICAO": "Bota cano longo", "TIPO": "A", "T1": 5, "PERCDES": 0.0, "VALORDIGITADO": 213.85,
             "UNIDADE": "PR"}
    package["PerMul"] = []
    package["PerMulFin"] = []
    if way == "percent":
        discounted["PERCDES"] = 8.0
    elif way == "cascade":
        discounted["DES"] = "8% "
        package["PerMul"] = [{"PEDIDO": 904, "ITEM": 1, "PRODUTO": "BOTA-210", "COR": "Preto", "SEQ": 1,
                              "PERCENTUAL": 8.0}]
    elif way != "net":
        sys.exit("unknown way: " + way)
    package["Cor"] = [discounted, whole]
    return package


def write(folder, stamp, package=None):
    package = package or sample_package()
    archive = "%s/ArqEnv_%s.rar" % (folder, stamp)
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as container:
        for prefix, fields in PACKETS:
            data = packet_bytes(fields, package[prefix])
            name = "%s_%s.xml" % (prefix, stamp)
            with open("%s/%s" % (folder, name), "wb") as packet:
                packet.write(data)
            container.writestr(name, data)
    print(json.dumps(package, ensure_ascii=False))


def read_packet(data, fields):
    # The plain form declares no encoding: its bytes are Windows-1252.
    text = data.decode("cp1252")
    text = re.sub(r"^<\?xml[^>]*\?>", "", text.lstrip("\ufeff"))
    root = ET.fromstring(text)
    declared = {}
    for field in root.iter("FIELD"):
        declared[field.get("attrname").upper()] = field
    kinds = {name.upper(): kind for name, kind, _, _ in fields}
    records = []
    for row in root.iter("ROW"):
        record = {}
        for name, value in row.attrib.items():
            key = name.upper()
            if key not in kinds:
                continue
            if kinds[key] == "blob":
                value = base64.b64decode(value).decode("cp1252")
            elif kinds[key] == "fixed":
                value = value.rstrip(" ")
            record[key] = value
        records.append(record)
    return records


def read(archive):
    stamp = re.search(r"ArqEnv(_[A-Za-z0-9_-]*)\.rar$", archive).group(1)
    result = {}
    with zipfile.ZipFile(archive) as container:
        for prefix, fields in PACKETS:
            result[prefix] = read_packet(container.read(prefix + stamp + ".xml"), fields)
    print(json.dumps(result, ensure_ascii=False))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "write-discount":
        write(sys.argv[2], sys.argv[3], discount_package(sys.argv[4]))
    elif len(sys.argv) == 3 and sys.argv[1] == "read":
        read(sys.argv[2])
    else:
        sys.exit(__doc__)

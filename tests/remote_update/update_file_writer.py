#!/usr/bin/python3
"""A sales person's update file written apart from the program, from the format alone.

Usage: update_file_writer.py OUTPUT [DAMAGE]

Writes the file of sales person 7 for March 2024: clients 1 (with its reference and remark
runs) and 2, the period, order 501 (a remark of two lines, two order discounts, two items of
SAND-101 "Preto" and one colourless item of SAND-102, each item followed by the discounts of its
product and colour, as the central office's writer sends them) and order 502, and the end
record. Bytes are Windows-1252, lines end in CR LF, each field follows the byte 0xA6.

The orders carry the figures the central office's calculation gave them, manufacturer 7 having
every switch off: each item 12 pieces typed at 52,50 less 3 %, then its product and colour's
cascade (SAND-101 "Preto" 10 and 5,5; SAND-102 2,25; none for "Azul"), each step to four places,
plus 10 % IPI on the typed price (5,25 a piece); the lines print to the cent; the order's cascade
(501: 4 and 1,5) comes off the order's value without its IPI, a step at a time to the cent.
  501: lines 582,74 + 582,74 + 660,35; IPI 189; cascade 65,47 + 23,57; value 1547,79 + 189 =
       1736,79; discount 1890 - 1636,83 + 89,04 = 342,21.
  502: line 674,10; IPI 63; value 674,10; discount 630 - 611,10 = 18,90.

DAMAGE names one way the file is spoilt (see DAMAGES); without it the file is whole.
"""

import sys

SEP = "\u00a6"  # written as the byte 0xA6


def client(code, name, cnpj, vendedor=7):
    fields = [str(code), name, name.split()[0], "02/01/2020", "123.456.789.110", cnpj, "Marta",
              "Rua das Flores, 10", "Centro", "Campinas", "SP", "13010-000", "(19) 3232-0000", "..",
              "compras@cliente.com.br", "..", "..", "..", "..", "..", "..", "..", "..", "..",
              "..", "..", "..", "..", "..", "..", "..", "3", "2", "Paulo", "..", "..", "Rita", "..", "..",
              "0", "0", str(vendedor), "1", "..", "..", "..", "..", "0", "1", "0", "10", "..", "..",
              "Sala 2", "..", ".."]
    assert len(fields) == 56
    return "001" + "".join(SEP + f for f in fields)


def run(code, text):
    return code + SEP + text


def header(pedido, date, value, commission, ipi, discount, pieces, pedidorep="39"):
    fields = [str(pedido), pedidorep, "0", "7", "1", "7", "3", date,  # 1-8
              "15/04/2024", "Marta", "BOLETO", "30/60/90",  # 9-12
              value, "0", commission, value, commission,  # 13-17
              "0", "VERÃO", ipi, "0", ".", discount, "10+5",  # 18-24
              "0", "0", "0", ".", pieces, "0", "A", "12", "0", "2", "..", "0", ".", "0",  # 25-38
              "0", "0", "0", "0", "0", "5", ".", "0", "0", "0",  # 39-48
              "0", ".", "2,5", "0", ".", "0", "0", "0"]  # 49-56
    assert len(fields) == 56
    return "006" + "".join(SEP + f for f in fields)


def item(pedido, seq_usuario, seq, item_no, produto, cor, unit, total):
    sizes = ["3", "3", "3", "3"] + ["."] * 11
    fields = [str(pedido), "7", "1", str(seq_usuario), cor, str(seq), str(item_no), produto, "12",
              unit, total, "SANDÁLIA COURO", ".", "PR", "A"] + sizes + ["3", "0", "10", "10+5", "0",
                                                                        "52,5"]
    assert len(fields) == 36
    return "007" + "".join(SEP + f for f in fields)


def item_discount(pedido, item_no, produto, cor, seq, rate):
    return "088" + "".join(SEP + f for f in [str(pedido), str(item_no), produto, cor, str(seq), rate])


def order_discount(pedido, seq, rate):
    return "008" + "".join(SEP + f for f in [str(pedido), str(seq), rate])


def whole_file():
    preto = [item_discount(501, 1, "SAND-101", "Preto", 1, "10"),
             item_discount(501, 2, "SAND-101", "Preto", 1, "5,5")]
    return [
        client(1, "CLIENTE UM LTDA", "12.345.678/0001-95"),
        run("LCO", "Loja Azul - ótima"),
        run("LRE", "Conhece desde 2010"),
        run("LRE", "Paga em dia"),
        run("LOB", "Entregar só de manhã"),
        client(2, "JOSÉ CALÇADOS", "11.222.333/0001-81"),
        "006DATA01/03/202431/03/2024",
        header(501, "05/03/2024", "1736,79", "86,8395", "189", "342,21", "36"),
        run("OBS", "Primeira linha"),
        run("OBS", "Segunda ção"),
        order_discount(501, 1, "4"),
        order_discount(501, 2, "1,5"),
        item(501, 11, 1, 1, "SAND-101", "Preto", "48,5617", "582,7404"),
        *preto,
        item(501, 12, 2, 2, "SAND-101", "Preto", "48,5617", "582,7404"),
        *preto,
        item(501, 13, 3, 3, "SAND-102", ".", "55,0292", "660,3504"),
        item_discount(501, 3, "SAND-102", "*", 1, "2,25"),
        header(502, "31/03/2024", "674,1", "33,705", "63", "18,9", "12", pedidorep="0"),
        item(502, 11, 1, 1, "SAND-101", "Azul", "56,175", "674,1"),
        "999",
    ]


def first(lines, start):
    return next(i for i, line in enumerate(lines) if line.startswith(start))


def with_field(line, number, text):
    parts = line.split(SEP)
    parts[number] = text
    return SEP.join(parts)


def spoil(lines, damage):
    """The lines as DAMAGE leaves them; returns (lines, bytes) where bytes, when not None,
    replace the encoded file."""
    header_501 = first(lines, "006" + SEP + "501")
    item_1 = first(lines, "007")
    if damage == "cut":
        data = encode(lines)
        cut = data.index(encode_line(lines[item_1])) + 40
        return None, data[:cut]
    if damage == "no-end":
        return lines[:-1], None
    if damage == "utf8":
        return None, "".join(line + "\r\n" for line in lines).encode("utf-8")
    if damage == "utf8-bom":
        return None, b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in lines).encode("utf-8")
    if damage == "field-too-many":
        lines[item_1] += SEP + "0"
    elif damage == "field-too-few":
        lines[header_501] = SEP.join(lines[header_501].split(SEP)[:-1])
    elif damage == "decimal-point":
        lines[header_501] = with_field(lines[header_501], 13, "1736.79")
    elif damage == "order-number":
        lines[header_501] = with_field(lines[header_501], 1, "5O1")
    elif damage == "empty-amount":
        lines[item_1] = with_field(lines[item_1], 10, "")
    elif damage == "runs-out-of-order":
        lco = first(lines, "LCO")
        lines.insert(lco, lines.pop(first(lines, "LOB")))
    elif damage == "remark-astray":
        lines.insert(first(lines, "001") + 1, run("OBS", "de que pedido?"))
    elif damage == "discount-without-item":
        lines.insert(header_501 + 1, lines[item_1 + 1])
    elif damage == "discount-of-another-colour":
        lines[item_1 + 1] = with_field(lines[item_1 + 1], 4, "Azul")
    elif damage == "negative-pieces":
        lines[item_1] = with_field(lines[item_1], 9, "-8,00")
    elif damage == "item-of-another-order":
        lines[item_1] = with_field(lines[item_1], 1, "502")
    elif damage == "order-outside-period":
        lines[header_501] = with_field(lines[header_501], 8, "05/04/2024")
    elif damage == "unknown-code":
        lines.insert(header_501, "005" + SEP + "x")
    elif damage == "order-twice":
        lines.insert(len(lines) - 1, lines[first(lines, "006" + SEP + "502")])
    elif damage == "text-too-long":
        lines[0] = with_field(lines[0], 11, "SPX")
    elif damage == "undefined-byte":
        return None, encode(lines).replace("JOS".encode("cp1252"), b"JO\x81", 1)
    elif damage == "after-end":
        lines.append(lines[0])
    elif damage == "period-twice":
        lines.insert(header_501, "006DATA01/03/202431/03/2024")
    else:
        raise SystemExit("unknown damage " + damage)
    return lines, None


def encode_line(line):
    return line.replace(SEP, "\x00").encode("cp1252").replace(b"\x00", b"\xa6")


def encode(lines):
    return b"".join(encode_line(line) + b"\r\n" for line in lines)


def main():
    lines = whole_file()
    data = None
    if len(sys.argv) > 2:
        lines, data = spoil(lines, sys.argv[2])
    with open(sys.argv[1], "wb") as out:
        out.write(data if data is not None else encode(lines))


if __name__ == "__main__":
    main()

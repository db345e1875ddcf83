#!/usr/bin/env python3
"""Writes the workbooks a streaming generator makes: every text an inline string, parts named
by absolute names, cells without references, empty cells written out, formulas with the
results they keep. The same cells as planilha.fods (make_workbooks.sh).

    streaming_writer.py planilha_streaming.xlsx formula_sem_resultado.xlsx
"""
import sys
import zipfile
from xml.sax.saxutils import escape

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'


def text(value):
    return '<c t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % escape(value)


def number(value, style=0):
    return '<c s="%d"><v>%s</v></c>' % (style, value)


def formula(expression, result, style=0, kind=None):
    kind_attribute = ' t="%s"' % kind if kind else ''
    kept = '' if result is None else '<v>%s</v>' % result
    return '<c s="%d"%s><f>%s</f>%s</c>' % (style, kind_attribute, escape(expression), kept)


EMPTY = '<c/>'
EMPTY_TEXT = '<c t="inlineStr"><is><t></t></is></c>'
DATE, DATE_TIME = 1, 2


def sheet(rows):
    body = ''.join('<row r="%d">%s</row>' % (n, ''.join(cells)) for n, cells in enumerate(rows, 1))
    return '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (
        MAIN, body)


def first_sheet(price_result):
    titles = ['CODIGO', 'DESCRICAO', 'LOTE', 'VALIDADE', 'QTD', 'PRECO', 'IPI', 'NOME', 'CNPJ', 'CEP', 'REGIAO',
              'UF', 'CADASTRO']
    return sheet([
        [text(t) for t in titles],
        [text('SAN-01'), text('sandália de couro'), text('L-100'), number(46172, DATE), number(10),
         formula('ROUND(95.456,2)', price_result), number(5), text('Calçados Ação Ltda'), number(4252011000110),
         number(1310100), number(3), text('SP'), number(46188.6041666667, DATE_TIME)],
        [text('BOT-02'), text('bota cano médio'), text('L-200'), formula('DATE(2026,12,31)', 46387, DATE),
         formula('ROUND(7.5,0)', 8), formula('VLOOKUP(A3,Tabela!$A$1:$B$3,2,0)', 120.5), text('10.50'),
         text('Loja Ótica'), text('11.222.333/0001-81'), text('89201-100'), EMPTY, EMPTY_TEXT, EMPTY],
        [text('CIN-03'), EMPTY_TEXT, EMPTY, EMPTY, number(3), text('1.234,56'), EMPTY, text('Joana Dárc'),
         number(1234567890), EMPTY, EMPTY, text('SC')],
    ])


def second_sheet():
    return sheet([[text('SAN-01'), number(95.456)], [text('BOT-02'), number(120.5)], [text('CIN-03'), number(9)]])


STYLES = ('<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="%s">'
          '<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/>'
          '<numFmt numFmtId="165" formatCode="dd/mm/yyyy\\ hh:mm"/></numFmts>'
          '<fonts count="1"><font/></fonts><fills count="1"><fill/></fills><borders count="1"><border/></borders>'
          '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164" applyNumberFormat="1"/>'
          '<xf numFmtId="165" applyNumberFormat="1"/></cellXfs></styleSheet>' % MAIN)


def write(path, price_result):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as book:
        book.writestr('[Content_Types].xml',
                      '<?xml version="1.0" encoding="UTF-8"?>'
                      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                      '<Default Extension="xml" ContentType="application/xml"/>'
                      '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                      '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                      '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                      '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
                      '</Types>')
        book.writestr('_rels/.rels',
                      '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
                      '<Relationship Id="rId1" Type="%s/officeDocument" Target="/xl/workbook.xml"/>'
                      '</Relationships>' % (PKG, REL))
        book.writestr('xl/workbook.xml',
                      '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>'
                      '<sheet name="Plan1" sheetId="1" r:id="rId1"/><sheet name="Tabela" sheetId="2" r:id="rId2"/>'
                      '</sheets></workbook>' % (MAIN, REL))
        book.writestr('xl/_rels/workbook.xml.rels',
                      '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
                      '<Relationship Id="rId1" Type="%s/worksheet" Target="/xl/worksheets/sheet1.xml"/>'
                      '<Relationship Id="rId2" Type="%s/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
                      '<Relationship Id="rId3" Type="%s/styles" Target="/xl/styles.xml"/>'
                      '</Relationships>' % (PKG, REL, REL, REL))
        book.writestr('xl/worksheets/sheet1.xml', first_sheet(price_result))
        book.writestr('xl/worksheets/sheet2.xml', second_sheet())
        book.writestr('xl/styles.xml', STYLES)


if __name__ == '__main__':
    write(sys.argv[1], 95.46)
    write(sys.argv[2], None)  # a formula whose result the file does not keep

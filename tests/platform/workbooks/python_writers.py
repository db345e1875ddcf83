#!/usr/bin/env python3
"""Writes workbooks as openpyxl, XlsxWriter and xlwt write them, for the reader tests (run when
the tests are built, with Debian's python3-openpyxl, python3-xlsxwriter and python3-xlwt):

    python_writers.py FOLDER            the books below, into FOLDER
    python_writers.py --formats PATH    the source of the gnumeric books (make_gnumeric_workbooks.sh)

planilha_*.xlsx hold the cells of planilha.fods (the formulas' results kept as values: neither
writer keeps a formula's result, see formula_*); formatos_*.xlsx the cells of FORMATS below,
texts with formatted runs and numbers shown as percentages; formula_*.xlsx formulas whose
results the books do not really hold, and formula_xlwt.xls the same as xlwt writes them: with
the empty text for every result, and nothing that asks to calculate them. The other xlwt books
hold formulas that give a value from elsewhere in the price or the name (XLWT_COPIES), a second
sheet Tabela with the prices and names they look up: xlwt keeps the empty text for them too.
formula_mista_xlwt.xls holds the quantity from ROUND() with its result kept, as a program that
calculated the book keeps it, beside a price from the other sheet and a name from VLOOKUP, kept
with the empty text as xlwt keeps every result; the formula_*_mista_xlwt.xls books hold the same
kept quantity beside one formula kept with the empty text (XLWT_MIXED): a name from LEFT, MID or
SUBSTITUTE of a name on the other sheet, a price from TEXT of a price there or from an IF that
gives it or "", and a price from an IF of a quantity of the sheet (IF(E3>0,E3,"")).
"""
import datetime
import struct
import sys

import openpyxl
import xlsxwriter
import xlwt

DATE, DATE_TIME = 'dd/mm/yyyy', 'dd/mm/yyyy hh:mm'

# The cells of planilha.fods as the sheet shows them: (value, number format) for dates.
PLANILHA = [
    ['CODIGO', 'DESCRICAO', 'LOTE', 'VALIDADE', 'QTD', 'PRECO', 'IPI', 'NOME', 'CNPJ', 'CEP', 'REGIAO', 'UF',
     'CADASTRO'],
    ['SAN-01', 'sandália de couro', 'L-100', (datetime.datetime(2026, 5, 30), DATE), 10, 95.46, 5,
     'Calçados Ação Ltda', 4252011000110, 1310100, 3, 'SP', (datetime.datetime(2026, 6, 15, 14, 30), DATE_TIME)],
    ['BOT-02', 'bota cano médio', 'L-200', (datetime.datetime(2026, 12, 31), DATE), 8, 120.5, '10.50', 'Loja Ótica',
     '11.222.333/0001-81', '89201-100'],
    ['CIN-03', None, None, None, 3, '1.234,56', None, 'Joana Dárc', 1234567890, None, None, 'SC'],
]

# Texts in runs of their own ([(text, bold)]), numbers with their format, one commission as a
# formula where the writer can keep its result, true and false, factory codes typed as numbers
# and shown with their leading zeros, a discount shown in a colour, a factor too small for ten
# decimals.
FORMATS = [
    ['CODIGO', 'DESCRICAO', 'QTD', 'PRECO', 'IPI', 'ST', 'COMISSAO', 'NOME', 'ATIVO', 'CNPJ', 'COD.FABRICA',
     'DESCONTO', 'FATOR'],
    ['SAN-01', [('sandália ', False), ('de couro', True)], 2, (95.46, '#,##0.00'), (0.15, '0%'), (0.155, '0.0%'),
     (0.05, '0.00%'), [('Calçados ', False), ('Ação', True), (' Ltda', False)], True, '04.252.011/0001-10',
     (123, '00000'), (12.5, '[Magenta]0.00'), 1.23e-11],
    ['BOT-02', 'bota cano médio', 3, (120.5, '#,##0.00'), (0.1, '0%'), (0, '0%'), (0.075, '0.0%', '=0.15/2'),
     'Loja Ótica', False, '11.222.333/0001-81', (45, '000000'), (7, '[Magenta]0.00'), 0.5],
]


# The prices and names the formulas of XLWT_COPIES look up, on a sheet of their own.
TABELA = [['SAN-01', 95.46, 'Calçados Ação Ltda'], ['BOT-02', 120.5, 'Loja Ótica']]

# Formulas giving the value of a cell of the same sheet (a number, a text), of a cell of
# another sheet, what VLOOKUP and INDEX find, UPPER and TRIM of a text constant.
XLWT_COPIES = {
    'formula_copia_numero_xlwt.xls': [('F2', '=F3')],
    'formula_copia_texto_xlwt.xls': [('H2', '=H3')],
    'formula_outra_aba_xlwt.xls': [('F2', '=Tabela!B1'), ('H2', '=Tabela!C1')],
    'formula_procv_xlwt.xls': [('F2', '=VLOOKUP(A2,Tabela!A1:C2,2,0)'), ('H2', '=VLOOKUP(A2,Tabela!A1:C2,3,0)')],
    'formula_indice_xlwt.xls': [('F2', '=INDEX(Tabela!B1:B2,1)'), ('H2', '=INDEX(Tabela!C1:C2,1)')],
    'formula_maiusculas_xlwt.xls': [('H2', '=UPPER("calçados ação ltda")')],
    'formula_arrumar_xlwt.xls': [('H2', '=TRIM("  Calçados Ação Ltda ")')],
}


# One formula beside the kept quantity, each kept with the empty text: what the other sheet
# holds, or a quantity of the sheet above 0, makes none of them the empty text.
XLWT_MIXED = {
    'formula_esquerda_mista_xlwt.xls': ('H2', '=LEFT(Tabela!C1,5)'),
    'formula_meio_mista_xlwt.xls': ('H2', '=MID(Tabela!C1,1,5)'),
    'formula_substituir_mista_xlwt.xls': ('H2', '=SUBSTITUTE(Tabela!C1,"a","")'),
    'formula_texto_mista_xlwt.xls': ('F2', '=TEXT(Tabela!B1,"0.00")'),
    'formula_se_outra_aba_mista_xlwt.xls': ('F2', '=IF(Tabela!B1>0,Tabela!B1,"")'),
    'formula_se_mista_xlwt.xls': ('F2', '=IF(E3>0,E3,"")'),
}


def plain(value):
    return ''.join(text for text, _ in value) if isinstance(value, list) else value


def write_openpyxl(path, rows, formulas=()):
    book = openpyxl.Workbook()
    sheet = book.active
    for r, row in enumerate(rows, 1):
        for c, value in enumerate(row, 1):
            if value is None:
                continue
            cell = sheet.cell(row=r, column=c)
            if isinstance(value, tuple):
                cell.value = value[0]
                cell.number_format = value[1]
            else:
                cell.value = plain(value)
    for reference, formula in formulas:
        sheet[reference] = formula
    book.save(path)


def write_xlsxwriter(path, rows, formulas=(), with_formulas=False):
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet()
    bold = book.add_format({'bold': True})
    formats = {}
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is None:
                continue
            if isinstance(value, tuple):
                shown = formats.setdefault(value[1], book.add_format({'num_format': value[1]}))
                if isinstance(value[0], datetime.datetime):
                    sheet.write_datetime(r, c, value[0], shown)
                elif with_formulas and len(value) > 2:
                    sheet.write_formula(r, c, value[2], shown, value[0])
                else:
                    sheet.write_number(r, c, value[0], shown)
            elif isinstance(value, list):
                parts = []
                for text, is_bold in value:
                    parts += [bold, text] if is_bold else [text]
                sheet.write_rich_string(r, c, *parts)
            elif isinstance(value, str):
                sheet.write_string(r, c, value)
            elif isinstance(value, bool):
                sheet.write_boolean(r, c, value)
            else:
                sheet.write_number(r, c, value)
    for reference, formula, *result in formulas:
        sheet.write_formula(reference, formula, None, *result)
    book.close()


class KeptResultFormula(xlwt.Cell.FormulaCell):
    """A formula cell whose record keeps a number for its result (RESULTS, by row and column)."""
    __slots__ = ()
    RESULTS = {}

    def get_biff_data(self):
        data = super().get_biff_data()
        # The record's type and size, the cell and its format, then the result.
        return data[:10] + struct.pack('<d', self.RESULTS[(self.rowx, self.colx)]) + data[18:]


def write_xlwt(path, rows, formulas, table=None, results=None):
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Plan1')
    if table:
        lookup = book.add_sheet('Tabela')
        for r, row in enumerate(table):
            for c, value in enumerate(row):
                lookup.write(r, c, value)
    given = {xlwt.Utils.cell_to_rowcol2(reference): formula for reference, formula in formulas}
    styles = {}
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if (r, c) in given:
                sheet.write(r, c, xlwt.Formula(given[(r, c)].lstrip('=')))
            elif isinstance(value, tuple):
                sheet.write(r, c, value[0], styles.setdefault(value[1], xlwt.easyxf(num_format_str=value[1])))
            elif value is not None:
                sheet.write(r, c, value)
    for reference, result in (results or {}).items():
        rowx, colx = xlwt.Utils.cell_to_rowcol2(reference)
        KeptResultFormula.RESULTS[(rowx, colx)] = result
        sheet.row(rowx)._Row__cells[colx].__class__ = KeptResultFormula
    book.save(path)


def write_test_books(folder):
    write_openpyxl(folder + '/planilha_openpyxl.xlsx', PLANILHA)
    write_xlsxwriter(folder + '/planilha_xlsxwriter.xlsx', PLANILHA)
    write_openpyxl(folder + '/formatos_openpyxl.xlsx', FORMATS)
    write_xlsxwriter(folder + '/formatos_xlsxwriter.xlsx', FORMATS)
    # A price and a name from formulas: openpyxl keeps an empty result, XlsxWriter 0 unless told
    # the result, and both ask the program that opens the book to calculate it.
    formulas = [('F2', '=ROUND(95.456,2)'), ('H2', '="Calçados "&"Ação Ltda"')]
    write_openpyxl(folder + '/formula_openpyxl.xlsx', PLANILHA, formulas)
    write_xlsxwriter(folder + '/formula_xlsxwriter.xlsx', PLANILHA, formulas)
    write_xlsxwriter(folder + '/formula_resultado_xlsxwriter.xlsx', PLANILHA,
                     [('F2', '=ROUND(95.456,2)', 95.46), ('H2', '="Calçados "&"Ação Ltda"', 'Calçados Ação Ltda')])
    write_xlwt(folder + '/formula_xlwt.xls', PLANILHA, formulas)
    for name, copies in XLWT_COPIES.items():
        write_xlwt(folder + '/' + name, PLANILHA, copies, TABELA)
    write_xlwt(folder + '/formula_mista_xlwt.xls', PLANILHA,
               [('E2', '=ROUND(9.6,0)'), ('F2', '=Tabela!B1'), ('H2', '=VLOOKUP(A2,Tabela!A1:C2,3,0)')], TABELA,
               {'E2': 10})
    for name, formula in XLWT_MIXED.items():
        write_xlwt(folder + '/' + name, PLANILHA, [('E2', '=ROUND(9.6,0)'), formula], TABELA, {'E2': 10})


if __name__ == '__main__':
    if sys.argv[1] == '--formats':
        write_xlsxwriter(sys.argv[2], FORMATS, with_formulas=True)
    else:
        write_test_books(sys.argv[1])

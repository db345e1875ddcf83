#!/bin/sh
# Makes the workbooks gnumeric writes for the reader tests (committed beside this script):
# planilha_libreoffice.xlsx saved by gnumeric as .xls (BIFF8 and BIFF5) and .xlsx, and the cells of
# python_writers.py's FORMATS (texts with formatted runs, which gnumeric's .xls keeps as RSTRING
# records; percentages; a formula) saved as .xls (BIFF8 and BIFF5) and .xlsx.
# Needs gnumeric (ssconvert) and python3-xlsxwriter; the tests need neither.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert() { ssconvert --recalc ${3:+-T "$3"} "$1" "$2" 2>/dev/null; }
convert "$here/planilha_libreoffice.xlsx" "$here/planilha_gnumeric.xls"
convert "$here/planilha_libreoffice.xlsx" "$here/planilha_gnumeric_biff5.xls" Gnumeric_Excel:excel_biff7
convert "$here/planilha_libreoffice.xlsx" "$here/planilha_gnumeric.xlsx"
/usr/bin/python3 "$here/python_writers.py" --formats "$work/formatos.xlsx"
convert "$work/formatos.xlsx" "$here/formatos_gnumeric.xls"
convert "$work/formatos.xlsx" "$here/formatos_gnumeric_biff5.xls" Gnumeric_Excel:excel_biff7
convert "$work/formatos.xlsx" "$here/formatos_gnumeric.xlsx"

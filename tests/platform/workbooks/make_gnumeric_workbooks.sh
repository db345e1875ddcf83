#!/bin/sh
# Makes the workbooks gnumeric writes for the reader tests (committed beside this script):
# planilha_libreoffice.xlsx saved by gnumeric as .xls (BIFF8 and BIFF5) and .xlsx, and the cells of
# python_writers.py's FORMATS (texts with formatted runs, which gnumeric's .xls keeps as RSTRING
# records; percentages; a formula) saved as .xls (BIFF8 and BIFF5) and .xlsx. Saved as BIFF5 from
# its own .xls (BIFF8), gnumeric keeps a book in code page 1200: texts of ASCII alone one byte a
# character, the others in UTF-16 (planilha_gnumeric_biff5_unicode.xls, and
# nomes_gnumeric_biff5_unicode.xls with names of Central Europe, Russia, China and Japan, and
# nomes_japoneses_gnumeric_biff5_unicode.xls with names of Japan, "あいう" among them, whose
# bytes in UTF-16 all look like ASCII: "B0D0F0"). And LibreOffice's book of names of two
# characters from formulas (formula_dois_caracteres_libreoffice.xls, made by make_workbooks.sh),
# calculated again and saved as .xls (formula_dois_caracteres_gnumeric.xls). And WriteExcel's
# books of names from formulas (perl_writers.pl) saved again as .xls and .xlsx without
# calculating them, their results kept as they were (<book>_gnumeric.xls and .xlsx): a text
# constant in Latin-1, and one of Central Europe kept with its bytes swapped; a Chinese name
# copied from the cell below, swapped (.xlsx); a name with accents from another sheet, swapped.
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
convert "$here/planilha_gnumeric.xls" "$here/planilha_gnumeric_biff5_unicode.xls" Gnumeric_Excel:excel_biff7
cat > "$work/nomes.csv" <<'EOF'
CODIGO,NOME,UF
AB,Łódź & Filhos Ltda,SP
ABC,中文一,RJ
SAN-01,Calçados Ação Ltda,SC
MOS-1,Москва,MG
TOQ-22,東京商事,PR
EOF
convert "$work/nomes.csv" "$work/nomes.xls"
convert "$work/nomes.xls" "$here/nomes_gnumeric_biff5_unicode.xls" Gnumeric_Excel:excel_biff7
cat > "$work/nomes_japoneses.csv" <<'EOF'
CODIGO,NOME,UF
AB,あいう,SP
TOQ-22,東京商事,PR
CODIGO,さくら,RJ
EOF
convert "$work/nomes_japoneses.csv" "$work/nomes_japoneses.xls"
convert "$work/nomes_japoneses.xls" "$here/nomes_japoneses_gnumeric_biff5_unicode.xls" Gnumeric_Excel:excel_biff7
convert "$here/formula_dois_caracteres_libreoffice.xls" "$here/formula_dois_caracteres_gnumeric.xls"
for book in formula_nome_latin1 formula_nome_europa_central formula_nome_outra_aba; do
  ssconvert "$here/${book}_writeexcel.xls" "$here/${book}_writeexcel_gnumeric.xls" 2>/dev/null
  ssconvert "$here/${book}_writeexcel.xls" "$here/${book}_writeexcel_gnumeric.xlsx" 2>/dev/null
done
ssconvert "$here/formula_chines_copia_writeexcel.xls" "$here/formula_chines_copia_writeexcel_gnumeric.xlsx" 2>/dev/null

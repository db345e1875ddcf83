#!/bin/sh
# Makes the workbooks of the tests of formulas' kept results (committed beside this script):
# - the books of npm's @syncfusion/ej2-excel-export, which keeps 0 for every formula
#   (syncfusion_writer.mjs: precos_, lotes_ and clientes_syncfusion.xlsx);
# - excelize's books of prices and names from lookups, other sheets, IFERROR, IF, joins and a list
#   refreshed after its kept values (excelize_lookups.mjs);
# - WriteExcel's books of names beyond Latin-1 from formulas (writeexcel_names.pl:
#   nomes_<kind>_writeexcel.xls) saved again by gnumeric as .xls and .xlsx without calculating
#   them (<book>_gnumeric.xls and .xlsx), the results kept as WriteExcel swapped them;
# - LibreOffice's price list (precos.fods saved as precos_libreoffice.xlsx), opened and saved by
#   excelize with the price's formula set again (excelize_gnumeric_price.mjs:
#   precos_libreoffice_excelize.xlsx), then saved by gnumeric as .xls, which keeps the STRING
#   "12.125" for ROUND(11.0227*1.1;3) (precos_libreoffice_excelize_gnumeric.xls);
# - LibreOffice's names changed in case (casos.fods saved as formula_caixa_libreoffice.xlsx);
# - WriteExcel's sound book of 3.000 lines (difat_book.pl: grande_writeexcel.xls) and the same
#   with two entries of its allocation table's list swapped (difat_trocada_writeexcel.xls).
# Needs node and npm, Perl's Spreadsheet::WriteExcel (libspreadsheet-writeexcel-perl), gnumeric
# (ssconvert), LibreOffice (soffice) and python3; the tests need none of them.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm init -y >/dev/null
npm install --silent @syncfusion/ej2-excel-export excelize-wasm >/dev/null
cp "$here"/syncfusion_writer.mjs "$here"/excelize_lookups.mjs "$here"/excelize_gnumeric_price.mjs .
node syncfusion_writer.mjs "$here"
node excelize_lookups.mjs "$here"
perl "$here/writeexcel_names.pl" "$here"
for kind in copia junta constante outra_aba; do
  ssconvert "$here/nomes_${kind}_writeexcel.xls" "$here/nomes_${kind}_writeexcel_gnumeric.xls" 2>/dev/null
  ssconvert "$here/nomes_${kind}_writeexcel.xls" "$here/nomes_${kind}_writeexcel_gnumeric.xlsx" 2>/dev/null
done
soffice --headless -env:UserInstallation="file://$work/perfil" --convert-to xlsx --outdir "$work" \
  "$here/precos.fods" "$here/casos.fods" >/dev/null
cp precos.xlsx "$here/precos_libreoffice.xlsx"
cp casos.xlsx "$here/formula_caixa_libreoffice.xlsx"
node excelize_gnumeric_price.mjs "$here/precos_libreoffice.xlsx" "$here/precos_libreoffice_excelize.xlsx"
ssconvert "$here/precos_libreoffice_excelize.xlsx" "$here/precos_libreoffice_excelize_gnumeric.xls" 2>/dev/null
perl "$here/difat_book.pl" "$here"
python3 - "$here/grande_writeexcel.xls" "$here/difat_trocada_writeexcel.xls" <<'PY'
import struct, sys
book = bytearray(open(sys.argv[1], 'rb').read())
# The third and fourth sectors of the allocation table, as the header lists them, swapped.
third, fourth = struct.unpack_from('<II', book, 0x4C + 8)
struct.pack_into('<II', book, 0x4C + 8, fourth, third)
open(sys.argv[2], 'wb').write(book)
PY

#!/bin/sh
# Makes the workbooks of the reader tests (committed beside this script): planilha.fods saved as
# .xlsx, .xls and .ods (which the reader refuses) by LibreOffice, the same cells written by a streaming generator,
# and planilha.fods saved as .xls from the command line with text formulas, whose results LibreOffice keeps there
# as 0: the client's name from a formula that joins two texts, and (a formula shared by a range) a column N of
# UPPER() of the descriptions; and um_caractere.fods saved as .xls, names of one character ("Ā" and "一") from
# formulas calculated as the book is opened; and dois_caracteres.fods saved as .xls, names of two characters
# ("一一", "가가" and "乐子") calculated so too; and vazia_compartilhada.fods saved as .xls, full names joined by
# a formula shared by a range, the empty text for a line without a name; and textos.fods saved as .xls, names of
# two non-Latin scripts and with unusual spaces given again by =B2&"". Perl's writers' books: perl_writers.pl.
# Needs LibreOffice (soffice) and python3; the tests need neither.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for format in xlsx xls ods; do
  soffice --headless -env:UserInstallation="file://$work/perfil" --convert-to "$format" \
    --outdir "$work" "$here/planilha.fods" >/dev/null
  cp "planilha.$format" "$here/planilha_libreoffice.$format"
done
name='<table:table-cell office:value-type="string"><text:p>Calçados Ação Ltda</text:p></table:table-cell>'
joined='<table:table-cell table:formula="of:=\&quot;Calçados \&quot;\&amp;\&quot;Ação Ltda\&quot;" office:value-type="string"'
joined="$joined"' office:string-value="Calçados Ação Ltda"><text:p>Calçados Ação Ltda</text:p></table:table-cell>'
sed "s|$name|$joined|" "$here/planilha.fods" > formula_texto.fods
awk 'BEGIN { shown[2] = "SANDÁLIA DE COURO"; shown[3] = "BOTA CANO MÉDIO" }
     /<\/table:table-row>/ && ++row >= 2 && row <= 4 {
       printf "<table:table-cell table:formula=\"of:=UPPER([.B%d])\" office:value-type=\"string\"", row
       printf " office:string-value=\"%s\"><text:p>%s</text:p></table:table-cell>\n", shown[row], shown[row] }
     { print }' "$here/planilha.fods" > formula_texto_compartilhada.fods
for book in formula_texto formula_texto_compartilhada; do
  soffice --headless -env:UserInstallation="file://$work/perfil" --convert-to xls --outdir "$work" $book.fods >/dev/null
  cp $book.xls "$here/${book}_libreoffice.xls"
done
soffice --headless -env:UserInstallation="file://$work/perfil" --convert-to xls --outdir "$work" \
  "$here/um_caractere.fods" >/dev/null
cp um_caractere.xls "$here/formula_um_caractere_libreoffice.xls"
soffice --headless -env:UserInstallation="file://$work/perfil" --convert-to xls --outdir "$work" \
  "$here/dois_caracteres.fods" >/dev/null
cp dois_caracteres.xls "$here/formula_dois_caracteres_libreoffice.xls"
soffice --headless -env:UserInstallation="file://$work/perfil" --convert-to xls --outdir "$work" \
  "$here/vazia_compartilhada.fods" >/dev/null
cp vazia_compartilhada.xls "$here/formula_vazia_compartilhada_libreoffice.xls"
python3 "$here/streaming_writer.py" "$here/planilha_streaming.xlsx" "$here/formula_sem_resultado.xlsx"
soffice --headless -env:UserInstallation="file://$work/perfil" --convert-to xls --outdir "$work" \
  "$here/textos.fods" >/dev/null
cp textos.xls "$here/formula_textos_libreoffice.xls"

#!/bin/sh
# Makes the workbooks of the reader tests (committed beside this script): planilha.fods saved as
# .xlsx, .xls and .ods (which the reader refuses) by LibreOffice, and the same cells written by a streaming generator.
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
python3 "$here/streaming_writer.py" "$here/planilha_streaming.xlsx" "$here/formula_sem_resultado.xlsx"

// Makes the workbooks Go's excelize writes (through npm's excelize-wasm) for the reader tests,
// committed beside this script so the tests need neither node nor excelize:
//
//     npm install excelize-wasm && node excelize_writer.mjs FOLDER
//
// excelize, setting a formula into a cell that holds a value, keeps the value as the formula's
// result marked as a text (t="str"): a number as it writes numbers ("12.125").
// precos_excelize.xlsx: prices from ROUND(), kept so; lotes_excelize.xlsx: a lot's quantity from
// a division, kept so; formula_copia_numero_excelize.xlsx: a price that gives the value of the
// cell beside it, kept so; formula_nome_excelize.xlsx: client names from UPPER() of the cell
// beside them, set into cells that held the names, for which excelize keeps the index of the
// name in the shared strings ("6", "9") as the result.
import { init } from 'excelize-wasm';
import fs from 'fs';
import path from 'path';
import { createRequire } from 'module';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node excelize_writer.mjs FOLDER');
  process.exit(2);
}
const require = createRequire(import.meta.url);
const wasm = path.join(path.dirname(require.resolve('excelize-wasm/package.json')), 'excelize.wasm.gz');
const excelize = await init(wasm);

// A book of one sheet Plan1: rows of values (null for none), then formulas set into cells with
// the value they hold kept for a result.
function write(name, rows, formulas) {
  const f = excelize.NewFile();
  f.SetSheetName('Sheet1', 'Plan1');
  rows.forEach((row, r) =>
    row.forEach((value, c) => {
      if (value !== null)
        f.SetCellValue('Plan1', String.fromCharCode(65 + c) + (r + 1), value);
    }));
  for (const [cell, formula] of formulas)
    f.SetCellFormula('Plan1', cell, formula);
  const { buffer, error } = f.WriteToBuffer();
  if (error)
    throw new Error(error);
  fs.writeFileSync(path.join(folder, name), buffer);
}

write('precos_excelize.xlsx',
      [['CODIGO', 'DESCRICAO', 'CUSTO', 'PRECO'],
       ['SAN-01', 'sandália de couro', 11.0227, 12.125],
       ['BOT-02', 'bota cano médio', 1122.2727, 1234.5]],
      [['D2', 'ROUND(C2*1.1,3)'], ['D3', 'ROUND(C3*1.1,2)']]);
write('lotes_excelize.xlsx',
      [['CODIGO', 'DESCRICAO', 'LOTE', 'VALIDADE', 'QTD'],
       ['SAN-01', 'sandália de couro', 'L-100', '30/05/2026', 2.125]],
      [['E2', '17/8']]);
write('formula_copia_numero_excelize.xlsx',
      [['CODIGO', 'DESCRICAO', 'CUSTO', 'PRECO'],
       ['SAN-01', 'sandália de couro', 12.125, 12.125]],
      [['D2', 'C2']]);
write('formula_nome_excelize.xlsx',
      [['CODIGO', 'CNPJ', 'RAZAO', 'NOME'],
       [1, '04.252.011/0001-10', 'Calçados Ação Ltda', 'CALÇADOS AÇÃO LTDA'],
       [2, '11.222.333/0001-81', 'Loja Ótica', 'LOJA ÓTICA']],
      [['D2', 'UPPER(C2)'], ['D3', 'UPPER(C3)']]);

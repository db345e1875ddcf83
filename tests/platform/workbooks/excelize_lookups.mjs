// Makes excelize's books of prices and client names from formulas this reader may not work out
// (through npm's excelize-wasm), committed beside this script:
//
//     npm install excelize-wasm && node excelize_lookups.mjs FOLDER
//
// excelize never calculates: setting a formula into a cell that holds a value, it keeps that value
// as the formula's result marked as a text ("12.125"), and for a cell that held a text the index
// of that text in the shared strings ("6"). Prices (Plan1: code, description, cost, price) from a
// cell of the sheet Tabela (precos_outra_aba), a VLOOKUP there (precos_procv), an INDIRECT
// (precos_indireto), IFERROR and IF around ROUND of the cost (precos_seerro, precos_se),
// ROUND(..)&"" (precos_junta), and a list whose cost was changed to 20 after its price was kept
// (precos_renovada: ROUND(C2*1.1,3) makes 22, the book keeps 12.125). Client names (Plan1: code,
// document, company name, name) from a VLOOKUP on Tabela (clientes_procv), a cell there
// (clientes_outra_aba) and IFERROR(UPPER(..),"") (clientes_seerro).
import { init } from 'excelize-wasm';
import fs from 'fs';
import path from 'path';
import { createRequire } from 'module';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node excelize_lookups.mjs FOLDER');
  process.exit(2);
}
const require = createRequire(import.meta.url);
const wasm = path.join(path.dirname(require.resolve('excelize-wasm/package.json')), 'excelize.wasm.gz');
const excelize = await init(wasm);

// A book of the sheets Plan1 and Tabela, rows of values (null for none) each, then formulas set
// into cells of Plan1 with the value they hold kept for a result, then values set over cells.
function write(name, rows, table, formulas, after = []) {
  const f = excelize.NewFile();
  f.SetSheetName('Sheet1', 'Plan1');
  f.NewSheet('Tabela');
  for (const [sheet, cells] of [['Plan1', rows], ['Tabela', table]]) {
    cells.forEach((row, r) =>
      row.forEach((value, c) => {
        if (value !== null)
          f.SetCellValue(sheet, String.fromCharCode(65 + c) + (r + 1), value);
      }));
  }
  for (const [cell, formula] of formulas)
    f.SetCellFormula('Plan1', cell, formula);
  for (const [cell, value] of after)
    f.SetCellValue('Plan1', cell, value);
  const { buffer, error } = f.WriteToBuffer();
  if (error)
    throw new Error(error);
  fs.writeFileSync(path.join(folder, name), buffer);
}

const prices = [['CODIGO', 'DESCRICAO', 'CUSTO', 'PRECO'], ['SAN-01', 'sandália de couro', 11.0227, 12.125]];
const priceTable = [['SAN-01', 12.125]];
write('precos_outra_aba_excelize.xlsx', prices, priceTable, [['D2', 'Tabela!B1']]);
write('precos_procv_excelize.xlsx', prices, priceTable, [['D2', 'VLOOKUP(A2,Tabela!A1:B1,2,FALSE)']]);
write('precos_indireto_excelize.xlsx', prices, priceTable, [['D2', 'INDIRECT("Tabela!B1")']]);
write('precos_seerro_excelize.xlsx', prices, priceTable, [['D2', 'IFERROR(ROUND(C2*1.1,3),0)']]);
write('precos_se_excelize.xlsx', prices, priceTable, [['D2', 'IF(C2>0,ROUND(C2*1.1,3),"")']]);
write('precos_junta_excelize.xlsx', prices, priceTable, [['D2', 'ROUND(C2*1.1,3)&""']]);
write('precos_renovada_excelize.xlsx', prices, priceTable, [['D2', 'ROUND(C2*1.1,3)']], [['C2', 20]]);

const clients = [['CODIGO', 'CNPJ', 'RAZAO', 'NOME'],
                 [1, '04.252.011/0001-10', 'Calçados Ação Ltda', 'CALÇADOS AÇÃO LTDA']];
const clientTable = [['04.252.011/0001-10', 'CALÇADOS AÇÃO LTDA']];
write('clientes_procv_excelize.xlsx', clients, clientTable, [['D2', 'VLOOKUP(B2,Tabela!A1:B1,2,FALSE)']]);
write('clientes_outra_aba_excelize.xlsx', clients, clientTable, [['D2', 'Tabela!B1']]);
write('clientes_seerro_excelize.xlsx', clients, clientTable, [['D2', 'IFERROR(UPPER(C2),"")']]);

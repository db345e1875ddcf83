// Makes the workbooks npm's @syncfusion/ej2-excel-export writes for the reader tests, committed
// beside this script so the tests need neither node nor the exporter:
//
//     npm install @syncfusion/ej2-excel-export && node syncfusion_writer.mjs FOLDER
//
// The exporter writes a formula given with its value as <f>...</f><v>0</v>: no type, no
// calculation settings, 0 for every result. precos_syncfusion.xlsx: prices from ROUND() of a
// constant and of the cost beside it; lotes_syncfusion.xlsx: a lot's quantity from a division;
// clientes_syncfusion.xlsx: a client's name from UPPER() of the company name beside it.
import fs from 'fs';
import path from 'path';

// The browser's objects the exporter uses, as far as it uses them.
globalThis.navigator ??= {};
globalThis.FileReader ??= class {
  readAsArrayBuffer(blob) {
    blob.arrayBuffer().then((buffer) => { this.result = buffer; this.onload(); });
  }
};
const { Workbook } = (await import('@syncfusion/ej2-excel-export')).default;

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node syncfusion_writer.mjs FOLDER');
  process.exit(2);
}

// A book of one sheet Plan1: rows of values (null for none) or of formulas ({ formula, value }).
async function write(name, rows) {
  const sheet = {
    name: 'Plan1',
    rows: rows.map((row, r) => ({
      index: r + 1,
      cells: row.flatMap((value, c) => value === null ? []
        : [typeof value === 'object' ? { index: c + 1, ...value } : { index: c + 1, value }]),
    })),
  };
  const book = new Workbook({ worksheets: [sheet] }, 'xlsx');
  const blob = await book.saveAsBlob('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
  fs.writeFileSync(path.join(folder, name), Buffer.from(await blob.blobData.arrayBuffer()));
}

await write('precos_syncfusion.xlsx',
  [['CODIGO', 'DESCRICAO', 'CUSTO', 'PRECO'],
   ['SAN-01', 'sandália de couro', 86.7812, { formula: 'ROUND(86.7812*1.1,2)', value: 95.46 }],
   ['CIN-03', 'cinto de couro', 1122.2727, { formula: 'ROUND(C3*1.1,2)', value: 1234.5 }]]);
await write('lotes_syncfusion.xlsx',
  [['CODIGO', 'DESCRICAO', 'LOTE', 'VALIDADE', 'QTD'],
   ['SAN-01', 'sandália de couro', 'L2401', '30/05/2026', { formula: '17/8', value: 2.125 }]]);
await write('clientes_syncfusion.xlsx',
  [['CODIGO', 'CNPJ', 'RAZAO', 'NOME'],
   [1, '00.123.456/0001-49', 'Calçados Ação Ltda', { formula: 'UPPER(C2)', value: 'CALÇADOS AÇÃO LTDA' }]]);

// LibreOffice's price list (precos_libreoffice.xlsx, made by make_formula_workbooks.sh) opened and saved
// by excelize with the price's formula set again, which keeps its result as a text: "12.125".
import { init } from 'excelize-wasm';
import fs from 'fs';
import path from 'path';
import { createRequire } from 'module';

const [from, to] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const excelize = await init(path.join(path.dirname(require.resolve('excelize-wasm/package.json')), 'excelize.wasm.gz'));
const f = excelize.OpenReader(fs.readFileSync(from));
if (f.error)
  throw new Error(f.error);
f.SetCellFormula('Plan1', 'D2', 'ROUND(11.0227*1.1,3)');
const { buffer, error } = f.WriteToBuffer();
if (error)
  throw new Error(error);
fs.writeFileSync(to, buffer);

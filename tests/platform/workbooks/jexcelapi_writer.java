// Makes the workbook JExcelAPI writes for the reader tests (committed beside this script, so the
// tests need neither Java nor the library): planilha_libreoffice.xls copied by JExcelAPI into
// formula_jexcelapi.xls. JExcelAPI numbers the FORMULA records of the copy as Excel 4.0 did
// (0x0406), keeps their results and asks the program that opens the book to calculate them.
// Needs Debian's libjexcelapi-java and a JDK:
//
//     java -cp /usr/share/java/jxl.jar jexcelapi_writer.java FOLDER
import java.io.File;

import jxl.Workbook;
import jxl.WorkbookSettings;
import jxl.write.WritableWorkbook;

class JexcelApiWriter {
    public static void main(String[] args) throws Exception {
        File folder = new File(args[0]);
        // The one-byte texts of the book it reads are Latin-1, whatever the system's encoding.
        WorkbookSettings settings = new WorkbookSettings();
        settings.setEncoding("Cp1252");
        Workbook source = Workbook.getWorkbook(new File(folder, "planilha_libreoffice.xls"), settings);
        WritableWorkbook copy = Workbook.createWorkbook(new File(folder, "formula_jexcelapi.xls"), source);
        copy.write();
        copy.close();
        source.close();
    }
}

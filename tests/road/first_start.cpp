/*
 * Fills in a new installation by clicking and typing in the program's own windows, then checks
 * what those windows show. The three registrations and the product import run inside
 * inMaintenance, which opens the menu, hands it over and closes it; there a nested inWindow opens
 * the wanted window from a menu entry, and its callback types, checks and closes it. The
 * manufacturers have to be registered before the products, because the import looks them up by
 * code. The checks are non-fatal, so a run goes on after one fails. chooseClient stands apart and
 * works on the main window's list.
 */
#include "tests/road/first_start.h"

#include "data/option_flags.h"
#include "main_window/main_window_001.h"
#include "main_window/maintenance_menu_020.h"
#include "registrations/manufacturer_registration_022.h"
#include "registrations/own_company_window_021.h"
#include "registrations/sales_person_registration_012.h"
#include "spreadsheets/product_import.h"
#include "spreadsheets/product_import_window_051.h"
#include "tests/road/road_data.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <tuple>

namespace repquib::testing::road {

// The click on "Man" opens the menu and the second callback works in it. `act` is captured by
// reference and callers pass temporary lambdas, so this relies on inWindow having run the callback
// before it returns.
void FirstStart::inMaintenance(const std::function<void(TRepForDet020 &)> &act)
{
    user.inWindow<TRepForDet020>([this] { user.click(function("Man")); },
                                 [this, &act](TRepForDet020 &menu) {
                                     // `act` has to close the windows it opened itself, since the
                                     // click that closes the menu follows at once.
                                     act(menu);
                                     user.click(menu.Image1);
                                 });
}

QLineEdit *FirstStart::field(const QWidget &w, const char *name)
{
    return widget<QLineEdit>(w, name);
}

void FirstStart::registerTheCompany(bool proxy)
{
    Step step(user, stepName(proxy ? QStringLiteral("a distribuidora (021), preposto") : QStringLiteral("a distribuidora (021)")));
    inMaintenance([this, proxy](TRepForDet020 &menu) {
        user.inWindow<TRepForDet021>([&] { user.click(menuEntry(menu, QStringLiteral("Geral"), QStringLiteral("Distribuidora"))); },
                                     [this, proxy](TRepForDet021 &w) {
                                         // A first start: the name shows empty, the CNPJ the
                                         // zeros of no number.
                                         user.typeInto(w.field(QStringLiteral("Nome")), typed::kCompany, ClickPlace::Right);
                                         user.typeInto(w.field(QStringLiteral("CGC")), typed::kCompanyCnpj);
                                         user.click(w.Pag2);
                                         // A click toggles the box, so it must start unticked: on
                                         // a box already ticked the click below would take the
                                         // mark away.
                                         EXPECT_FALSE(w.computerBoxes[ComputerFlags::Preposto]->isChecked());
                                         if (proxy)
                                             user.click(w.computerBoxes[ComputerFlags::Preposto]);
                                         user.click(widget<QPushButton>(w, "BitBtn1"));
                                         // Goes back to the first page after the save, because the
                                         // name and the CNPJ are read again from there.
                                         user.click(w.Pag1);
                                         EXPECT_EQ(w.field(QStringLiteral("Nome"))->text(), typed::kCompany);
                                         // The expected text has its dots, slash and dash, so this
                                         // checks the formatting as well as the digits.
                                         EXPECT_EQ(w.field(QStringLiteral("CGC"))->text(), QStringLiteral("11.444.777/0001-61"));
                                         user.click(w.Image1);
                                     });
    });
    // Read only after both windows have closed, so a notice raised while closing them fails the
    // step too.
    EXPECT_TRUE(step.notices().isEmpty()) << step.shown();
}

// Callers fill in the fields right after this, so the code field must already read "INC";
// otherwise their text would not be going into a new record.
void FirstStart::startNewRecord(CadastroPadrao &w)
{
    user.typeInto(w.Codigo, QString());
    user.press(Qt::Key_Return);
    EXPECT_EQ(w.Codigo->text(), QStringLiteral("INC"));
}

// Keeps the grid's row order, and an empty grid gives an empty list. Callers compare the whole
// list, so a missing, extra or reordered name fails.
QStringList FirstStart::listed(CadastroPadrao &w)
{
    QStringList names;
    const QAbstractItemModel *model = w.DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

void FirstStart::registerTheManufacturers()
{
    Step step(user, stepName(QStringLiteral("dois fornecedores (022)")));
    inMaintenance([this](TRepForDet020 &menu) {
        user.inWindow<TRepForDet022>([&] { user.click(menuEntry(menu, QStringLiteral("Geral"), QStringLiteral("Fornecedores"))); },
                                     [this](TRepForDet022 &w) {
                                         // No code is typed for either manufacturer, yet
                                         // importProducts later finds them by kShoesCode and
                                         // kShirtsCode. The order of these two saves therefore has
                                         // to keep agreeing with those constants.
                                         for (const auto &[name, cnpj, place] :
                                              {std::tuple{typed::kShoes, typed::kShoesCnpj, ClickPlace::Middle},
                                               std::tuple{typed::kShirts, typed::kShirtsCnpj, ClickPlace::Right}}) {
                                             startNewRecord(w);
                                             user.typeInto(w.edit(QStringLiteral("Nome")), name);
                                             user.typeInto(w.edit(QStringLiteral("CNPJ")), cnpj, place);
                                             user.click(w.BitBtn2);
                                         }
                                         EXPECT_EQ(listed(w), QStringList({typed::kShoes, typed::kShirts}));
                                         user.click(w.Image1);
                                     });
    });
    EXPECT_TRUE(step.notices().isEmpty()) << step.shown();
}

void FirstStart::registerTheSalesPerson()
{
    Step step(user, stepName(QStringLiteral("o vendedor (012)")));
    inMaintenance([this](TRepForDet020 &menu) {
        user.inWindow<TRepForDet012>([&] { user.click(menuEntry(menu, QStringLiteral("Geral"), QStringLiteral("Vendedores"))); },
                                     [this](TRepForDet012 &w) {
                                         startNewRecord(w);
                                         user.typeInto(w.edit(QStringLiteral("Nome")), typed::kSalesPerson);
                                         user.typeInto(w.edit(QStringLiteral("Cnpj")), typed::kSalesPersonCpf, ClickPlace::Right);
                                         user.typeInto(w.edit(QStringLiteral("Comissao")), typed::kSalesPersonCommission);
                                         user.typeInto(w.Senha, typed::kSalesPersonPassword);
                                         user.click(w.BitBtn2);
                                         // The list must hold this one name, so the method fits a
                                         // database without other sales people and cannot be run
                                         // twice on the same one.
                                         EXPECT_EQ(listed(w), QStringList({typed::kSalesPerson}));
                                         user.click(w.Image1);
                                     });
    });
    EXPECT_TRUE(step.notices().isEmpty()) << step.shown();
}

// Types a sheet column into a row of the import's map (the row of field `number`): a click on
// the cell, F2 to edit it, the number and Enter.
void FirstStart::mapColumn(TRepForDet051 &w, int number, int column)
{
    QTableView *grid = w.DBGrid1();
    // Field numbers count from 1 and rows from 0, so field 7 is edited in row 6. This holds only
    // while the map lists its fields in number order without gaps. Column 1 takes the sheet
    // column.
    const QModelIndex cell = grid->model()->index(number - 1, 1);
    user.clickCell(grid, cell);
    user.press(Qt::Key_F2);
    user.type(QString::number(column));
    user.press(Qt::Key_Return);
    // Reads back through the index taken before the edit, which works only as long as committing
    // the cell does not reset the model.
    EXPECT_EQ(cell.data().toString(), QString::number(column));
}

// The workbook chosen in the open-file dialog, by its path typed as a user types it.
void FirstStart::chooseTheWorkbook(const std::function<void()> &open)
{
    // `open` is the action that brings the dialog up. "fileNameEdit" is the name Qt gives the line
    // edit of its own file dialog, so a native dialog of the platform would not do here.
    user.inWindow<QFileDialog>(open, [this](QFileDialog &dialog) {
        user.typeOver(widget<QLineEdit>(dialog, "fileNameEdit"), setting(kWorkbookVariable));
        user.press(Qt::Key_Return);
    });
}

// One block of the workbook for one manufacturer: code, description, unit, price and IPI mapped.
void FirstStart::importProducts(TRepForDet051 &w, int manufacturer, int firstLine, const QString &count)
{
    // Made anew for each run, so the single notice expected at the end is counted for one
    // manufacturer and not for both.
    Step step(user, stepName(QStringLiteral("importa produtos do fornecedor %1 (051)").arg(manufacturer)));
    // The code of the run before stays in the field: Ctrl+A and the new one over it.
    user.typeOver(w.CodigoRep(), QString::number(manufacturer));
    user.press(Qt::Key_Return);
    // Any code other than kShoesCode is taken to be the shirts', so a third manufacturer would
    // need a case of its own here.
    EXPECT_EQ(w.LR()->text(), manufacturer == typed::kShoesCode ? typed::kShoes : typed::kShirts);
    EXPECT_EQ(w.CodCla()->text(), QStringLiteral("0")) << "the class proposed";
    // Pairs of field number and sheet column: {7, 3} makes mapColumn type 3 into row 6, so the
    // third column of the sheet feeds field 7.
    const std::pair<int, int> map[] = {{1, 1}, {3, 2}, {7, 3}, {8, 4}, {10, 5}};
    for (const auto &[number, column] : map)
        mapColumn(w, number, column);
    user.typeOver(w.Inicio(), QString::number(firstLine));
    // importTheProducts makes both runs in one window, so a workbook opened by the first run
    // serves the second, and the dialog is gone through only while AbrExe is 0.
    if (w.AbrExe == 0) {
        chooseTheWorkbook([this, &w] { user.click(widget<QPushButton>(w, "SpeedButton2")); });
        user.click(widget<QPushButton>(*w.MostraPlanilha(), "SpeedButton1"));
    }
    user.click(w.processButton());
    // Looks for the count line anywhere in the memo, which may hold other text, and prints the
    // whole memo on failure.
    EXPECT_TRUE(w.Memo1()->toPlainText().contains(count)) << w.Memo1()->toPlainText().toStdString();
    EXPECT_EQ(step.notices().size(), 1) << step.shown();
}

void FirstStart::importTheProducts()
{
    inMaintenance([this](TRepForDet020 &menu) {
        user.inWindow<TRepForDet051>([&] { user.click(menuEntry(menu, QStringLiteral("Produto"), QStringLiteral("Importação"))); },
                                     [this](TRepForDet051 &w) {
                                         // Each run says which lines it read: two products each.
                                         importProducts(w, typed::kShoesCode, typed::kShoesFirstLine,
                                                        productRunCountLine(typed::kShoesFirstLine, typed::kShoesFirstLine + 1, 2, 0, 0));
                                         // Goes on in the window the first run used, which is why
                                         // importProducts types over the code and the first line.
                                         // The block ends one line after its first, hence two
                                         // lines read and a count of 2.
                                         importProducts(w, typed::kShirtsCode, typed::kShirtsFirstLine,
                                                        productRunCountLine(typed::kShirtsFirstLine, typed::kShirtsFirstLine + 1, 2, 0, 0));
                                         user.click(w.Image1);
                                     });
    });
}

// Compares the whole name exactly and clicks the first row that has it, so a second client of the
// same name is not reached. When no row matches, the failure is recorded but the caller goes on,
// with the current client left as it was.
void FirstStart::chooseClient(const QString &name)
{
    auto *grid = widget<QTableView>(user.mainWindow(), "DBGridCli");
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 1).data().toString() == name) {
            user.clickCell(grid, model->index(row, 1));
            return;
        }
    }
    ADD_FAILURE() << "not in the main list: " << name.toStdString();
}

} // namespace repquib::testing::road

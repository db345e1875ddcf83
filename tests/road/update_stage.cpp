// The laptop again (A), once the central office published its update: it takes it at its start,
// and a remark is typed into a client it brought back.
#include "main_window/main_window_001.h"
#include "registrations/client_registration_008.h"
#include "tests/road/first_start.h"
#include "tests/road/road_data.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib::testing::road {
namespace {

class LaptopAgain : public FirstStart {
protected:
    LaptopAgain() : FirstStart(QStringLiteral("A")) {}
};

TEST_F(LaptopAgain, TakesTheUpdateOfItsSalesPersonAtItsStart)
{
    // Asked first what the central office's master data replace here: the user goes on.
    Step step(user, stepName(QStringLiteral("recebe a atualização do vendedor")),
              {{QStringLiteral("A ATUALIZAÇÃO SUBSTITUI OS CADASTROS DESTE COMPUTADOR PELOS DA CENTRAL"), Answer::Yes}});
    user.startProgram();
    ASSERT_FALSE(HasFatalFailure());
    TRepFor001 &main = user.mainWindow();
    // The central office's master data taken at the start; its sales people offered for theirs.
    EXPECT_TRUE(step.notices().contains(QStringLiteral("OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX"))) << step.shown();
    auto *panel = widget<QWidget>(main, "TelaCon");
    ASSERT_TRUE(panel->isVisible());
    auto *grid = widget<QTableView>(main, "GridCon");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), typed::kSalesPerson);
    user.clickCell(grid, grid->model()->index(0, 0));
    user.typeInto(widget<QLineEdit>(main, "PassTxt"), typed::kSalesPersonPassword);
    user.click(widget<QPushButton>(main, "SpeedButton16"));
    EXPECT_TRUE(step.notices().constLast().startsWith(QStringLiteral("ATUALIZAÇÃO EFETIVADA!!!"))) << step.shown();
    EXPECT_FALSE(panel->isVisible());
    // Its clients in the main list as the central office has them.
    const QAbstractItemModel *clients = widget<QTableView>(main, "DBGridCli")->model();
    QStringList names;
    for (int row = 0; row < clients->rowCount(); ++row)
        names << clients->index(row, 1).data().toString();
    EXPECT_EQ(names, QStringList({typed::kStore, typed::kPerson}));

    // The person's remark, which the update brought back empty, typed on her second page.
    Step remark(user, stepName(QStringLiteral("observação da cliente depois da atualização")));
    chooseClient(typed::kPerson);
    user.inWindow<TRepForDet008>([this] { user.press(Qt::Key_F2); }, [this](TRepForDet008 &w) {
        user.press(Qt::Key_Return); // the client handed in, loaded
        EXPECT_EQ(field(w, "Nome")->text(), typed::kPerson);
        user.click(w.Pag2);
        auto *memo = widget<QPlainTextEdit>(w, "Observacao");
        EXPECT_EQ(memo->toPlainText(), QString());
        user.typeInto(memo, typed::kPersonRemark);
        user.click(widget<QPushButton>(w, "GraCli2"));
        user.click(w.Image1);
    });
    EXPECT_TRUE(remark.notices().isEmpty()) << remark.shown();
}

} // namespace
} // namespace repquib::testing::road

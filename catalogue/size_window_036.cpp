/*
 * Copies one of the manufacturer's size grids to the current product and removes sizes from it.
 * The upper list shows the grids from QRepTam, the lower one the product's sizes from QTamPro.
 * pointB loads both. Each button takes the product and, where it needs one, the listed row, has
 * the store do the work, then reloads the sizes and redraws both lists. The product is not kept in
 * the window but asked from produtoAtual each time.
 */
#include "catalogue/size_window_036.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/product_associations.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "registrations/registration_template.h"
#include "ui/template/message_window.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace repquib {

TRepForDet036 *RepForDet036 = nullptr;

namespace {

// The number comes first, then as many titles as a transfer copies, so the list shows just what
// the product would receive.
QStringList gradeColumns()
{
    QStringList columns{QStringLiteral("SEQ")};
    for (int i = 1; i <= TamanhosProduto::kTitulosTransferidos; ++i)
        columns << QStringLiteral("T%1").arg(i);
    return columns;
}

} // namespace

TRepForDet036::TRepForDet036(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm,
                 telaCatalogo(QStringLiteral("Associa tamanhos  ao produto - 036"), QStringLiteral("RepForDet036")),
                 parent),
      m_store(std::make_unique<TamanhosProduto>(dm))
{
    RepForDet036 = this;
    Teclado->hide();
    auto *panel = new QVBoxLayout(Tela1);
    Lp = cabecalhoProduto(Tela1);
    panel->addWidget(Lp);
    panel->addWidget(rotuloCampo(
        QStringLiteral("Selcione a grade e clique em  \"Transfere grade para o produto\"   para associar os tamanhos ao produto"),
        Tela1));
    DBGrid1 = gradeCatalogo(Tela1);
    DBGrid1->setMinimumHeight(220);
    // The model reads the shared query, so this list follows whatever QRepTam holds; mostraGrades
    // has to be called after the query changes.
    m_grades = new GradeDaConsulta(DBGrid1, new QueryModel(dm.QRepTam, colunasDe(gradeColumns()), this), dm.QRepTam);
    for (int column = 0; column < m_grades->model()->columnCount(); ++column)
        DBGrid1->setColumnWidth(column, 58);
    panel->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = botaoPlano(QStringLiteral("SpeedButton1"), QStringLiteral("Transfere grade para o produto"), Tela1);
    // The two delete buttons are created here but laid out under the lower list, on which they
    // act.
    SpeedButton12 = botaoPlano(QStringLiteral("SpeedButton12"), QStringLiteral("Elimina o tamanho posicionado"), Tela1);
    SpeedButton2 = botaoPlano(QStringLiteral("SpeedButton2"), QStringLiteral("Elimina todos os tamanhos"), Tela1);
    SpeedButton12->setStyleSheet(QStringLiteral("color: red;"));
    SpeedButton2->setStyleSheet(QStringLiteral("color: red;"));
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    panel->addLayout(buttons);
    panel->addWidget(rotuloCampo(QStringLiteral("Tamanhos associados ao produto"), Tela1));
    DBGrid2 = gradeCatalogo(Tela1);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumHeight(220);
    m_tamanhos = new GradeDaConsulta(DBGrid2,
                                     new QueryModel(dm.QTamPro,
                                                    colunasDe({QStringLiteral("CODIGOFORNECEDOR"),
                                                               QStringLiteral("CODIGOCLASSE"), QStringLiteral("SEQUENCIA"),
                                                               QStringLiteral("SEQUENCIATAM"), QStringLiteral("TAMANHO")}),
                                                    this),
                                     dm.QTamPro);
    DBGrid2->resizeColumnsToContents();
    panel->addWidget(DBGrid2, 1);
    auto *sizeButtons = new QHBoxLayout;
    sizeButtons->addWidget(SpeedButton12);
    sizeButtons->addWidget(SpeedButton2);
    sizeButtons->addStretch();
    panel->addLayout(sizeButtons);
    arredondaSempre(Tela1);
    // Both lists send their keys through eventFilter, so Escape closes the window from either.
    for (QTableView *grid : {DBGrid1, DBGrid2}) {
        installFocusColours(grid, true);
        grid->installEventFilter(this);
    }

    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet036::SpeedButton1Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &TRepForDet036::SpeedButton12Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet036::SpeedButton2Click);
}

TRepForDet036::~TRepForDet036()
{
    // Hidden while the members still exist, so that events raised by hiding find a whole window.
    hide();
    // A window created later has put itself in the global, and that pointer must stay.
    if (RepForDet036 == this)
        RepForDet036 = nullptr;
}

void TRepForDet036::mostraGrades()
{
    m_grades->mostra();
    m_tamanhos->mostra();
}

// Puts QTamPro on the current product's sizes. With no product the query is closed, so that the
// sizes of an earlier one do not stay listed. The screen changes only when mostraGrades is called
// afterwards.
void TRepForDet036::abreTamanhos()
{
    try {
        if (const std::optional<ChaveProduto> key = produtoAtual(dm()))
            m_store->abre(*key, true);
        else
            dm().QTamPro.close();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TRepForDet036::pointB()
{
    try {
        const std::optional<ChaveProduto> key = produtoAtual(dm());
        // The product's linha is the manufacturer whose grids are listed; with no product, 0 is
        // passed.
        m_store->abreGrades(key ? key->linha : 0);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Outside the try, so the sizes are still loaded when the grids could not be.
    abreTamanhos();
    mostraGrades();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Gives the product the sizes of the listed grid. The missing grid is tested first because it has
// a message for the user; a missing product ends the click silently.
void TRepForDet036::SpeedButton1Click()
{
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    const std::optional<int> seq = numeroListado(dm().QRepTam, QStringLiteral("SEQ"));
    if (!seq) {
        MostraMensagem(QStringLiteral("Selecione a grade!"));
        return;
    }
    if (!key)
        return;
    try {
        // False gets the same message as no selection: the grid could not be used, and the user
        // has to pick another.
        if (!m_store->transfere(*key, *seq))
            MostraMensagem(QStringLiteral("Selecione a grade!"));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Runs after a failure too, so the list shows what is stored and not what was attempted.
    abreTamanhos();
    mostraGrades();
}

// Removes one size, found by the product's key and the SEQUENCIATAM of the listed row. Both are
// read before the store is called, and without either nothing is deleted.
void TRepForDet036::SpeedButton12Click()
{
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    const std::optional<int> sequencia = numeroListado(dm().QTamPro, QStringLiteral("SEQUENCIATAM"));
    if (!sequencia || !key)
        return; // no size listed, or no product
    try {
        m_store->elimina(*key, *sequencia);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    abreTamanhos();
    mostraGrades();
}

// Removes the product's sizes whichever row is listed, so only the product is needed. The click
// acts at once, with no question to the user.
void TRepForDet036::SpeedButton2Click()
{
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    if (!key)
        return;
    try {
        m_store->eliminaTodos(*key);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    abreTamanhos();
    mostraGrades();
}

// Escape in either list closes the window, and true marks the key as handled. Other keys go on to
// the base window.
bool TRepForDet036::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == DBGrid1 || watched == DBGrid2)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib

// The product window's list page: the list, the pick for alteration, the product
// lookup, the deletions and the switch between the two pages.
#include "catalogue/product_window_032.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/product_grid_model.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "ui/template/entry_colours.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

namespace repquib {

// Without a current cell the index is invalid and its column is -1, which max raises to the first
// column.
void TRepForDet032::mostraGrade()
{
    m_grade->mostra(std::max(0, DBGrid1->currentIndex().column()));
}

// Reopens the list with the page's filters and puts the cursor on the product held in CodLinPro,
// CodClaPro and SeqPro. When that key is not among the rows, the cursor stays on the last one,
// where abreLista leaves it. The grid is shown even after a database error.
void TRepForDet032::AtualizaGrade()
{
    try {
        m_store.abreLista(representada(), CodCla->text(), Colecao->text());
        m_store.localiza({CodLinPro, CodClaPro, SeqPro});
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraGrade();
}

void TRepForDet032::SpeedButton1Click()
{
    const std::optional<ChaveProduto> key = m_store.chaveAtual();
    if (!key)
        return; // nothing listed: nothing to load
    Cond = 1;
    mostraSit(QStringLiteral("ALTERANDO"), 12);
    AbreTabelas();
    m_store.localiza(*key); // the tables' reopening leaves the products as they were
    CarregaRegistro();
    CodLinPro = key->linha;
    CodClaPro = key->classe;
    SeqPro = key->seq;
    SeqUsu = key->seq;
    MostraPagina1();
    // MostraPagina1 returns early, without setting the focus, when the first page is already
    // showing, so the focus is set here as well.
    COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
}

// Takes the row on which QPro stands when openWindow returns as the product picked. Its key and
// texts go into the page's fields first, and then the record and the list are loaded from them.
void TRepForDet032::SpeedButton2Click()
{
    Key2 = QChar();
    UNIDADE->setFocus(Qt::OtherFocusReason);
    openWindow(33);
    SharedQuery &q = dm().QPro;
    q.clearFilter();
    std::optional<ChaveProduto> key = m_store.chaveAtual();
    QString colecao;
    QString codigo;
    try {
        // A missing key is thrown as an error so that it ends in the same message as a field that
        // cannot be read.
        if (!key)
            throw DbError(QString());
        // Both texts are copied now, because abreDaRepresentada below gives QPro a new statement
        // and replaces this row.
        colecao = q.asString(QStringLiteral("LINHA"));
        codigo = q.asString(QStringLiteral("Cod_da_Fabrica"));
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("Produto não selecionado!"));
        CodCla->setFocus(Qt::OtherFocusReason);
        return;
    }
    CodLinPro = key->linha;
    CodClaPro = key->classe;
    SeqPro = key->seq;
    CodigoRepN->setText(QString::number(CodLinPro));
    CodCla->setText(QString::number(CodClaPro));
    Colecao->setText(colecao);
    COD_DA_FABRICA->setText(codigo);
    AbreTabelas();
    // The list is opened without class or collection filter, so neither can hide the product from
    // localiza.
    try {
        // The product picked, by its own key.
        m_store.abreDaRepresentada(CodLinPro);
        m_store.localiza(*key);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    CarregaRegistro();
    // CodCla and Colecao now hold the pick's class and collection, so the reopened list is
    // narrowed to them.
    AtualizaGrade();
    Cond = 1;
    MostraPagina1();
    COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
}

void TRepForDet032::SpeedButton12Click()
{
    if (askQuestion(QStringLiteral("Elimina Registro Posicionado?"), true) != Answer::Yes)
        return;
    const std::optional<ChaveProduto> key = m_store.chaveAtual();
    if (!key) {
        MostraMensagem(QStringLiteral("Não há registro para excluir."));
        return;
    }
    try {
        m_store.elimina(*key);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        // The failed deletion may have left its own statement in QPro, which is also the list's
        // query, so the list is reopened here too.
        AtualizaGrade();
        return;
    }
    AtualizaGrade();
    DBGrid1->setFocus(Qt::OtherFocusReason);
    MostraMensagem(QStringLiteral("Registro Excluído"));
}

void TRepForDet032::SpeedButton8Click()
{
    if (askQuestion(QStringLiteral("Elimina TODOS?"), true) != Answer::Yes)
        return;
    SpeedButton8->setEnabled(false);
    DBGrid1->hide();
    Label18->show();
    MosPro->show();
    ActivityIndicator1->show();
    // The error text is held back until the page is restored and the list reopened, and only then
    // shown.
    QString failure;
    try {
        m_store.eliminaTodos(representada(), CodCla->text(), Colecao->text(), [this](const QString &codigo) {
            MosPro->setText(codigo);
            // The deletions run in this same call, so repaint draws the code at once instead of
            // waiting for the event loop.
            MosPro->repaint();
        });
    } catch (const DbError &error) {
        failure = error.message();
    }
    // The page comes back whether or not the products went.
    Label18->hide();
    MosPro->hide();
    ActivityIndicator1->hide();
    DBGrid1->show();
    SpeedButton8->setText(QStringLiteral("ELIMINA TODOS"));
    SpeedButton8->setEnabled(true);
    AtualizaGrade();
    if (failure.isEmpty())
        MostraMensagem(QStringLiteral("TODOS ELIMINADOS!!"));
    else
        showErrorDialog(QStringLiteral("Os produtos não foram eliminados.\n") + failure);
}

void TRepForDet032::DBGrid1TitleClick(int column)
{
    m_model->marcaTitulos(column);
}

void TRepForDet032::MostraPagina1()
{
    // The page and both buttons are compared. If one of them disagrees, the method goes on and
    // sets the three again.
    if (Paginas->currentIndex() == 0 && Pag1->isChecked() && !Pag2->isChecked())
        return;
    Paginas->setCurrentIndex(0);
    colourEntry(DBGrid1, Qt::white);
    COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
    Pag2->setChecked(false);
    Pag1->setChecked(true);
}

void TRepForDet032::MostraPagina2()
{
    if (Paginas->currentIndex() == 1 && Pag2->isChecked() && !Pag1->isChecked())
        return;
    Paginas->setCurrentIndex(1);
    Pag1->setChecked(false);
    DBGrid1->setFocus(Qt::OtherFocusReason);
    Pag2->setChecked(true);
}

} // namespace repquib

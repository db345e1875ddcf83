/*
 * Shows the user how the copies of an order are kept and, on its one button, has an order put back
 * from the copy chosen. The constructor lays out a read-only text above the button and sets
 * AbreArq to a real file dialog, which can be replaced from outside. A click takes a path from
 * AbreArq and hands it to OrderRecovery, which does the checking and the database work. The
 * outcome comes back either as an exception, shown in a dialog, or as a normal return, answered
 * with the success message.
 */
#include "orders/order_recovery_window_041.h"

#include "data/db_error.h"
#include "orders/order_recovery.h"
#include "orders/order_xml_copy.h"
#include "platform/error_dialog.h"
#include "ui/template/house_font.h"
#include "ui/template/message_window.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace repquib {

// Points to the window constructed last; null before the first one and after that one is
// destroyed.
TRepForDet041 *RepForDet041 = nullptr;

namespace {

TemplateParameters parametros041()
{
    TemplateParameters p;
    p.title = QStringLiteral("RECUPERA PEDIDOS - 041");
    p.loadsPar = false; // no option string and no row in the open-window registry
    return p;
}

} // namespace

QString TRepForDet041::startFolder()
{
    return OrderXmlCopy::defaultFolder();
}

QStringList TRepForDet041::instructions()
{
    return {
        QStringLiteral("TODO O PEDIDO QUE FOI CALCULADO TEM UMA CÓPIA DELE, QUE FICA"),
        QStringLiteral("NA PASTA C:\\REPQUIB\\COPIAPEDIDOXML\\"),
        QString(),
        QStringLiteral("O PEDIDO POR TER VÁRIAS CÓPIAS CONFORME FORAM FEITAS MODIFI-"),
        QStringLiteral("CAÇÕES QUE ALTEREM SEU VALOR."),
        QString(),
        QStringLiteral("PARA RECUPERAR BASTA PROCURAR  PELO NUMERO DO PEDIDO E VALOR"),
        QStringLiteral("QUE VOCE DESEJA. O PRÓPRIO NOME DO ARQUIVO INDICA O PEDIDO E"),
        QStringLiteral("O VALOR."),
    };
}

TRepForDet041::TRepForDet041(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, parametros041(), parent)
{
    RepForDet041 = this;
    setWindowTitle(QStringLiteral("RECUPERA PEDIDOS"));
    Teclado->hide(); // this window has no on-screen keyboard

    auto *column = new QVBoxLayout(Tela1);
    column->setContentsMargins(40, 20, 40, 20);
    column->setSpacing(16);

    Memo1 = new QPlainTextEdit(Tela1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(instructions().join(QLatin1Char('\n')));
    Memo1->setFont(houseFont(QStringLiteral("Segoe UI"), 17));
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: red; background-color: white; }"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The nine lines at once, where the work area has room for them.
    Memo1->setMinimumHeight(120);
    // One line more than the text has, plus 16 pixels of slack: nine lines at a line spacing of 30
    // give 30 * 10 + 16 = 316.
    Memo1->setMaximumHeight(QFontMetrics(Memo1->font()).lineSpacing() * (instructions().size() + 1) + 16);
    column->addWidget(Memo1, 1);

    SpeedButton1 = new QPushButton(QStringLiteral("CLIQUE PARA RECUPERAR"), Tela1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFont(houseFont(QStringLiteral("Segoe UI"), 20));
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setMinimumHeight(46);
    SpeedButton1->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: rgb(0, 120, 215); border: none; "
                                               "padding: 6px 30px; } QPushButton:hover { background-color: rgb(0, 90, 170); }"));
    column->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
    column->addStretch();
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet041::SpeedButton1Click);

    AbreArq = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QString(), start, QStringLiteral("P*.XML (P*.XML P*.xml)"));
    };
}

TRepForDet041::~TRepForDet041()
{
    // A second window may have taken the pointer over since, so only the window it still points to
    // clears it.
    if (RepForDet041 == this)
        RepForDet041 = nullptr;
}

void TRepForDet041::SpeedButton1Click()
{
    // An unset AbreArq and a cancelled dialog both end in an empty path, and the click then does
    // nothing.
    const QString chosen = AbreArq ? AbreArq(startFolder()) : QString();
    if (chosen.isEmpty())
        return;
    // Both handlers return, so the success message is reached only when recover() came back
    // without throwing.
    try {
        OrderRecovery(dm()).recover(chosen);
    } catch (const OrderRecoveryError &error) {
        showErrorDialog(error.message());
        return;
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    MostraMensagem(OrderRecovery::recoveredMessage());
}

} // namespace repquib

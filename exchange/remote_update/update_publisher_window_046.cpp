/*
 * Lets the user choose a sales person, a period and two options, and publishes the update to the
 * Dropbox folder. buildContent makes the controls, pointB runs the first query and gives the combo
 * the focus, and the event filter refills the combo on entry and handles its Esc and Enter keys.
 * SpeedButton1Click collects the fields into a request, runs an UpdatePublisher on it in the
 * window's own thread and turns the report into messages. Date checks and file work are left to
 * the publisher.
 */
#include "exchange/remote_update/update_publisher_window_046.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "exchange/remote_update/update_records.h"
#include "platform/dropbox_folder.h"
#include "platform/error_dialog.h"
#include "ui/template/entry_colours.h"
#include "ui/template/house_font.h"
#include "ui/template/message_window.h"
#include "ui/template/period_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace repquib {

TRepForDet046 *RepForDet046 = nullptr;

namespace {

TemplateParameters parametros046()
{
    TemplateParameters p;
    p.title = QStringLiteral("Atualiza computador remoto por DROPBOX - 046");
    p.registeredName = QStringLiteral("RepForDet046");
    // Esc moves back through the fields instead: from the combo it goes to DatPedFin, and the
    // period panel's escNoPrimeiroCampo signal is what calls FechaTela.
    p.escCloses = false;
    p.fade.fadeInStep = 10;
    p.keyboardExtraHeight = 150;
    p.minimiseAllIncludesSelf = true;
    p.companion = QStringLiteral("RepForDet020");
    return p;
}

PeriodPanelParameters periodo046()
{
    PeriodPanelParameters p;
    p.fields[0].calendarOffset = QPoint(-10, 0);
    p.fields[1].calendarOffset = QPoint(-80, -80);
    for (PeriodField &field : p.fields)
        field.refocusWhenInvalid = false;
    p.escHidesCalendar = false;
    return p;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

const QString kSelectSalesPeople = QStringLiteral("SELECT  Nome, Codigo FROM VENDEDOR");
const QString kOrderByName = QStringLiteral("ORDER BY NOME");

} // namespace

TRepForDet046::TRepForDet046(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, parametros046(), parent), escritores(salesPersonFileWriters()), copiador(plainDatabaseCopier())
{
    RepForDet046 = this;
    setWindowTitle(QStringLiteral("ATUALIZA COMPUTADOR REMOTO"));
    buildContent();
    m_timer2 = new QTimer(this);
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &TRepForDet046::Timer2Timer);
    m_timer2->start();
    // The timer first fires after a full second, so this direct call fills the date and the clock
    // at once.
    Timer2Timer();
}

TRepForDet046::~TRepForDet046()
{
    // The global pointer is cleared only while it still points here, since a window created later
    // puts itself in it.
    if (RepForDet046 == this)
        RepForDet046 = nullptr;
}

void TRepForDet046::buildContent()
{
    // The layout is filled from top to bottom, so the order of the addWidget calls is the order on
    // the screen.
    auto *column = new QVBoxLayout(Tela1);
    column->setSpacing(10);

    auto *clock = new QHBoxLayout;
    Comprimentando = label(Tela1, "Comprimentando");
    Relogio = label(Tela1, "Relogio");
    for (QLabel *l : {Comprimentando, Relogio})
        l->setFont(houseFont(QStringLiteral("Segoe UI Light"), 14));
    clock->addWidget(Comprimentando);
    clock->addStretch();
    clock->addWidget(Relogio);
    column->addLayout(clock);

    column->addWidget(label(Tela1, "Label4", QStringLiteral("Caminho do Dropbox:")));
    Label1 = label(Tela1, "Label1");
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    Label1->setWordWrap(true);
    column->addWidget(Label1);

    column->addWidget(label(Tela1, "Label2", QStringLiteral("Para qual vendedor será enviado a atualização")));
    Vendedor = new QComboBox(Tela1);
    Vendedor->setObjectName(QStringLiteral("Vendedor"));
    Vendedor->setEditable(true);
    // The combo is editable, and without this policy pressing Enter could add the typed text to
    // its list of sales people.
    Vendedor->setInsertPolicy(QComboBox::NoInsert);
    Vendedor->setMinimumWidth(420);
    // Both the combo and its line edit are watched: eventFilter takes keys from either one, but
    // focus changes from the combo alone.
    Vendedor->installEventFilter(this);
    Vendedor->lineEdit()->installEventFilter(this);
    column->addWidget(Vendedor, 0, Qt::AlignLeft);

    Periodo = new PainelPeriodo(Tela1, periodo046());
    Periodo->setObjectName(QStringLiteral("Periodo"));
    column->addWidget(Periodo);
    connect(Periodo, &PainelPeriodo::tecladoPedido, this, &TelaPadrao::MostraTeclado);
    connect(Periodo, &PainelPeriodo::escNoPrimeiroCampo, this, &TelaPadrao::FechaTela);

    SoPro = new QCheckBox(QStringLiteral("Enviar somente os produtos"), Tela1);
    SoPro->setObjectName(QStringLiteral("SoPro"));
    connect(SoPro, &QCheckBox::toggled, this, &TRepForDet046::SoProClick);
    SoCli = new QCheckBox(QStringLiteral("Quero enviar todos os clientes"), Tela1);
    SoCli->setObjectName(QStringLiteral("SoCli"));
    column->addWidget(SoPro);
    column->addWidget(SoCli);

    SpeedButton1 = new QPushButton(QStringLiteral("Atualizar"), Tela1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFont(houseFont(QStringLiteral("Segoe UI Light"), 20));
    SpeedButton1->setMinimumWidth(160);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet046::SpeedButton1Click);
    column->addWidget(SpeedButton1, 0, Qt::AlignLeft);

    L1 = label(Tela1, "L1");
    L2 = label(Tela1, "L2");
    column->addWidget(L1);
    column->addWidget(L2);
    column->addStretch();

    // Each call places its second widget right after its first, so the pairs form one chain and
    // must be made in this order.
    setTabOrder(Vendedor, Periodo->DatPedIni());
    setTabOrder(Periodo->DatPedIni(), Periodo->DatPedFin());
    setTabOrder(Periodo->DatPedFin(), SoPro);
    setTabOrder(SoPro, SoCli);
    setTabOrder(SoCli, SpeedButton1);
}

void TRepForDet046::pointB()
{
    Label1->setText(pastaDoDropbox());
    try {
        SharedQuery &salesPeople = dm().QVen;
        // The rows are not put in the combo here. The setFocus call at the end does that, because
        // its focus reason makes eventFilter call VendedorEnter, which runs the same query again.
        salesPeople.setSql({kSelectSalesPeople, kOrderByName});
        salesPeople.open();
        salesPeople.first();
    } catch (const DbError &error) {
        // A database error is shown and the window stays usable; the focus is still set below.
        showErrorDialog(error.message());
    }
    Vendedor->setFocus(Qt::OtherFocusReason);
}

void TRepForDet046::keyboardShown(bool shown)
{
    // At gives way while the on-screen keyboard is open, and the work area is lifted by 50;
    // closing the keyboard undoes both.
    At->setVisible(!shown);
    liftWorkArea(shown ? 50 : 0);
}

void TRepForDet046::Timer2Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The locale is fixed so that the day and month names are in Portuguese whatever the regional
    // settings of the computer. The day number has two digits, so the 5th shows as 05.
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    Comprimentando->setText(portuguese.dayName(now.date().dayOfWeek()) + QStringLiteral(", ")
                            + now.toString(QStringLiteral("dd")) + QStringLiteral(" de ")
                            + portuguese.monthName(now.date().month()) + QStringLiteral(" de ")
                            + QString::number(now.date().year()));
    Relogio->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void TRepForDet046::VendedorEnter()
{
    colourEntry(Vendedor, kFocusedEntry);
    // The list is rebuilt on each entry, which also drops an earlier choice. A user who tabs back
    // into the combo has to choose again.
    Vendedor->clear();
    try {
        SharedQuery &salesPeople = dm().QVen;
        salesPeople.setSql({kSelectSalesPeople, kOrderByName});
        salesPeople.open();
        for (bool row = salesPeople.first(); row; row = salesPeople.next())
            Vendedor->addItem(salesPersonEntry(salesPeople.asInteger(QStringLiteral("Codigo")),
                                               salesPeople.asString(QStringLiteral("Nome"))));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Adding the first item to an empty combo selects it. The selection and the text are cleared
    // so that a sales person is published for only when chosen; an empty text asks for the general
    // update for every computer.
    Vendedor->setCurrentIndex(-1);
    Vendedor->clearEditText();
}

void TRepForDet046::SoProClick()
{
    // The red text marks that clients and orders will be left out; an empty style sheet restores
    // the normal look.
    SoPro->setStyleSheet(SoPro->isChecked() ? QStringLiteral("color: red;") : QString());
}

bool TRepForDet046::eventFilter(QObject *watched, QEvent *event)
{
    if (Vendedor && (watched == Vendedor || watched == Vendedor->lineEdit())) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // Entering the combo refills it; coming back from its list or from another window does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Focus events of the inner line edit are passed over, so that one entry does not fill
            // the list twice.
            if (watched != Vendedor)
                break;
            // When the drop-down list closes, the focus comes back with the popup reason. A refill
            // at that point would erase the entry just picked, so only the colour is set.
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                colourEntry(Vendedor, kFocusedEntry);
            else
                VendedorEnter();
            break;
        }
        case QEvent::FocusOut:
            // Opening the drop-down list also takes the focus away, but the user is still in this
            // field, so it keeps the focused colour.
            if (watched == Vendedor && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                colourEntry(Vendedor, kIdleEntry);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                // Returning true ends the event here, so neither the combo nor the base window
                // acts on the same key.
                Periodo->DatPedFin()->setFocus(Qt::BacktabFocusReason);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Periodo->DatPedIni()->setFocus(Qt::TabFocusReason); // the next control
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TelaPadrao::eventFilter(watched, event);
}

void TRepForDet046::showProgress(const QString &stage, const QString &detail)
{
    // An empty stage leaves the previous one standing, so a caller can update the detail alone.
    // The detail is replaced each time, and an empty one clears L2.
    if (!stage.isEmpty())
        L1->setText(stage);
    L2->setText(detail);
}

QString TRepForDet046::pastaDoDropbox() const
{
    // A path set in CaminhoDropBox takes precedence over the folder that is looked up.
    return CaminhoDropBox.isEmpty() ? dropboxUpdateFolder() : CaminhoDropBox;
}

void TRepForDet046::SpeedButton1Click()
{
    FazDat = 1;
    PublicationRequest request;
    request.Vendedor = Vendedor->currentText();
    request.SoPro = SoPro->isChecked();
    request.SoCli = SoCli->isChecked();
    request.DatPedIni = Periodo->DatPedIni()->text();
    request.DatPedFin = Periodo->DatPedFin()->text();

    // The folder is determined again for each click and shown in Label1, so the label names the
    // folder that this publication uses.
    const QString pasta = pastaDoDropbox();
    Label1->setText(pasta);
    UpdatePublisher publisher(dm(), pasta);
    publisher.setSectionWriters(escritores);
    publisher.setCopier(copiador);
    // publish holds the window's thread until it returns. The second function processes the
    // pending events meanwhile, so that the progress labels are repainted and the clock goes on.
    publisher.setProgress({[this](const QString &stage, const QString &detail) { showProgress(stage, detail); },
                           [] { QCoreApplication::processEvents(); }});
    const PublicationReport report = publisher.publish(request);
    // The names are taken over whatever the result. After an invalid date they are those of a
    // fresh UpdateFileName, because publish returns before it names the file.
    NomArq = report.name.file;
    NomPas = report.name.folder;
    switch (report.result) {
    case PublicationResult::InvalidStartDate:
    case PublicationResult::InvalidEndDate:
        // Both date results share one message; the result decides which of the two fields gets the
        // focus.
        MostraMensagem(QStringLiteral("Deve ser colocado uma data válida no período!"));
        (report.result == PublicationResult::InvalidStartDate ? Periodo->DatPedIni() : Periodo->DatPedFin())
            ->setFocus(Qt::OtherFocusReason);
        return;
    case PublicationResult::FolderNotCreated:
        showErrorDialog(QStringLiteral("Não Pude Criar o diretório no DROPBOX "));
        return;
    case PublicationResult::NotPublished:
        MostraMensagem(QStringLiteral("A ATUALIZAÇÃO NÃO FOI ENVIADA - O DROPBOX FICOU COMO ESTAVA\n") + report.error);
        // The progress texts are cleared so that the last stage reached does not stay on view
        // after the failure.
        L1->clear();
        L2->clear();
        return;
    case PublicationResult::Published:
        break;
    }
    // What the file carries; for a sales person, with the clients, orders and items whose texts
    // go changed: the only word of it, which stays until the user closes it.
    const QString written = report.name.general() ? QString() : publishedRecordsText(report.records);
    QStringList notice{QStringLiteral("DADOS ENVIADOS PARA ATUALIZAÇÃO!!!")};
    if (!written.isEmpty())
        notice << written;
    if (report.changedTexts.isEmpty()) {
        MostraMensagem(notice.join(QLatin1Char('\n')));
    } else {
        notice << changedTextsMessage(report.changedTexts);
        // The qualified name calls the namespace's function, which takes the length of stay; the
        // unqualified calls in this method do not pass one.
        repquib::MostraMensagem(notice.join(QLatin1Char('\n')), NoticeStay::UntilClosed);
    }
    // Warnings do not undo the publication, so they are shown after the success notice and the
    // closing line is still written.
    if (!report.warnings.isEmpty())
        showErrorDialog(report.warnings.join(QLatin1Char('\n')));
    L1->setText(written.isEmpty() ? QStringLiteral("FIM DE PROCESSO") : QStringLiteral("FIM DE PROCESSO - ") + written);
    // The finishing time is the text of the clock label, so it is as recent as the last run of
    // Timer2Timer.
    L2->setText(Relogio->text());
}

} // namespace repquib

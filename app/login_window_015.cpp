#include "app/login_window_015.h"

#include "data/computer_flags.h"
#include "app/login_check.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/screen_scaling.h"
#include "ui/template/window_fader.h"

#include "ui_login_window_015.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QValidator>

namespace repquib {

TRepForDet015 *RepForDet015 = nullptr;

namespace {

// Every letter typed is kept in capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

void colourEdit(QWidget *edit, const QColor &colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

} // namespace

TRepForDet015::TRepForDet015(TDMTab &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_ui(std::make_unique<Ui::TRepForDet015>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    RepForDet015 = this;
    m_fader = new WindowFader(this);
    FormCreate();
}

TRepForDet015::~TRepForDet015()
{
    if (RepForDet015 == this)
        RepForDet015 = nullptr;
}

void TRepForDet015::FormCreate()
{
    m_ui->TitleLabel->setFont(houseFont(QStringLiteral("Segoe UI Light"), 47));
    m_ui->Titulo->setFont(houseFont(QStringLiteral("Segoe UI Light"), 31));
    m_ui->DBGrid2->setFont(houseFont(QStringLiteral("Segoe UI Light"), 17));
    m_ui->PassTxt->setFont(houseFont(QStringLiteral("Segoe UI Light"), 20));
    m_ui->PassTxt->setValidator(new UpperCaseValidator(m_ui->PassTxt));
    m_ui->PassTxt->installEventFilter(this);

    m_users = new QueryModel(m_dm.TUsuSen,
                             {{QStringLiteral("NOME"), QStringLiteral("NOME"), {}, QColor(Qt::darkBlue), {}},
                              {QStringLiteral("PASTA"), QStringLiteral("PASTA"), {}, QColor(Qt::darkBlue), {}}},
                             this);
    m_ui->DBGrid2->setModel(m_users);
    if (m_dm.TUsuSen.hasCurrentRow())
        m_ui->DBGrid2->selectRow(m_dm.TUsuSen.recNo());
    m_ui->DBGrid2->horizontalHeader()->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_ui->DBGrid2->installEventFilter(this);

    connect(m_ui->PassTxt, &QLineEdit::textChanged, this, &TRepForDet015::PassTxtChange);
    connect(m_ui->SpeedButtonCancela, &QPushButton::clicked, this, &TRepForDet015::SpeedButtonCancelaClick);
    connect(m_ui->DBGrid2, &QTableView::clicked, this, [this] {
        syncCurrentUser();
        m_ui->PassTxt->setFocus();
    });
    connect(m_ui->DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { syncCurrentUser(); });

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize reference = templateReferenceScreen(screen->size().width());
        scaleWidgetTree(this, screen->size().width(), reference.width());
    }
    ArredondaPainel(m_ui->Tela1);
}

void TRepForDet015::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_fader->FormShow();
}

bool TRepForDet015::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TRepForDet015::FormActivate()
{
    m_ui->DBGrid2->setColumnWidth(0, 390);
    m_ui->DBGrid2->setColumnWidth(1, 320);
    m_ui->PassTxt->setFocus();
    Par = LeParametro(m_dm);
}

void TRepForDet015::syncCurrentUser()
{
    const QModelIndex current = m_ui->DBGrid2->currentIndex();
    if (current.isValid())
        m_dm.TUsuSen.moveTo(current.row());
}

void TRepForDet015::PassTxtChange(const QString &text)
{
    if (!checkLoginPassword(m_dm, text))
        return;
    ConUsu = 0;
    m_ui->Tela1->hide();
    FechaTela();
}

void TRepForDet015::SpeedButtonCancelaClick()
{
    ConUsu = 1;
    FechaTela();
}

void TRepForDet015::FechaTela()
{
    m_fader->FechaTela();
}

bool TRepForDet015::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->PassTxt) {
        if (event->type() == QEvent::FocusIn)
            colourEdit(m_ui->PassTxt, QColor(255, 255, 140));
        else if (event->type() == QEvent::FocusOut)
            colourEdit(m_ui->PassTxt, QColor(192, 192, 192));
    } else if (watched == m_ui->DBGrid2 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            syncCurrentUser();
            m_ui->PassTxt->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRepForDet015::keyPressEvent(QKeyEvent *event)
{
    // No key closes this window: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace repquib

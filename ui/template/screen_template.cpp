/*
 * Provides the common frame and life cycle of the program's windows, either full screen with title
 * bar, scrolling work area and footer, or as a fixed-size dialog. The constructor builds the
 * widgets, the first show scales them, and the first activation loads parameters, runs the
 * window's own steps and enters it in the open-window registry. Closing by any route first asks
 * recusaFechar and then runs FormClose, whose work happens once. In the full-screen layout the
 * title bar also carries the touch keyboard, with TecOri telling whether it is shown.
 */
#include "ui/template/screen_template.h"

#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "ui/template/back_arrow.h"
#include "ui/template/house_font.h"
#include "ui/template/masked_entry.h"
#include "ui/template/message_window.h"
#include "ui/template/open_window_registry.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/screen_scaling.h"
#include "ui/template/touch_keyboard.h"
#include "ui/template/window_references.h"
#include "ui/template/work_area.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace repquib {

namespace {

const char *const kBarStyle = "background-color: rgb(0, 38, 55);";

QLabel *clickableImage(QWidget *parent, const QString &name, int side)
{
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    image->setPixmap(backArrowPixmap(side));
    image->setCursor(Qt::PointingHandCursor);
    return image;
}

} // namespace

TelaPadrao::TelaPadrao(TDMTab &dm, TemplateParameters parameters, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_parameters(std::move(parameters))
{
    installMaskedEntries();
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(m_parameters.title);
    m_fader = new WindowFader(this, m_parameters.fade);
    if (m_parameters.layout == TemplateParameters::Layout::FullScreen)
        buildFullScreenFrame();
    else
        buildDialogFrame();
    // ATClick finds windows to minimise through these names.
    if (!m_parameters.registeredName.isEmpty())
        setWindowReference(m_parameters.registeredName, this);
}

TelaPadrao::~TelaPadrao()
{
    // A window freed without being closed (hidden, or freed with its owner) leaves no
    // row in the open-window registry either.
    FormClose();
}

void TelaPadrao::buildFullScreenFrame()
{
    // The three parts are stacked in one column that MostraTeclado and EscondeTeclado later
    // reorder, so the bar's position depends on its index in this layout.
    m_frame = new QVBoxLayout(this);
    m_frame->setContentsMargins(0, 0, 0, 0);
    m_frame->setSpacing(0);

    TelaTop = new QFrame(this);
    TelaTop->setObjectName(QStringLiteral("TelaTop"));
    // The #TelaTop selector keeps the colour on the bar itself; a bare declaration would also
    // reach its child widgets.
    TelaTop->setStyleSheet(QString::fromLatin1("#TelaTop { %1 }").arg(QLatin1String(kBarStyle)));
    TelaTop->setFixedHeight(m_parameters.titleBarHeight);
    auto *top = new QHBoxLayout(TelaTop);
    Image1 = clickableImage(TelaTop, QStringLiteral("Image1"), 54);
    TitleLabel = new QLabel(m_parameters.title, TelaTop);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setStyleSheet(QStringLiteral("color: white;"));
    TitleLabel->setFont(houseFont(QStringLiteral("Segoe UI Light"), 33));
    TouchKeyboard1 = new TouchKeyboard(TelaTop);
    TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));
    TouchKeyboard1->hide();
    top->addWidget(Image1);
    top->addWidget(TitleLabel, 1);
    top->addWidget(TouchKeyboard1, 1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setStyleSheet(QStringLiteral("#ScrollBox1, #ScrollBox1Contents { background-color: rgb(0, 45, 66); }"));
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("ScrollBox1Contents"));
    auto *work = new WorkAreaLayout(contents);
    Tela1 = new QFrame(contents);
    Tela1->setObjectName(QStringLiteral("Tela1"));
    Tela1->setStyleSheet(QStringLiteral("#Tela1 { background-color: white; border: 5px solid white; }"));
    work->addWidget(Tela1);
    work->addStretch();
    ScrollBox1->setWidget(contents);

    TelaRodaPe = new QFrame(this);
    TelaRodaPe->setObjectName(QStringLiteral("TelaRodaPe"));
    TelaRodaPe->setStyleSheet(QString::fromLatin1("#TelaRodaPe { %1 } QPushButton { color: white; }")
                                  .arg(QLatin1String(kBarStyle)));
    TelaRodaPe->setFixedHeight(m_parameters.footerHeight);
    auto *footer = new QHBoxLayout(TelaRodaPe);
    At = new QLabel(QStringLiteral("▁"), TelaRodaPe);
    At->setObjectName(QStringLiteral("At"));
    At->setStyleSheet(QStringLiteral("color: white; font-size: 28px;"));
    At->setToolTip(QStringLiteral("Minimizar"));
    At->setCursor(Qt::PointingHandCursor);
    Teclado = new QPushButton(QStringLiteral("⌨ Teclado"), TelaRodaPe);
    Teclado->setObjectName(QStringLiteral("Teclado"));
    Teclado->setFlat(true);
    Teclado->setFixedSize(153, 38);
    footer->addWidget(At);
    footer->addWidget(Teclado);
    footer->addStretch();

    m_frame->addWidget(TelaTop);
    m_frame->addWidget(ScrollBox1, 1);
    m_frame->addWidget(TelaRodaPe);

    // Labels and frames have no clicked signal, so their mouse presses are caught in eventFilter.
    // The scroll area is watched through its viewport, which is the widget that receives the
    // mouse.
    Image1->installEventFilter(this);
    At->installEventFilter(this);
    Tela1->installEventFilter(this);
    ScrollBox1->viewport()->installEventFilter(this);
    connect(Teclado, &QPushButton::clicked, this, &TelaPadrao::MostraTeclado);
}

void TelaPadrao::buildDialogFrame()
{
    // The size must be fixed first, since the bevel and Tela1 are placed from it. A 600 x 400
    // dialog gives Tela1 584 x 332 at (8, 60), leaving 8 pixels free at the right and bottom.
    setFixedSize(m_parameters.dialogSize);
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setGeometry(rect());
    Image1 = clickableImage(this, QStringLiteral("Image1"), 40);
    Image1->move(8, 4);
    TitleLabel = new QLabel(m_parameters.title, this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setStyleSheet(QStringLiteral("color: navy;"));
    TitleLabel->setFont(houseFont(QStringLiteral("Segoe UI Light"), 40));
    TitleLabel->move(60, 4);
    Tela1 = new QFrame(this);
    Tela1->setObjectName(QStringLiteral("Tela1"));
    Tela1->setGeometry(8, 60, width() - 16, height() - 68);
    Image1->installEventFilter(this);
}

void TelaPadrao::FormCreate()
{
    // showEvent calls this at every show, but scaling starts from the current sizes, so a second
    // pass would enlarge or shrink the window again.
    if (m_created)
        return;
    m_created = true;
    if (m_parameters.layout != TemplateParameters::Layout::FullScreen)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1200, 600);
    const QSize reference = m_parameters.referenceScreen ? m_parameters.referenceScreen(screenSize)
                                                         : templateReferenceScreen(screenSize.width());
    ScreenWidth = reference.width();
    ScreenHeight = reference.height();
    if (needsScaling(screenSize.width(), reference)) {
        // The window is resized separately because scaleWidgetTree leaves the geometry of a
        // top-level window alone.
        resize(scaledWindowSize(size(), screenSize, reference));
        scaleWidgetTree(this, screenSize.width(), reference.width());
    }
    // Read after scaling, so it holds the bar's real height on this screen, from which the
    // keyboard bar is sized and to which the bar normally returns.
    TelaTopHeightSalva = TelaTop->height();
    // Rounded again at each size the window's layout gives the work panel, the maximised one and
    // any later: a shape taken before would cut off what the panel shows beyond it.
    keepRounded(Tela1);
    if (screen)
        setGeometry(screen->availableGeometry()); // maximised, also without a window manager
}

void TelaPadrao::showEvent(QShowEvent *event)
{
    // Scaling has to be finished before the base class shows the window, so that it appears with
    // its final layout.
    FormCreate();
    if (m_parameters.layout == TemplateParameters::Layout::FullScreen)
        setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::showEvent(event);
    m_fader->FormShow();
}

bool TelaPadrao::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TelaPadrao::FormActivate()
{
    if (JaFez == 1)
        return;
    // Set before the work starts, so that an activation arriving meanwhile, such as after a
    // message box closes, does not run the steps again.
    JaFez = 1;
    try {
        const bool fullScreen = m_parameters.layout == TemplateParameters::Layout::FullScreen;
        // Par is read before pointA so that the window's own steps can already use it. A DbError
        // in any step skips the ones after it, pointB included, and the window stays open.
        if (fullScreen && m_parameters.loadsPar)
            Par = LeParametro(m_dm);
        pointA();
        if (!m_parameters.registeredName.isEmpty())
            CodAbe = RegistraPrograma(m_dm, m_parameters.registeredName);
        if (!fullScreen)
            ArredondaPainel(this);
        if (fullScreen)
            hideWorkAreaScrollBar();
        pointB();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TelaPadrao::FechaTela()
{
    if (recusaFechar())
        return;
    m_fader->FechaTela();
}

void TelaPadrao::FormClose()
{
    // closeEvent, done and the destructor all come here, and one closing can pass through more
    // than one of them.
    if (m_closed)
        return;
    m_closed = true;
    // Zero means that no registry row was recorded for this window, so there is nothing to remove.
    // A failed removal is swallowed so that closeSteps still runs.
    if (CodAbe != 0) {
        try {
            RemovePrograma(m_dm, CodAbe);
        } catch (const DbError &) {
            // The next start-up empties the registry.
        }
    }
    closeSteps();
}

void TelaPadrao::closeEvent(QCloseEvent *event)
{
    if (recusaFechar()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent rejects a visible dialog, which leads on to done(); m_closed makes the
    // second FormClose do nothing.
    FormClose();
    QDialog::closeEvent(event);
}

void TelaPadrao::done(int result)
{
    // accept() and reject() end here, so returning early keeps the dialog open whichever of them
    // was called.
    if (recusaFechar())
        return;
    FormClose();
    QDialog::done(result);
}

void TelaPadrao::keyPressEvent(QKeyEvent *event)
{
    // Esc is handled and accepted even when escCloses is false; passed on, QDialog would reject
    // the dialog by itself.
    if (event->key() == Qt::Key_Escape) {
        if (m_parameters.escCloses)
            FechaTela();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TelaPadrao::liftWorkArea(int pixels)
{
    // The dialog layout has no scroll area, so there is no layout to lift and the call does
    // nothing.
    if (auto *work = dynamic_cast<WorkAreaLayout *>(ScrollBox1 ? ScrollBox1->widget()->layout() : nullptr))
        work->setLift(pixels);
}

bool TelaPadrao::keyboardOff() const
{
    return ComputerFlags(Par).keyboardOff();
}

void TelaPadrao::MostraTeclado()
{
    // Does nothing without a keyboard widget, when Par switches the keyboard off, or when it is
    // already shown. The last test also protects the saved title font, which a second
    // showTitleBesideKeyboard(true) would overwrite with the small one.
    if (!TouchKeyboard1 || keyboardOff() || TecOri == 1)
        return;
    Teclado->hide();
    // Removing the bar and adding it again moves it from the top of the column to the end, so the
    // keyboard appears at the bottom of the window.
    m_frame->removeWidget(TelaTop);
    m_frame->addWidget(TelaTop);
    const QMargins room = TelaTop->layout()->contentsMargins();
    TelaTop->setFixedHeight(keyboardBarHeight(TelaTopHeightSalva + m_parameters.keyboardExtraHeight,
                                              room.top() + room.bottom(), height()));
    TelaTop->show();
    // The back image and the title stay in the bar: its first click hides the keyboard, the
    // next closes, and the window still says which it is.
    showTitleBesideKeyboard(true);
    TouchKeyboard1->show();
    TecOri = 1;
    TelaRodaPe->hide();
    hideWorkAreaScrollBar();
    // Called last, when the bar has been moved and TecOri already says that the keyboard is shown.
    keyboardShown(true);
}

void TelaPadrao::EscondeTeclado()
{
    // Presses in the work area call this freely, so it must do nothing while the keyboard is
    // hidden.
    if (!TouchKeyboard1 || TecOri != 1)
        return;
    TouchKeyboard1->hide();
    Teclado->show();
    TecOri = 0;
    showTitleBesideKeyboard(false);
    Image1->show();
    m_frame->removeWidget(TelaTop);
    // Index 0 puts the bar back above the work area, undoing the move made by MostraTeclado.
    m_frame->insertWidget(0, TelaTop);
    // titleBarHeight is the unscaled design value, while TelaTopHeightSalva is the height after
    // scaling; the two differ on a screen that needed scaling.
    TelaTop->setFixedHeight(m_parameters.keyboardRestoresDesignHeight ? m_parameters.titleBarHeight
                                                                      : TelaTopHeightSalva);
    At->show();
    Teclado->show();
    TelaRodaPe->show();
    hideWorkAreaScrollBar();
    keyboardShown(false);
}

void TelaPadrao::showTitleBesideKeyboard(bool beside)
{
    if (beside) {
        // Kept for the way back, so calls with true and false must alternate.
        m_titleFont = TitleLabel->font();
        QFont small = m_titleFont;
        // A font set in points reports a pixel size of -1 and is reduced through its point size
        // instead. Two fifths turns 50 pixels into 20, and the lower bound of 1 keeps the pixel
        // size valid.
        if (small.pixelSize() > 0)
            small.setPixelSize(std::max(1, small.pixelSize() * 2 / 5));
        else
            small.setPointSizeF(small.pointSizeF() * 2 / 5);
        TitleLabel->setFont(small);
        TitleLabel->setWordWrap(true);
        // The title may take at most a fifth of the window, 200 of 1000 pixels, and wraps within
        // it; the rest of the bar is left for the back image and the keyboard.
        TitleLabel->setMaximumWidth(width() / 5);
    } else {
        TitleLabel->setFont(m_titleFont);
        TitleLabel->setWordWrap(false);
        TitleLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    TitleLabel->show();
}

void TelaPadrao::BackToMainForm()
{
    if (TecOri == 1)
        EscondeTeclado();
    else
        FechaTela();
}

void TelaPadrao::ATClick()
{
    if (QWidget *main = windowReference(QStringLiteral("RepFor001")))
        main->showMinimized();
    if (m_parameters.minimiseAllIncludesSelf)
        showMinimized();
    if (!m_parameters.companion.isEmpty()) {
        if (QWidget *companion = windowReference(m_parameters.companion))
            companion->showMinimized();
    }
    try {
        SharedQuery &q = m_dm.QProAbe;
        q.setSql(QStringLiteral("select * from ProgramasAbertos ORDER BY CODIGO"));
        q.open();
        for (bool row = q.first(); row; row = q.next()) {
            // The window's own row is skipped here by its code; whether it is minimised too was
            // settled above by minimiseAllIncludesSelf.
            if (q.asInteger(QStringLiteral("Codigo")) == CodAbe)
                continue;
            const QString name = q.asString(QStringLiteral("NomePrograma")).trimmed();
            if (!m_parameters.minimiseList.contains(name))
                continue;
            // A row may have no window behind its name, which gives null. The test against this
            // covers another row that carries the same name as this window.
            if (QWidget *window = windowReference(name); window && window != this)
                window->showMinimized();
        }
        q.first();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TelaPadrao::MostraMensagem(const QString &text)
{
    // The qualified name reaches the free function; unqualified, the call would find this method
    // and recurse without end.
    repquib::MostraMensagem(text);
}

void TelaPadrao::hideWorkAreaScrollBar()
{
    if (ScrollBox1)
        ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool TelaPadrao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Image1) {
            if (m_parameters.layout == TemplateParameters::Layout::FullScreen)
                BackToMainForm();
            else
                FechaTela();
            // Returning true ends the handling of the click here, because the window may be
            // closing.
            return true;
        }
        if (watched == At) {
            ATClick();
            return true;
        }
        // The press is not consumed, so the work area still receives it after the keyboard is
        // hidden.
        if (watched == Tela1 || (ScrollBox1 && watched == ScrollBox1->viewport()))
            EscondeTeclado();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Tela1) {
        // A double click arrives after an ordinary press, so a keyboard that was open has just
        // been hidden and is shown again here.
        MostraTeclado();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace repquib

#pragma once

#include "ui/template/window_fader.h"

#include <QDialog>
#include <QFont>
#include <QSize>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace repquib {

class TDMTab;

// The values in which the windows of the screen template differ.
struct TemplateParameters {
    enum class Layout {
        FullScreen, // maximised: title bar, work area, footer; scaled to the screen
        Dialog,     // small, centred, rounded, closed by the image at its top left
    };
    Layout layout = Layout::FullScreen;
    QString title;                 // ends in " - " and the window's number
    QString registeredName;        // "RepForDet053"; empty: the window stays out of the registry
    bool escCloses = true;         // whether Esc starts the fade-out
    FadeParameters fade;
    QSize dialogSize{718, 250};    // Dialog layout only
    int titleBarHeight = 74;
    int footerHeight = 81;
    int keyboardExtraHeight = 0;   // added to the title bar's height while the keyboard shows (a
                                   // bar never lower than readable keys need, nor over half the window)
    bool keyboardRestoresDesignHeight = true; // else the scaled height comes back
    bool loadsPar = true;          // the first activation loads the option string
    QString companion;             // registered name minimised first by the minimise-all button
    bool minimiseAllIncludesSelf = false; // the minimise-all button also minimises this window
    QStringList minimiseList;      // registered names the minimise-all button minimises
    QSize (*referenceScreen)(QSize screen) = nullptr; // the window's own design sizes; null: the template's
};

// The shell every window repeats: scaling, fade-in and fade-out, the open-window
// registry, the on-screen keyboard, the minimise-all button and the back image.
// A window puts its content into Tela1 and adds its own steps at the first
// activation (pointA, pointB) and at its close (closeSteps).
class TelaPadrao : public QDialog {
    Q_OBJECT
public:
    TelaPadrao(TDMTab &dm, TemplateParameters parameters, QWidget *parent = nullptr);
    ~TelaPadrao() override;

    // Fields every window carries.
    int JaFez = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int TelaTopHeightSalva = 0;
    int CodAbe = 0;
    int TecOri = 0;
    int FimLerDbGrid = 0;
    QString Par;
    int ConFecha() const { return m_fader->conFecha(); }

    // The frame.
    QFrame *TelaTop = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *TitleLabel = nullptr;
    QWidget *TouchKeyboard1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QFrame *Tela1 = nullptr;
    QFrame *TelaRodaPe = nullptr;
    QLabel *At = nullptr;
    QPushButton *Teclado = nullptr;

    const TemplateParameters &parameters() const { return m_parameters; }
    TDMTab &dm() const { return m_dm; }
    WindowFader &fader() const { return *m_fader; }

    // Scales the window to the screen; runs once, at the latest when it is first shown.
    void FormCreate();
    // The steps of an activation; the work is done once.
    void FormActivate();
    void FechaTela();
    void MostraTeclado();
    void EscondeTeclado();
    void BackToMainForm();
    void ATClick();
    void MostraMensagem(const QString &text);
    bool keyboardOff() const;
    // Raises the panels of the work area by this many pixels (0 puts them back).
    void liftWorkArea(int pixels);

protected:
    virtual void pointA() {}
    virtual void pointB() {}
    virtual void closeSteps() {}
    virtual void keyboardShown(bool /*shown*/) {}
    // While true the window stays open: Esc, the back image and close requests are refused.
    virtual bool recusaFechar() const { return false; }

    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFullScreenFrame();
    void buildDialogFrame();
    void FormClose();
    void hideWorkAreaScrollBar();
    // While the keyboard shows, the title stands small in a narrow column of the bar.
    void showTitleBesideKeyboard(bool beside);

    TDMTab &m_dm;
    TemplateParameters m_parameters;
    WindowFader *m_fader = nullptr;
    QVBoxLayout *m_frame = nullptr;
    QFont m_titleFont;
    bool m_created = false;
    bool m_closed = false;
};

} // namespace repquib

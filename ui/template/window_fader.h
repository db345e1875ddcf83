#pragma once

#include <QObject>

class QTimer;
class QWidget;

namespace repquib {

// The values in which the windows' fades differ. The defaults are the screen
// template's: fade in by 15 until past 245 (then 255), fade out by 20 and close
// once the running opacity is below 60.
struct FadeParameters {
    int fadeInStep = 15;
    int fadeInLimit = 245;         // the fade-in ends once the opacity is above this
    int fadeInEndOpacity = 255;    // the opacity kept when the fade-in ends
    bool fadeInProcessesEvents = true;
    bool fadeInStopsFadeOut = false;
    int fadeOutStep = 20;
    int closeBelow = 60;           // the window closes once ConFecha is below this
};

// The main window: a fade-out step of 15, and its fade-in neither processes pending
// events nor lets a fade-out run beside it.
FadeParameters mainWindowFade();

// The message window: shown at 230 without fading in, it loses 10 per tick and closes
// at 10 or less (22 ticks from 230).
FadeParameters messageWindowFade();

// Fades one window in when it is shown and out when it closes, with the two 1 ms
// timers TemAbre and TempFecha. The opacity is kept here as 0..255 and handed to the
// window where the platform can show it.
class WindowFader : public QObject {
    Q_OBJECT
public:
    explicit WindowFader(QWidget *window, const FadeParameters &parameters = {});

    // Opacity 0 and the fade-in starts.
    void FormShow();
    // The window takes no more input and the fade-out starts.
    void FechaTela();

    // One step of each timer.
    void TemAbreTimer();
    void TempFechaTimer();

    // Sets the opacity outright (a window shown translucent without fading in).
    void setOpacity(int opacity);

    int opacity() const { return m_opacity; }
    int conFecha() const { return m_conFecha; }
    bool fadeInRunning() const;
    bool fadeOutRunning() const;
    bool windowClosed() const { return m_closed; }
    const FadeParameters &parameters() const { return m_parameters; }

Q_SIGNALS:
    // Whenever the opacity is handed to the window: at the show, at the start of the
    // closing, at every tick of either fade and at setOpacity.
    void opacityChanged(int opacity);
    void fadeInFinished();

private:
    void applyOpacity(bool blending);
    void closeWindow();

    QWidget *m_window;
    FadeParameters m_parameters;
    QTimer *m_temAbre;
    QTimer *m_tempFecha;
    int m_opacity = 0;
    int m_conFecha = 0;
    bool m_closed = false;
};

} // namespace repquib

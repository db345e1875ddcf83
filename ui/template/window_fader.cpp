/*
 * Fades a window in and out by stepping one kept opacity, where 255 is opaque, from two 1 ms
 * timers. FormShow starts the fade-in, which ends with the window drawn opaque and fadeInFinished
 * emitted. FechaTela starts the fade-out, which closes the window once a separate countdown falls
 * under closeBelow. After that m_closed turns further FechaTela calls and fade-out ticks into
 * no-ops.
 */
#include "ui/template/window_fader.h"

#include "ui/template/window_effects.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace repquib {

FadeParameters mainWindowFade()
{
    FadeParameters p;
    p.fadeInProcessesEvents = false;
    p.fadeInStopsFadeOut = true;
    p.fadeOutStep = 15;
    return p;
}

FadeParameters messageWindowFade()
{
    FadeParameters p;
    p.fadeOutStep = 10;
    p.closeBelow = 11;
    return p;
}

WindowFader::WindowFader(QWidget *window, const FadeParameters &parameters)
    : QObject(window),
      m_window(window),
      m_parameters(parameters),
      m_temAbre(new QTimer(this)),
      m_tempFecha(new QTimer(this))
{
    m_temAbre->setObjectName(QStringLiteral("TemAbre"));
    m_tempFecha->setObjectName(QStringLiteral("TempFecha"));
    m_temAbre->setInterval(1);
    m_tempFecha->setInterval(1);
    connect(m_temAbre, &QTimer::timeout, this, &WindowFader::TemAbreTimer);
    connect(m_tempFecha, &QTimer::timeout, this, &WindowFader::TempFechaTimer);
}

void WindowFader::FormShow()
{
    m_opacity = 0;
    applyOpacity(true);
    m_temAbre->start();
}

void WindowFader::FechaTela()
{
    if (m_closed)
        return;
    // Cuts off input, so the user cannot act on a window that is on its way out.
    m_window->setEnabled(false);
    applyOpacity(true);
    m_tempFecha->start();
}

void WindowFader::TemAbreTimer()
{
    if (m_parameters.fadeInStopsFadeOut)
        m_tempFecha->stop();
    m_opacity += m_parameters.fadeInStep;
    if (m_parameters.fadeInProcessesEvents) {
        // Painting, input and the fade-out run between the steps; a fade-out may
        // end the fade-in (or the window) meanwhile.
        const QPointer<WindowFader> self(this);
        QCoreApplication::processEvents();
        if (!self || !m_temAbre->isActive())
            return;
    }
    if (m_opacity > m_parameters.fadeInLimit) {
        // The kept value can differ from the opaque window drawn here; a later fade-out starts
        // from it.
        m_opacity = m_parameters.fadeInEndOpacity;
        m_temAbre->stop();
        applyOpacity(false);
        Q_EMIT fadeInFinished();
        return;
    }
    applyOpacity(true);
}

void WindowFader::TempFechaTimer()
{
    if (m_closed)
        return;
    if (m_temAbre->isActive())
        m_temAbre->stop();
    // A zero count is loaded from the current opacity. With messageWindowFade, a start at 255
    // loses 10 a tick and reaches 5 on the 25th, the first value under 11, so the window closes
    // then.
    if (m_conFecha == 0)
        m_conFecha = m_opacity;
    m_opacity = std::max(0, m_opacity - m_parameters.fadeOutStep);
    m_conFecha -= m_parameters.fadeOutStep;
    applyOpacity(true);
    if (m_conFecha < m_parameters.closeBelow) {
        m_tempFecha->stop();
        closeWindow();
    }
}

void WindowFader::setOpacity(int opacity)
{
    m_opacity = std::clamp(opacity, 0, 255);
    applyOpacity(true);
}

bool WindowFader::fadeInRunning() const
{
    return m_temAbre->isActive();
}

bool WindowFader::fadeOutRunning() const
{
    return m_tempFecha->isActive();
}

void WindowFader::applyOpacity(bool blending)
{
    // With blending off the window is drawn opaque whatever the kept value.
    if (platformShowsWindowEffects())
        m_window->setWindowOpacity(blending ? m_opacity / 255.0 : 1.0);
    Q_EMIT opacityChanged(m_opacity);
}

void WindowFader::closeWindow()
{
    // Set before close(), because the window's own close handling may call FechaTela again.
    m_closed = true;
    m_temAbre->stop();
    m_window->close();
}

} // namespace repquib

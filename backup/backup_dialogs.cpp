/*
 * Answers the requests of a backup or restore with real dialogs, mostly by passing each call on to
 * a platform or template function. The progress band is the one thing that changes between calls:
 * startProgress() creates it, stopProgress() destroys it, and repeating either does no harm.
 */
#include "backup/backup_dialogs.h"

#include "backup/animation_thread.h"
#include "platform/error_dialog.h"
#include "platform/folder_dialog.h"
#include "platform/plain_message.h"
#include "platform/question_dialog.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/message_window.h"

#include <QEventLoop>
#include <QTimer>

namespace repquib {

namespace {

constexpr int kBandInterval = 10;

} // namespace

BackupDialogs::BackupDialogs(QWidget *parent, AnimationSurface *progressSurface)
    : m_parent(parent), m_surface(progressSurface)
{
}

BackupDialogs::~BackupDialogs() = default;

QString BackupDialogs::chooseFolder(const QString &caption)
{
    return repquib::chooseFolder(m_parent, caption);
}

bool BackupDialogs::ask(const QString &question)
{
    return askQuestion(question) == Answer::Yes;
}

void BackupDialogs::inform(const QString &text)
{
    showPlainMessage(text);
}

void BackupDialogs::MostraMensagem(const QString &text)
{
    // The namespace is spelled out because the bare name would find this method and call it
    // without end.
    repquib::MostraMensagem(text);
}

void BackupDialogs::showError(const QString &text)
{
    showErrorDialog(text);
}

void BackupDialogs::startProgress()
{
    // The surface is optional, and its pointer turns null if the panel is deleted; a band already
    // running is kept, not replaced.
    if (!m_surface || m_band)
        return;
    m_band = std::make_unique<TAnimationThread>(m_surface, m_surface->contentsRect(), kBandInterval);
    m_band->Animate();
}

void BackupDialogs::stopProgress()
{
    m_band.reset();
}

void BackupDialogs::keepAlive()
{
    repaintKeepingInput();
}

void BackupDialogs::pause(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    repaintKeepingInput(); // what was typed meanwhile is handled once the wait is over
}

} // namespace repquib

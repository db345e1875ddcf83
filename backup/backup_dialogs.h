#pragma once

#include "backup/backup_ui.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace repquib {

class AnimationSurface;
class TAnimationThread;

// The backup and restore as the user sees them: the platform's folder dialog, confirmation
// and message boxes, the message window, and the progress band on the given panel.
class BackupDialogs : public BackupUi {
public:
    explicit BackupDialogs(QWidget *parent, AnimationSurface *progressSurface = nullptr);
    ~BackupDialogs() override;

    QString chooseFolder(const QString &caption) override;
    bool ask(const QString &question) override;
    void inform(const QString &text) override;
    void MostraMensagem(const QString &text) override;
    void showError(const QString &text) override;
    void startProgress() override;
    void stopProgress() override;
    void keepAlive() override;
    void pause(int milliseconds) override;

private:
    QPointer<QWidget> m_parent;
    QPointer<AnimationSurface> m_surface;
    std::unique_ptr<TAnimationThread> m_band;
};

} // namespace repquib

#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace repquib {

class AnimationSurface;
class TAnimationThread;

// What the screen shows while the databases are written anew, which takes minutes on a big one:
// "REESCREVENDO O BANCO DE DADOS…", the database under way with its number among them, and the
// moving band. A small borderless window in the message window's look, centred on the screen
// over its parent; it takes neither the keyboard nor the activation from the window below, and
// stays until it is destroyed.
class DatabaseRewriteNotice : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseRewriteNotice(QWidget *parent = nullptr);
    ~DatabaseRewriteNotice() override;

    // Database `number` of `count` (its file) is being written anew.
    void showDatabase(const QString &database, int number, int count);

    QString heading() const;
    QString detail() const;
    AnimationSurface *band() const { return m_surface; }

private:
    void centreOnScreen();

    QLabel *m_heading;
    QLabel *m_detail;
    AnimationSurface *m_surface;
    std::unique_ptr<TAnimationThread> m_band;
};

} // namespace repquib

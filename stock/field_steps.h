#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace repquib {

// Runs the entering and leaving steps of a window's fields as the user moves the focus
// between them. A field's leaving step runs only when its entering step ran before;
// the focus moving into one of the pop-ups (a calendar) and back is neither leaving
// nor entering; voltaPara() puts the focus back on a field after a refusal without
// running any step (what the user typed meanwhile is not for that field).
class PassosDosCampos : public QObject {
public:
    explicit PassosDosCampos(QObject *parent) : QObject(parent) {}

    void observa(QWidget *field);
    void popup(QWidget *widget) { m_popups.push_back(widget); }
    void voltaPara(QWidget *field);
    // Moves the focus to a field and runs its entering step, also while the window is
    // not active yet (after a message window).
    void entraEm(QWidget *field);

    std::function<void(QObject *field)> entrou;
    std::function<void(QObject *field)> saiu;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool focoNoPopup() const;
    // Moves the focus without running a step.
    void poeFocoEm(QWidget *field);

    std::vector<QWidget *> m_popups;
    QObject *m_atual = nullptr; // the field whose entering step ran last
    bool m_voltando = false;
};

} // namespace repquib

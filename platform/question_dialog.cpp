#include "platform/question_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace repquib {

namespace {

std::function<Answer(const QString &, bool)> &handler()
{
    static std::function<Answer(const QString &, bool)> current;
    return current;
}

} // namespace

void setQuestionHandler(std::function<Answer(const QString &, bool)> replacement)
{
    handler() = std::move(replacement);
}

Answer askQuestion(const QString &text, bool withCancel)
{
    if (handler())
        return handler()(text, withCancel);
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(nullptr, QGuiApplication::applicationDisplayName(), text, buttons, QMessageBox::No)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::No;
    }
}

} // namespace repquib

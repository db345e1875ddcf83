/*
 * Puts a question to the user in a modal message box, or to the replacement handler kept in one
 * static, and returns the answer.
 */
#include "platform/question_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace repquib {

namespace {

std::function<Answer(const QString &, bool)> &questionHandler()
{
    static std::function<Answer(const QString &, bool)> current;
    return current;
}

} // namespace

void setQuestionHandler(std::function<Answer(const QString &, bool)> replacement)
{
    questionHandler() = std::move(replacement);
}

Answer askQuestion(const QString &text, bool withCancel)
{
    if (questionHandler())
        return questionHandler()(text, withCancel);
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text);
    // The labels are set by hand, so they are Portuguese even where Qt's translations are not
    // loaded.
    box.addButton(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    // No is the default button, so pressing Enter straight away does not confirm.
    box.setDefaultButton(box.addButton(QMessageBox::No));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    if (withCancel)
        box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Only an explicit Yes may confirm, so every unlisted result ends as No.
    default:
        return Answer::No;
    }
}

} // namespace repquib

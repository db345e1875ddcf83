#pragma once

#include <QString>

#include <functional>

namespace repquib {

// The platform's confirmation dialog. Only an explicit Yes goes ahead.
enum class Answer { Yes, No, Cancel };

// Asks a question with Yes and No (and Cancel when withCancel); closing the dialog counts as No.
Answer askQuestion(const QString &text, bool withCancel = false);

// Replaces the dialog (headless runs and tests answer without a screen); an empty handler restores it.
void setQuestionHandler(std::function<Answer(const QString &text, bool withCancel)> handler);

} // namespace repquib

#pragma once

#include "finance/invoice_posting.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

namespace repquib::testing {

// Answers the posting's questions as a script says (Yes unless told) and notes them, with
// their texts.
class ScriptedAnswers : public PostingQuestions {
public:
    explicit ScriptedAnswers(QMap<PostingQuestion, Answer> answers = {}) : m_answers(std::move(answers)) {}
    Answer ask(PostingQuestion question, const QString &text) override
    {
        asked << question;
        texts << text;
        if (question != PostingQuestion::UnknownSalesPerson) {
            EXPECT_EQ(text, postingQuestionText(question));
        }
        return m_answers.value(question, Answer::Yes);
    }
    QList<PostingQuestion> asked;
    QStringList texts;

private:
    QMap<PostingQuestion, Answer> m_answers;
};

} // namespace repquib::testing

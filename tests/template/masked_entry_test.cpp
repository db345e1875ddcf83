// A date field filled already, as the period panels and the report windows show them: what a
// user clicks and types lands as typed, and a character the field cannot take is shown refused.
#include "ui/template/masked_entry.h"

#include "tests/user_input.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace repquib {
namespace {

using testing::ClickPlace;
using testing::clickAsUserAt;
using testing::pointIn;
using testing::typeAsUser;

class MaskedEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installMaskedEntries();
        auto *layout = new QVBoxLayout(&form);
        date->setInputMask(QStringLiteral("00/00/0000;_"));
        date->setFixedWidth(110);
        for (QLineEdit *line : {other, date})
            layout->addWidget(line);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The date as the window filled it, the keyboard elsewhere.
    void filled(const QString &text)
    {
        date->setText(text);
        other->setFocus(Qt::OtherFocusReason);
        QToolTip::hideText();
        QCoreApplication::processEvents();
    }
    void clickAt(QPoint point) { clickAsUserAt(date, point); }
    // The point of the field where a click puts the caret before the character at `position`.
    QPoint before(int position) const
    {
        const int y = date->height() / 2;
        for (int x = 0; x < date->width(); ++x) {
            if (date->cursorPositionAt({x, y}) == position)
                return {x, y};
        }
        ADD_FAILURE() << "no point before " << position;
        return {};
    }
    QString refusal() const { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

    QWidget form;
    QLineEdit *other = new QLineEdit(&form);
    QLineEdit *date = new QLineEdit(&form);
};

// The keyboard elsewhere, or in the date already (sent back there, its caret at the end).
TEST_F(MaskedEntryTest, AWholeDateTypedAfterAClickIntoAFullFieldReplacesIt)
{
    for (const bool inTheDate : {false, true}) {
        for (const ClickPlace place : {ClickPlace::Left, ClickPlace::Middle, ClickPlace::Right}) {
            SCOPED_TRACE(std::string(testing::nameOf(place)) + (inTheDate ? ", keyboard in the date" : ""));
            filled(QStringLiteral("15/12/2020"));
            if (inTheDate)
                date->setFocus(Qt::OtherFocusReason);
            clickAt(pointIn(*date, place));
            ASSERT_TRUE(date->hasFocus());
            typeAsUser(QStringLiteral("01122026"));
            EXPECT_EQ(date->displayText(), QStringLiteral("01/12/2026"));
            EXPECT_EQ(refusal(), QString());
        }
    }
}

TEST_F(MaskedEntryTest, ASecondClickReplacesFromThereToTheEnd)
{
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {{"2026", "15/12/2026"}, {"26", "15/12/26__"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        filled(QStringLiteral("15/12/2020"));
        clickAt(pointIn(*date, ClickPlace::Left)); // into the field: all of it selected
        clickAt(before(6));                         // again, at its year
        typeAsUser(QLatin1String(c.typed));
        EXPECT_EQ(date->displayText(), QLatin1String(c.shown)) << "no digit of the year typed over stays";
    }
}

TEST_F(MaskedEntryTest, ACharacterTheFieldCannotTakeIsShownRefused)
{
    // Full, the caret at its end.
    filled(QStringLiteral("15/12/2020"));
    clickAt(pointIn(*date, ClickPlace::Left));
    date->end(false); // the selection gone
    typeAsUser(QStringLiteral("7"));
    EXPECT_EQ(date->displayText(), QStringLiteral("15/12/2020"));
    EXPECT_TRUE(refusal().contains(QStringLiteral("“7”"))) << refusal().toStdString();

    // A letter in a date.
    filled(QString());
    clickAt(pointIn(*date, ClickPlace::Middle));
    typeAsUser(QStringLiteral("1a"));
    EXPECT_EQ(date->displayText(), QStringLiteral("1_/__/____"));
    EXPECT_TRUE(refusal().contains(QStringLiteral("“a”"))) << refusal().toStdString();
}

} // namespace
} // namespace repquib

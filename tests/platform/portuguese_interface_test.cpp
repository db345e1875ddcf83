/*
 * Switches the interface to Portuguese first, then creates each widget and compares the text it
 * shows with the Brazilian form, so translations and default locale are in place before a widget
 * reads them.
 */
#include "platform/portuguese_interface.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace repquib;

// Qt's standard buttons and dialogs speak Portuguese, and widgets write dates and
// numbers the Brazilian way.
TEST(PortugueseInterface, StandardButtonsDatesAndNumbers)
{
    // Stops the test here, since without the translations the button checks below would fail for
    // the same cause.
    ASSERT_TRUE(usePortugueseInterface()) << "Qt's pt_BR translations (qt6-translations-l10n) are installed";

    QMessageBox question;
    question.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(question.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));

    QFileDialog folders;
    // A native dialog has no Qt button box among its children for findChild() to find.
    folders.setOption(QFileDialog::DontUseNativeDialog);
    folders.setFileMode(QFileDialog::Directory);
    auto *buttons = folders.findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat), QStringLiteral("15/03/2024"));
    QCalendarWidget calendar;
    // Qt counts weekdays from 1 for Monday.
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::LongFormat), QStringLiteral("segunda-feira"));
    // Two decimals are the spin box's default, so 2.5 shows as 2,50.
    QDoubleSpinBox amount;
    amount.setValue(2.5);
    EXPECT_EQ(amount.text(), QStringLiteral("2,50"));
}

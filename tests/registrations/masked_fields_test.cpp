// The masked fields of the registration windows as a newcomer fills them: a click at the left,
// in the middle or at the right of the field, then the digits typed. Every digit lands, whether
// the field is empty or holds the zeros that stand for no number.
#include "registrations/client_registration_008.h"
#include "registrations/manufacturer_registration_022.h"
#include "registrations/own_company_window_021.h"
#include "registrations/sales_person_registration_012.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/user_input.h"
#include "tests/window_driver.h"

#include <QDate>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::ClickPlace;
using repquib::testing::RegistrationFixture;
using repquib::testing::WindowDriver;

namespace {

// One field of the table: what the user types and what the field then shows.
struct Typed {
    const char *field;
    QString digits;
    QString shown;
};

const Typed kCnpj{"", QStringLiteral("11444777000161"), QStringLiteral("11.444.777/0001-61")};
const Typed kCpf{"", QStringLiteral("52998224725"), QStringLiteral("529.982.247-25")};
const Typed kCep{"", QStringLiteral("01310100"), QStringLiteral("01310-100")};
const Typed kDate{"", QStringLiteral("15032024"), QStringLiteral("15/03/2024")};
const Typed kPhone{"", QStringLiteral("1133334444"), QStringLiteral("1133334444")};

Typed in(const char *field, const Typed &kind)
{
    return {field, kind.digits, kind.shown};
}

// Clicks into the field at each place and types the digits, the field holding what it held
// when the window showed it (empty, or zeros) before each click.
void typeAtEachPlace(QWidget &window, const std::vector<Typed> &table)
{
    for (const Typed &typed : table) {
        auto *field = window.findChild<QLineEdit *>(QLatin1String(typed.field));
        ASSERT_NE(field, nullptr) << typed.field;
        const QString before = field->text();
        for (const ClickPlace place : {ClickPlace::Left, ClickPlace::Middle, ClickPlace::Right}) {
            SCOPED_TRACE(std::string(typed.field) + " clicked at the " + repquib::testing::nameOf(place));
            field->setText(before);
            // In view, as the user scrolls to it.
            for (QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
                if (auto *area = qobject_cast<QScrollArea *>(w))
                    area->ensureWidgetVisible(field);
            }
            WindowDriver::settle(window);
            ASSERT_TRUE(field->isVisible());
            repquib::testing::clickAsUserAt(field, repquib::testing::pointIn(*field, place));
            ASSERT_EQ(QApplication::focusWidget(), field) << "the click gave the field the keyboard";
            repquib::testing::typeAsUser(typed.digits);
            EXPECT_EQ(field->displayText(), typed.shown) << "held \"" << before.toStdString() << "\"";
        }
    }
}

TEST(MaskedFieldsTest, OwnCompanyTaxNumberAndPostalCodeHoldingZerosTakeTheDigits)
{
    RegistrationFixture f;
    if (f.count(QStringLiteral("USUARIO")) == 0)
        f.insert(QStringLiteral("USUARIO"), {{"CODIGO", 1}});
    TRepForDet021 window(f.dm());
    RegistrationFixture::showActive(&window);
    EXPECT_EQ(window.field(QStringLiteral("CGC"))->text(), QStringLiteral("00.000.000/0000-00")) << "no number stored";
    typeAtEachPlace(window, {in("CGC", kCnpj), in("Cep", kCep)});
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
}

// A new record of a registration window (its code emptied and Enter), its fields typed.
template <class Window>
void typeIntoANewRecord(const std::vector<Typed> &table)
{
    RegistrationFixture f;
    Window window(f.dm());
    RegistrationFixture::showActive(&window);
    RegistrationFixture::enterCode(window, QString());
    ASSERT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    typeAtEachPlace(window, table);
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
}

TEST(MaskedFieldsTest, ManufacturerTaxNumberAndPostalCodeTakeTheDigits)
{
    typeIntoANewRecord<TRepForDet022>({in("CNPJ", kCnpj), in("Cep", kCep)});
}

TEST(MaskedFieldsTest, SalesPersonCpfAndPostalCodeTakeTheDigits)
{
    typeIntoANewRecord<TRepForDet012>({in("Cnpj", kCpf), in("Cep", kCep)});
}

TEST(MaskedFieldsTest, ClientTaxNumbersPostalCodeDateAndPhoneTakeTheDigits)
{
    RegistrationFixture f;
    TRepForDet008 window(f.dm());
    RegistrationFixture::showActive(&window);
    auto *code = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    repquib::testing::clickAsUser(code);
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_EQ(code->text(), QStringLiteral("INC"));
    typeAtEachPlace(window, {in("Cgc", kCnpj), in("Cep", kCep), in("Telefone", kPhone)});

    // The partners' register of a stored client: a person's CPF and birth date.
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("LOJA CINCO")},
                                         {QStringLiteral("CGC"), kCnpj.shown}, {QStringLiteral("DATACADASTRO"), QDate(2020, 5, 6)}});
    repquib::testing::clickAsUser(code);
    repquib::testing::typeAsUser(QStringLiteral("5"));
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_EQ(window.Cod, 5);
    window.MostraPagina3();
    window.findChild<QTabWidget *>(QStringLiteral("PageControl3"))->setCurrentIndex(2);
    typeAtEachPlace(window, {in("Cnpf", kCpf), in("DatNasc", kDate)});
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
}

} // namespace

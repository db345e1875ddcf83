// Fields bound to a column take the column's width from the schema, and a text that
// does not fit its column never reaches the database.
#include "data/column_widths.h"
#include "ui/template/field_label.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "registrations/carrier_registration_013.h"
#include "registrations/client_entry.h"
#include "registrations/client_registration_008.h"
#include "registrations/manufacturer_registration_022.h"
#include "registrations/registration_store.h"
#include "tests/registrations/registration_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

namespace {

// Each edit of a window named in the list is as wide as its column.
void expectColumnWidths(const QWidget &window, const QString &table,
                        const std::vector<std::pair<QString, QString>> &controls)
{
    for (const auto &[control, column] : controls) {
        const auto *edit = window.findChild<QLineEdit *>(control);
        // A failed assert here leaves only this helper. The calling test goes on with its next
        // window, and the name printed tells which control was missing.
        ASSERT_NE(edit, nullptr) << qPrintable(control);
        const int width = columnWidth(table, column);
        // Checked first, so that a column the schema gives no width for is reported by its table
        // and name, not as a wrong field length.
        ASSERT_GT(width, 0) << qPrintable(table + QLatin1Char('.') + column);
        EXPECT_EQ(edit->maxLength(), width) << qPrintable(control);
    }
}

} // namespace

TEST(ColumnWidths, EveryBoundFieldTakesItsColumnsWidth)
{
    RegistrationFixture f;
    {
        TRepForDet008 client(f.dm());
        std::vector<std::pair<QString, QString>> controls;
        // The list comes from the window's own field table, so a field added there is checked
        // without a change here. Fields with an input mask are left out because the mask sets
        // their length, as are columns without a width and controls that aren't line edits.
        for (const ClientField &field : clientFields()) {
            const auto *edit = client.findChild<QLineEdit *>(QLatin1String(field.control));
            if (edit && edit->inputMask().isEmpty() && columnWidth(QStringLiteral("CLIENTE"), QLatin1String(field.column)) > 0)
                controls.emplace_back(QLatin1String(field.control), QLatin1String(field.column));
        }
        // The filter above drops fields silently. If lookups by name or width stopped working, the
        // list would be empty and the check below would pass with nothing tested, so a minimum
        // number is required.
        EXPECT_GE(controls.size(), 35u) << "the text fields of screens 1 and 2";
        expectColumnWidths(client, QStringLiteral("CLIENTE"), controls);
        // Some fields of the same window are stored in other tables, so they are compared with the
        // columns there.
        expectColumnWidths(client, QStringLiteral("CLIBAN"), {{QStringLiteral("Banco"), QStringLiteral("BANCO")}});
        expectColumnWidths(client, QStringLiteral("CLINOTFISELE"), {{QStringLiteral("EmaNotFisEle"), QStringLiteral("EMAIL")}});
    }
    {
        TRepForDet013 carrier(f.dm());
        expectColumnWidths(carrier, QStringLiteral("TRANSP"),
                           {{QStringLiteral("Fone"), QStringLiteral("FONE")}, {QStringLiteral("Fax"), QStringLiteral("FAX")},
                            {QStringLiteral("Cidade"), QStringLiteral("CIDADE")}, {QStringLiteral("IE"), QStringLiteral("IE")},
                            {QStringLiteral("Descricao"), QStringLiteral("DESCRICAO")}});
    }
    {
        TRepForDet022 manufacturer(f.dm());
        expectColumnWidths(manufacturer, QStringLiteral("CONTATOS"),
                           {{QStringLiteral("NomFor"), QStringLiteral("NOME")}, {QStringLiteral("TelFor"), QStringLiteral("TELEFONE")},
                            {QStringLiteral("Ramal"), QStringLiteral("RAMAL")}});
    }
}

TEST(ColumnWidths, TheWritersRefuseATextLongerThanItsColumnAndWriteNothing)
{
    RegistrationFixture f;
    f.insert(QStringLiteral("TRANSP"), {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("FONE"), QStringLiteral("1")}});
    RegistrationStore store(f.dm().QTra, QStringLiteral("TRANSP"));
    // One character more than the 50 that FONE holds, the smallest text that has to be refused.
    const QString tooLong(51, QLatin1Char('9'));
    // Runs a write and hands back the message of its error. A write that goes through gives an
    // empty text, which matches none of the expected messages, so a missing refusal fails the
    // test.
    const auto refused = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const DbError &error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(refused([&] { store.update(1, {{QStringLiteral("FONE"), tooLong}}); }),
              overlongTextMessage(QStringLiteral("FONE"), 50));
    // The column is written in mixed case here. The width must still be found, and the message
    // repeats the name just as the caller gave it.
    EXPECT_EQ(refused([&] { store.insert({{QStringLiteral("Fone"), tooLong}}); }),
              overlongTextMessage(QStringLiteral("Fone"), 50));
    // The general row writer has to refuse the text as well, since it can be called without going
    // through RegistrationStore.
    EXPECT_EQ(refused([&] {
                  insertRow(f.dm().QTra, schemaTable(QStringLiteral("TRANSP")),
                            {{QStringLiteral("CODIGO"), 9}, {QStringLiteral("FONE"), tooLong}});
              }),
              overlongTextMessage(QStringLiteral("FONE"), 50));
    // One row and its old value together show that all three writes were stopped: the two inserts
    // added nothing and the update left FONE at "1".
    EXPECT_EQ(f.count(QStringLiteral("TRANSP")), 1);
    EXPECT_EQ(f.read(QStringLiteral("TRANSP"), QStringLiteral("FONE"), 1).toString(), QStringLiteral("1"));
    EXPECT_TRUE(overlongTextMessage(QStringLiteral("FONE"), 50).contains(QStringLiteral("FONE")));
}

TEST(ColumnWidths, TheWidthIsToldInTheSingularForOneCharacter)
{
    // Both forms are compared whole, because one character and several need different endings in
    // the sentence.
    EXPECT_EQ(fieldWidthMessage(QStringLiteral("TIPO"), 1), QStringLiteral("O campo TIPO aceita no máximo 1 caractere."));
    EXPECT_EQ(fieldWidthMessage(QStringLiteral("UF"), 2), QStringLiteral("O campo UF aceita no máximo 2 caracteres."));
}

TEST(ColumnWidths, APasteLongerThanTheColumnIsRefusedByNameAndAShortOneGoesIn)
{
    RegistrationFixture f;
    TRepForDet008 client(f.dm());
    RegistrationFixture::showActive(&client);
    auto *ruaCob = client.findChild<QLineEdit *>(QStringLiteral("RuaCob"));
    ruaCob->setText(QStringLiteral("RUA"));
    ruaCob->setFocus();
    ruaCob->end(false);

    // With RUA already in the field and the cursor at its end, the paste would make 3 + 48 = 51
    // characters, one more than the 50 allowed. The clipboard text alone would fit, so the check
    // has to count what is already there.
    QGuiApplication::clipboard()->setText(QString(48, QLatin1Char('B')));
    QTest::keyClick(ruaCob, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ruaCob->text(), QStringLiteral("RUA")) << "refused whole, not cut";
    EXPECT_EQ(f.notices.notices, QStringList{fieldWidthMessage(QStringLiteral("Endereço"), 50)})
        << "named by the label the user sees on the billing address page";

    RegistrationFixture::reactivate(&client);
    ruaCob->setFocus();
    // With everything selected the paste replaces the three characters, leaving 0 + 48 = 48, which
    // fits. The same clipboard text is now accepted, and no second notice appears.
    ruaCob->selectAll();
    QTest::keyClick(ruaCob, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ruaCob->text(), QString(48, QLatin1Char('B'))) << "it fits in place of the selection";
    EXPECT_EQ(f.notices.notices.size(), 1);

    // Every field of the window that refuses a long paste is named by one of its labels.
    QStringList labels;
    // simplified trims the captions and turns line breaks and runs of spaces into single spaces,
    // so a caption laid out over two lines can still match a field's name.
    for (const QLabel *label : client.findChildren<QLabel *>())
        labels << label->text().simplified();
    for (QLineEdit *edit : client.findChildren<QLineEdit *>()) {
        // This property marks the edits that refuse a long paste. Only they need a name for the
        // message, so the others are passed over.
        if (edit->property("repquibColumnPasteGuard").toBool()) {
            EXPECT_TRUE(labels.contains(visibleFieldName(edit))) << edit->objectName().toStdString();
        }
    }
}

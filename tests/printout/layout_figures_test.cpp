// Every figure of every order layout holds the widest value its mask prints: filled as the
// printout builder fills it, with the four-decimal switch off and on, each figure set to that
// value and read back from the PDF page, whole on one line inside its box, at 6 points at least.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "platform/report/report_fonts.h"
#include "printout/fill_rules.h"
#include "printout/fillers.h"
#include "printout/order_data.h"
#include "printout/report_data_module.h"
#include "tests/printout/printout_fixture.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <map>
#include <memory>

namespace repquib::testing {

namespace {

// The widest value a number mask prints: every digit place a 9 ("##,##0.00##" prints
// 99.999,9999).
QString widestValue(const QString &mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? mask : mask.left(point);
    const QString decimalPart = point < 0 ? QString() : mask.mid(point + 1);
    auto digitPlaces = [](const QString &part) { return part.count(QLatin1Char('#')) + part.count(QLatin1Char('0')); };
    QString whole(digitPlaces(integerPart), QLatin1Char('9'));
    if (integerPart.contains(QLatin1Char(','))) {
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char('.'));
    }
    const qsizetype decimals = digitPlaces(decimalPart);
    return decimals > 0 ? whole + QLatin1Char(',') + QString(decimals, QLatin1Char('9')) : whole;
}

// Figures the layouts print without a mask, as they are stored: an IPI rate of two digits
// and two decimals. (Quantities print with a mask everywhere: the four decimals they may have.)
const std::map<QString, QString> kUnmaskedFigures{
    {QStringLiteral("[frxDBDataset2.IpiPer]"), QStringLiteral("99,99")},
};

// A figure object of a layout as the layout has it, the value it is checked with, and how
// wide that value prints at 6 points (mm).
struct Figure {
    QString text;
    QString mask;
    QString widest;
    double widthAtSixPoints = 0;
};

double widthAtSixPoints(const report::ReportFont &font, const QString &text)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(std::lround(report::ReportResolution / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(report::ReportResolution / 0.0254)));
        return image;
    }();
    QFont six = report::toQFont(font);
    six.setPointSizeF(6);
    return QFontMetricsF(six, &device).horizontalAdvance(text) / (report::ReportResolution / 25.4);
}

class LayoutFigures : public PrintoutFixture {
protected:
    // The layout filled for order 1234 by its fill steps, as the printout builder fills it.
    report::Report &filled(int layout)
    {
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = 1234")});
        dm().QCapPed.open();
        fields = PrintoutFields();
        CarregaDadosPedido(dm(), fields);
        m_dmRel = std::make_unique<TDmRel>(dm());
        report::Report &report = *m_dmRel->frxReport(layout);
        FillContext context{dm(), report, fields};
        PreencheRelatorio(context);
        return report;
    }

    void setFourDecimals(bool on)
    {
        QString flags(70, QLatin1Char('0'));
        flags[10] = on ? QLatin1Char('1') : QLatin1Char('0');
        setManufacturerSwitches(flags);
    }

private:
    std::unique_ptr<TDmRel> m_dmRel;
};

// Every object of a definition, page objects first, then band by band.
std::vector<report::ReportObject *> objectsOf(report::ReportDefinition &definition)
{
    std::vector<report::ReportObject *> objects;
    for (report::ReportObject &o : definition.pageObjects)
        objects.push_back(&o);
    for (report::ReportBand &band : definition.bands) {
        for (report::ReportObject &o : band.objects)
            objects.push_back(&o);
    }
    return objects;
}

// Sets every figure object that prints to the widest value it may print; what each was, by
// the object's place in the definition.
std::map<std::size_t, Figure> widenFigures(report::ReportDefinition &definition)
{
    std::map<std::size_t, Figure> figures;
    const std::vector<report::ReportObject *> objects = objectsOf(definition);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        report::ReportObject &o = *objects[i];
        if (o.kind != report::ObjectKind::Text || !o.visible)
            continue;
        const auto unmasked = kUnmaskedFigures.find(o.text());
        if (o.displayFormat().isEmpty() && unmasked == kUnmaskedFigures.end())
            continue;
        Figure figure{o.text(), o.displayFormat(), o.displayFormat().isEmpty() ? unmasked->second : widestValue(o.displayFormat())};
        figure.widthAtSixPoints = widthAtSixPoints(o.font, figure.widest);
        o.setText(figure.widest);
        figures.emplace(i, std::move(figure));
    }
    return figures;
}

TEST(WidestValues, EveryDigitPlaceOfTheMaskIsANine)
{
    EXPECT_EQ(widestValue(QStringLiteral("##,##0.00##")), QStringLiteral("99.999,9999"));
    EXPECT_EQ(widestValue(QStringLiteral("#,###,###,##0.00")), QStringLiteral("9.999.999.999,99"));
    EXPECT_EQ(widestValue(QStringLiteral("####")), QStringLiteral("9999"));
    EXPECT_EQ(widestValue(QStringLiteral("#0.000")), QStringLiteral("99,999"));
}

TEST_F(LayoutFigures, EveryFigureHoldsTheWidestValueOfItsMaskOnOneLineInsideItsBox)
{
    addItems(2);
    QStringList faults;
    for (const bool fourDecimals : {false, true}) {
        setFourDecimals(fourDecimals);
        for (int layout = 1; layout <= TDmRel::LayoutCount; ++layout) {
            report::Report &report = filled(layout);
            const std::map<std::size_t, Figure> widened = widenFigures(report.definition());
            const report::PreparedReport prepared = report.prepare(QDate(2026, 12, 12));
            // The prepared report's items belong to its own copy of the layout.
            std::map<const report::ReportObject *, Figure> figures;
            const std::vector<report::ReportObject *> printed = objectsOf(const_cast<report::ReportDefinition &>(*prepared.definition));
            for (const auto &[at, figure] : widened)
                figures.emplace(printed.at(at), figure);
            ASSERT_FALSE(figures.empty());
            const QString path = QDir(userFolder()).filePath(QStringLiteral("layout%1.pdf").arg(layout));
            report::savePdf(prepared, path);
            const std::vector<PdfWordPage> pages = pdfWords(path);
            ASSERT_EQ(pages.size(), prepared.pages.size());
            const QString where = QStringLiteral("layout %1%2: ").arg(layout).arg(fourDecimals ? QStringLiteral(", four decimals") : QString());
            for (std::size_t p = 0; p < pages.size(); ++p) {
                for (const report::PreparedItem &item : prepared.pages[p].items) {
                    const auto figure = figures.find(item.object);
                    if (figure == figures.end())
                        continue;
                    // The value prints as one word, inside its box's width, on the box's line,
                    // as wide as it is at 6 points at least.
                    QStringList words;
                    bool whole = false;
                    for (const PdfWord &word : pages[p].words) {
                        const bool onItsLine = word.box.center().y() >= item.rect.top() && word.box.center().y() <= item.rect.bottom() + 3;
                        if (!onItsLine || word.box.right() < item.rect.left() || word.box.left() > item.rect.right())
                            continue;
                        words << QStringLiteral("%1 (%2 mm)").arg(word.text).arg(word.box.width(), 0, 'f', 2);
                        whole = whole
                                || (word.text == figure->second.widest && word.box.left() >= item.rect.left() - 0.1
                                    && word.box.right() <= item.rect.right() + 0.1 && word.box.center().y() <= item.rect.bottom()
                                    && word.box.width() >= figure->second.widthAtSixPoints - 0.05);
                    }
                    if (!whole) {
                        faults << where + QStringLiteral("%1 (\"%2\", %3 mm wide) prints %4 for %5 (%6 mm at 6 points)")
                                              .arg(figure->second.text, figure->second.mask)
                                              .arg(item.rect.width())
                                              .arg(words.join(QLatin1String(" / ")), figure->second.widest)
                                              .arg(figure->second.widthAtSixPoints, 0, 'f', 2);
                    }
                }
            }
            for (const double size : pdfSmallestTextSizes(path)) {
                if (size < 5.99)
                    faults << where + QStringLiteral("text set at %1 points").arg(size);
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

} // namespace repquib::testing

// Writes a line in each family the printout layouts name, through the product's report fonts, into an
// image and a PDF, with characters that none of the installed faces holds besides: Qt then asks
// fontconfig for a fallback among every font it offers. check_deps_test.py runs it under the recorder
// with the tests' font configuration, as the tests run.
// Usage: repquib_font_probe PDF_FILE. Exits 0 once both are written.
#include "platform/report/report_definition.h"
#include "platform/report/report_fonts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Portuguese, then a private-use symbol (office suites' symbol fonts), a check mark and ideographs.
    const QString text = QStringLiteral("CALÇADO FEMININO AÇÃO 1.234,56 \uE03A \uF000 \u2714 \u6F22\u5B57");
    QImage image(1200, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
    QPainter onImage(&image);
    QPainter onPdf(&pdf);
    int line = 0;
    for (const char *family : {"Tahoma", "Arial", "Courier New"}) {
        for (const bool bold : {false, true}) {
            repquib::report::ReportFont font;
            font.family = QString::fromLatin1(family);
            font.bold = bold;
            ++line;
            for (QPainter *painter : {&onImage, &onPdf}) {
                painter->setFont(repquib::report::toQFont(font));
                painter->drawText(10, line * 60, text);
            }
        }
    }
    return onImage.end() && onPdf.end() ? 0 : 1;
}

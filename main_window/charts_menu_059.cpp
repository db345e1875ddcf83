/*
 * Builds a dark blue menu window whose buttons each open a chart window by its catalogue number.
 * The constructor does all the work from a small table, so another chart needs only another row
 * there.
 */
#include "main_window/charts_menu_059.h"

#include "ui/template/window_catalog.h"
#include "ui/template/house_font.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace repquib {

TRepForDet059 *RepForDet059 = nullptr;

namespace {

TemplateParameters windowParameters059()
{
    TemplateParameters p;
    p.layout = TemplateParameters::Layout::Dialog;
    p.registeredName = QStringLiteral("RepForDet059");
    p.dialogSize = QSize(718, 250);
    p.fade.fadeInLimit = 220;
    p.fade.fadeInEndOpacity = 220;
    return p;
}

} // namespace

TRepForDet059::TRepForDet059(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, windowParameters059(), parent)
{
    RepForDet059 = this;
    // Qt style sheets write the "::" of a namespace as "--", hence the second selector. The
    // palette below sets the same colour, so a change must be made in both places.
    setStyleSheet(QStringLiteral("TRepForDet059, repquib--TRepForDet059 { background-color: rgb(0, 73, 108); }"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 73, 108));
    setPalette(colours);
    auto *buttons = new QVBoxLayout(Tela1);
    const struct {
        const char *caption;
        int window;
    } charts[] = {{"Desempenhos dos vendedores", 60},
                  {"Desempenhos diário de vendas", 103},
                  {"Desempenhos anual - comparativo", 61}};
    QFont font = houseFont(QStringLiteral("Segoe UI Light"), 24);
    font.setBold(true);
    for (const auto &chart : charts) {
        auto *button = new QPushButton(QString::fromUtf8(chart.caption), Tela1);
        button->setFlat(true);
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("color: white;"));
        // The lambda captures this copy by value, since the table is gone once the constructor
        // returns and clicks come later.
        const int window = chart.window;
        connect(button, &QPushButton::clicked, this, [window] { openWindow(window); });
        buttons->addWidget(button);
    }
}

TRepForDet059::~TRepForDet059()
{
    // Leaves the pointer alone if another instance has taken it over.
    if (RepForDet059 == this)
        RepForDet059 = nullptr;
}

} // namespace repquib

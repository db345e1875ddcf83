#pragma once

#include "reports/report_window.h"
#include "tests/reports/report_fixture.h"
#include "ui/template/period_panel.h"
#include "ui/template/selection_filter.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace repquib::testing {

// A report window on its first activation whose previews are kept instead of shown.
template <class Window>
struct Shown {
    explicit Shown(TDMTab &dm) : window(dm)
    {
        window.preview = [this](report::PreparedReport prepared, const QString &title) {
            previews.push_back(std::move(prepared));
            titles << title;
        };
        window.show();
        window.FormActivate();
    }
    void period(const char *start, const char *end)
    {
        window.DatPedIni()->setText(QString::fromLatin1(start));
        window.DatPedFin()->setText(QString::fromLatin1(end));
    }
    // The filters with these codes (0: off), labelled "REPRESENTADA 1", "CLIENTE 10"...
    void filters(int manufacturer, int client, int seller)
    {
        SelectionFilterValues &values = window.Filtros->campos();
        values = SelectionFilterValues();
        const std::pair<Filtro, int> set[] = {{Filtro::Representada, manufacturer}, {Filtro::Cliente, client}, {Filtro::Vendedor, seller}};
        const char *names[] = {"REPRESENTADA %1", "CLIENTE %1", "VENDEDOR %1"};
        for (int i = 0; i < 3; ++i) {
            if (set[i].second != 0)
                values.set(set[i].first, FilterPick{set[i].second, QString(), QString::fromLatin1(names[i]).arg(set[i].second)});
        }
    }
    // One filter set to this code and label, or undone with code 0.
    void filter(Filtro filtro, int code, const QString &label)
    {
        if (code == 0)
            window.Filtros->campos().clear(filtro);
        else
            window.Filtros->campos().set(filtro, FilterPick{code, QString(), label});
    }
    // Runs the report and reads its PDF back; empty when no preview came.
    QString runText()
    {
        window.Executa->click();
        EXPECT_FALSE(previews.empty());
        return previews.empty() ? QString() : ReportFixture::pdfText(previews.back());
    }
    // Presses a button of the window and reads back the PDF of the preview it shows;
    // empty when it shows none.
    QString print(QPushButton *button)
    {
        const std::size_t before = previews.size();
        button->click();
        return previews.size() > before ? ReportFixture::pdfText(previews.back()) : QString();
    }

    Window window;
    std::vector<report::PreparedReport> previews;
    QStringList titles;
};

} // namespace repquib::testing

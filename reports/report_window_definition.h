#pragma once

#include "ui/template/grid_swipe.h"
#include "ui/template/period_panel.h"
#include "ui/template/screen_template.h"
#include "ui/template/selection_filter.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

class SharedQuery;
class TDMTab;

// A shared query of the data module opened on a statement of the window's own.
struct QueryOpening {
    SharedQuery TDMTab::*query = nullptr;
    QString sql;
};

enum class ReportPeriod {
    None,        // no period fields
    StartAndEnd, // DatPedIni and DatPedFin
    ThreePairs,  // DatPedIniA ... DatPedFinC, one pair per column of the report
};

enum class FirstFocus { None, DatPedIni, A1 };

enum class ReportGrid {
    None,
    Segments,  // DBGrid1 over the client segments QSeg, with the segment label Segmento
    ChartData, // DBGrid1 beside the chart, over the window's chart data TCapPed
};

// Everything in which the report and chart windows differ: the screen template's
// values, the period panel and the filters the window offers, and its own steps at the
// first activation, at the close, on the keyboard and on a swipe.
struct ReportWindowDefinition {
    int number = 0;
    QString title;
    bool dialog = false;
    QSize dialogSize{718, 250};
    bool chart = false;         // a second panel Tela2 for the chart, page buttons Pag1 and Pag2
    QString chartTitle;         // the chart's title before the first run
    bool chart3d = false;       // the check box Cb3d "EM 3D", checked at start
    bool escCloses = true;
    QString companion;          // minimised first by the minimise-all button
    QStringList minimiseList;   // registered names the minimise-all button minimises

    // The period and where it narrows the report.
    ReportPeriod period = ReportPeriod::None;
    PeriodPanelParameters periodPanel;
    bool escInStartFieldCloses = false;
    FilterColumn dateColumn;

    // The selection filters (no offers: the window has none).
    SelectionFilterParameters filters;

    // First activation. beforePar opens ahead of the option string's load, the rest at
    // point A in this order: default period, client filter cleared, atPointA.
    QList<QueryOpening> beforePar;
    bool defaultPeriod = false;
    bool clearsClientFilter = false;
    QList<QueryOpening> atPointA;
    QList<QueryOpening> atPointB; // then the segment filter emptied (Segments grid) and the focus
    FirstFocus focusAtPointB = FirstFocus::None;

    // Close: the shared queries whose filtering is switched off.
    QList<SharedQuery TDMTab::*> unfilteredAtClose;

    // Keyboard: hiding it shows Executa again.
    bool showsExecutaOnKeyboardHide = false;
    // Esc on a focused Executa starts the fade-out.
    bool executaEscCloses = false;

    ReportGrid grid = ReportGrid::None;
    SwipeSteps swipe;

    // SpeedButton2 "PARA O EXCEL" writes the report's workbook.
    bool workbook = false;
    // The run button's own name and caption where the window gives them.
    QString executaName;
    QString executaCaption;

    // The report run sets CodRepFil to 1 before the report, so later collection and
    // class picks list the first manufacturer's only.
    bool runSetsManufacturerOne = false;
};

// The definitions of windows 053 to 103, by number.
const std::vector<ReportWindowDefinition> &reportWindowDefinitions();
// Throws std::out_of_range for a number without a definition.
const ReportWindowDefinition &reportWindowDefinition(int number);

// The screen template's parameters of a window.
TemplateParameters templateParameters(const ReportWindowDefinition &definition);

} // namespace repquib

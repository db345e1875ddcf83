#pragma once

#include "ui/lookup/grid_titles.h"
#include "ui/lookup/lookup_formats.h"
#include "ui/lookup/lookup_keys.h"
#include "ui/template/screen_template.h"

#include <optional>
#include <vector>

namespace repquib {

// How an action closes a lookup: not at all, with the fade-out, or at once.
enum class CloseStyle { None, Fade, AtOnce };

struct LookupCloses {
    CloseStyle select = CloseStyle::Fade;          // "SELECIONA"
    CloseStyle gridEnterEsc = CloseStyle::Fade;    // Enter or Esc in the grid
    CloseStyle gridDoubleClick = CloseStyle::Fade;
    CloseStyle listDoubleClick = CloseStyle::Fade;
    CloseStyle listEnter = CloseStyle::None;
    CloseStyle listEsc = CloseStyle::None;
    CloseStyle backImage = CloseStyle::Fade;       // the back image while the keyboard is hidden
};

// One column of a lookup's grid.
struct LookupColumn {
    QString field;
    QString title;                                     // empty: the field name
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0;                                     // design width; 0: the grid's own
    ColumnFormat format = ColumnFormat::Text;
};

// The title the activation marks red as the column searched first.
struct InitialMark {
    int column = 0;
    QString caption;
};

LookupColumn gridColumn(const QString &field, int width = 0, const QString &title = {});
LookupColumn centredColumn(const QString &field, int width = 0, const QString &title = {});

// The values in which the lookup windows differ; each window supplies its own.
struct ConsultaParametros {
    TemplateParameters tela;          // title, registered name, fades, keyboard, minimise-all list
    QString caption;                  // the window's caption; empty: the title
    LookupKeySet keys = LookupKeySet::Template;
    int emailTipo = -1;               // the search column whose text stays lower case

    // Components, named as in the window.
    QString gridName;                 // "DBGridReg"
    QString listName;                 // "LBReg"; empty: no list view and no "Muda consuta"
    QString selectName = QStringLiteral("SpeedButton1");
    QString upName = QStringLiteral("SpeedButton2");
    QString downName = QStringLiteral("SpeedButton3");

    std::vector<LookupColumn> columns;
    std::vector<int> widthsAtActivation;
    TitleRules titles;
    std::optional<InitialMark> initialMark;
    int tipo = 0;                     // search column at activation
    QString campoT;                   // CampoT at activation

    int scrollSteps = 14;             // rows per press of a scroll button
    bool scrollTimer = true;          // false: a press moves its rows at once
    bool gridSwipes = true;
    bool listSwipes = false;

    LookupCloses closes;
    bool listClickHidesKeyboard = true;
    bool listEnterEscPicks = false;   // Enter and Esc in the list pick the selected entry first
    bool cellClickHidesKeyboard = true;
    bool clientAreaClickPicksList = false; // a click on the work area acts as a list click
    bool keepsScrollBarHidden = false;     // else the work area's scroll bars are left alone

    bool searchGuarded = false;       // a failing search is swallowed, else shown
};

// The screen template as the lookups have it: full screen, keys left to the grid (Esc
// does not close the window by itself), the keyboard bar without extra height.
TemplateParameters lookupScreen(const QString &title, const QString &registeredName, const QStringList &minimiseList);

// The window number in the open-window registry: "RepForDet" + three digits.
QString lookupRegisteredName(int number);

} // namespace repquib

#pragma once

#include <QByteArray>
#include <QString>

namespace repquib {

// A report layout of reports/layouts with its style applied. A layout may name a style
// file of the same folder ("style": "card_style.json") whose "defaultFont" and "fonts" it
// takes where it defines none of its own, and whose "colors" its objects name as "@rule"
// in "color" and "fill": the reports that look alike share one file. Throws ReportError
// for a style that cannot be read or a colour it does not define.
QByteArray styledLayout(const QString &folder, const QString &layout);

} // namespace repquib

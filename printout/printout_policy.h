#pragma once

#include "printout/fillers.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace repquib {

class TDMTab;

// What one window's copy of the order printout does differently from the order window's:
// how the order's data is loaded, where the PDF goes, and, per layout, which steps of the
// layout's "fill" list are replaced, skipped or added. ImprimePedido takes one; the order
// window's (orderWindowPrintoutPolicy) changes nothing.
//
// A window declares its policy once, as a function returning a static object:
//
//     const PrintoutPolicy &queryWindowPrintoutPolicy()
//     {
//         static const PrintoutPolicy policy = PrintoutPolicy(QStringLiteral("TRepForDet003"))
//             .withClientAndManufacturer(PrintoutPolicy::ClientAndManufacturer::AsCallerLeftThem)
//             .withLayoutType(PrintoutPolicy::LayoutType::ManufacturerSetting)
//             .skipStep(7, QStringLiteral("manufacturerHeading"));
//         return policy;
//     }
//
// Steps are named as in the layouts' "fill" lists ("companyHeading", "sizeGridHeading"...);
// a window's own step is declared with withStep and then named by replaceStep or addStep.
class PrintoutPolicy {
public:
    // Where QCli and QRep come from.
    enum class ClientAndManufacturer {
        Loaded,           // loaded by the order's CODIGOCLIENTE and CODIGOFORNECEDOR
        AsCallerLeftThem, // the rows on which the caller left them
    };
    // Where the layout type (0 to 12) comes from.
    enum class LayoutType {
        WindowChoice,        // PrintoutFields::TipRel, the order window's choice; 0 when empty
        ManufacturerSetting, // REPRES.TipoRelatorio of QRep; 0 when it cannot be read
    };

    explicit PrintoutPolicy(QString window);

    PrintoutPolicy &withClientAndManufacturer(ClientAndManufacturer source);
    PrintoutPolicy &withLayoutType(LayoutType source);
    // The folder of the PDFs instead of the e-mail folder; the description names it in
    // differences().
    PrintoutPolicy &withOutputFolder(std::function<QString(TDMTab &)> folder, const QString &description);
    // An order whose layout type and address flag have no layout prints nothing and shows
    // no notice.
    PrintoutPolicy &withoutNoLayoutNotice();
    // The window only shows the preview: it makes no output folder and writes no PDF, even
    // with EmPdf 9, so a folder that cannot be made never stops its preview.
    PrintoutPolicy &previewOnly();
    // A fill step of this window only; replaceStep and addStep may name it.
    PrintoutPolicy &withStep(const QString &name, FillStep step);
    // In the layout's fill list, every entry named `step` runs `with` instead (an entry
    // with parameters keeps them: the step reads them from FillContext::step).
    PrintoutPolicy &replaceStep(int layout, const QString &step, const QString &with);
    // In the layout's fill list, every entry named `step` is left out.
    PrintoutPolicy &skipStep(int layout, const QString &step);
    // `step` runs right after the layout's entry named `after`; an empty `after` puts it first.
    PrintoutPolicy &addStep(int layout, const QString &step, const QString &after = QString());

    const QString &window() const { return m_window; }
    ClientAndManufacturer clientAndManufacturer() const { return m_clientAndManufacturer; }
    LayoutType layoutType() const { return m_layoutType; }
    bool showsNoLayoutNotice() const { return m_noLayoutNotice; }
    bool isPreviewOnly() const { return m_previewOnly; }
    // The folder the PDF of an order goes to.
    QString outputFolder(TDMTab &dm) const;
    // The window's own step of that name (case-sensitive); null when it has none.
    const FillStep *ownStep(const QString &name) const;

    // The fill list of a layout after this policy's changes. Throws report::ReportError
    // when a change names a step that the layout's list does not hold.
    QJsonArray fillSteps(int layout, const QJsonArray &designed) const;

    // Every difference from the order window's printout, one line each, data first, then
    // output, then the fill changes by layout in the order declared:
    // "client and manufacturer: as the caller left them", "layout type: REPRES.TipoRelatorio",
    // "output folder: <description>", "output: preview only", "no layout: no notice",
    // "layout 7: skip manufacturerHeading",
    // "layout 14: replace companyHeading with <step>", "layout 20: add <step> after <step>"
    // ("... first" for an empty anchor).
    QStringList differences() const;

private:
    struct FillChange {
        enum class Kind { Replace, Skip, Add };
        int layout;
        Kind kind;
        QString step;  // the entry replaced or skipped; the new step for Add
        QString other; // the replacement; the anchor for Add
    };

    QString m_window;
    ClientAndManufacturer m_clientAndManufacturer = ClientAndManufacturer::Loaded;
    LayoutType m_layoutType = LayoutType::WindowChoice;
    std::function<QString(TDMTab &)> m_folder;
    QString m_folderDescription;
    bool m_noLayoutNotice = true;
    bool m_previewOnly = false;
    QHash<QString, FillStep> m_steps;
    QList<FillChange> m_changes;
};

// The order window's printout: loads the order's client and manufacturer, takes the layout
// type of its choice TipRel, writes into the e-mail folder, and fills each layout by its list.
const PrintoutPolicy &orderWindowPrintoutPolicy();

} // namespace repquib

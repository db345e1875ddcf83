#pragma once

#include "tests/road/road_stage.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace repquib {
class CadastroPadrao;
class TRepForDet020;
class TRepForDet051;
} // namespace repquib

namespace repquib::testing::road {

// What every installation of the road is given on its first start, through the windows: the
// company, the two manufacturers, the sales person and the products of the workbook. The
// laptop and the central office are the same agency and register the same rows.
class FirstStart : public RoadStage {
protected:
    explicit FirstStart(QString computer) : m_computer(std::move(computer)) {}

    // A step's name on this computer ("A: ...").
    QString stepName(const QString &what) const { return m_computer + QStringLiteral(": ") + what; }

    // The maintenance menu, from the main window's functions; closed after `act`.
    void inMaintenance(const std::function<void(TRepForDet020 &)> &act);

    // 021: the company's name and CNPJ; on a sales person's computer "Sou um preposto" ticked.
    void registerTheCompany(bool proxy);
    // 022: the two manufacturers, codes 2 and 3.
    void registerTheManufacturers();
    // 012: the sales person with the password for remote data.
    void registerTheSalesPerson();
    // 051: the workbook's two blocks, one for each manufacturer.
    void importTheProducts();
    // Makes a client of the main list the current one, by a click on its name.
    void chooseClient(const QString &name);

    static QLineEdit *field(const QWidget &w, const char *name);

private:
    // A registration window: an empty code and Enter include a record.
    void startNewRecord(CadastroPadrao &w);
    // The names a registration window lists in its grid (column 1).
    static QStringList listed(CadastroPadrao &w);
    void mapColumn(TRepForDet051 &w, int number, int column);
    void chooseTheWorkbook(const std::function<void()> &open);
    void importProducts(TRepForDet051 &w, int manufacturer, int firstLine, const QString &count);

    QString m_computer;
};

} // namespace repquib::testing::road

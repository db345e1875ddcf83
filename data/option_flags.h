#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The option switches of this computer: PARRAMETRO row 1, one character per
// position counted from 1, "S" on and "N" off unless a switch says otherwise.
// A stored string shorter than kLength is padded with "N" before use.
class ComputerFlags {
public:
    static constexpr int kLength = 65;

    // The switches of the own-company window, each with its position.
    enum Box { Preposto, Cnpj, AviPed, Aviso, FecPed, OrcPorPro, Ani, VenCli, Touch, EnvPed };
    static constexpr int kBoxCount = EnvPed + 1;

    ComputerFlags() : ComputerFlags(QString()) {}
    explicit ComputerFlags(const QString &stored);

    const QString &text() const { return m_text; }
    QChar at(int position) const;
    bool holds(int position, QChar value) const { return at(position) == value; }
    // Sets one position, padding the string when it is shorter.
    void set(int position, QChar value);

    static int position(Box box);
    // The character a box writes for its state.
    static QChar written(Box box, bool checked);
    bool boxChecked(Box box) const;
    void setBox(Box box, bool checked) { set(position(box), written(box, checked)); }

    // What the rest of the system reads.
    bool isProxy() const { return holds(38, QLatin1Char('S')); }
    bool keyboardOff() const { return holds(63, QLatin1Char('S')); }
    // The backup reminder at exit: "S" and "0" both show it.
    bool remindsBackup() const { return holds(43, QLatin1Char('S')) || holds(43, QLatin1Char('0')); }
    bool mailsIgnoringProgrammedDate() const { return holds(65, QLatin1Char('S')); }
    // A switch of the order window at its position ("S" on).
    bool orderSwitch(int position) const { return holds(position, QLatin1Char('S')); }

private:
    QString m_text;
};

// The option switches of one represented manufacturer: PAREMP.PARAMETRO of its
// code, 70 positions, "1" on and "0" off. Positions 11, 15, 34 and 35 also carry the
// order window's own switches, on as "S". A short string is padded with "0".
class ManufacturerFlags {
public:
    static constexpr int kLength = 70;

    // The switches of the own-company window's configuration panel.
    enum Box {
        ConPgt, ForPgt, Ord, NumCli, ProAll, Ven, OrdDes, CasaDecimalValor, BaiEst, ConPag, SemIpiST,
        Redespache, IpiMon, QtdEst, DatPro, TabPre, ConDat, DatEntVal, EscCol, Pro, PrzTab, Fat, EmpEst,
        LanModCor,
    };
    static constexpr int kBoxCount = LanModCor + 1;

    ManufacturerFlags() : ManufacturerFlags(QString()) {}
    explicit ManufacturerFlags(const QString &stored);

    // The string of a new manufacturer: 70 "0".
    static QString blank() { return QString(kLength, QLatin1Char('0')); }

    const QString &text() const { return m_text; }
    QChar at(int position) const;
    void set(int position, QChar value);
    bool isOn(int position) const { return at(position) == QLatin1Char('1'); }
    // A switch of the order window ("S" on).
    bool orderSwitch(int position) const { return at(position) == QLatin1Char('S'); }

    static int position(Box box);
    // A box shows checked on "1"; at the positions shared with the order window an
    // "S" shows it checked too.
    bool boxChecked(Box box) const;
    // Writes "1" or "0"; a box left as it was keeps the character stored.
    void setBox(Box box, bool checked);

    // "Campo do Pedido": item 0 "Previsao de entrega", item 1 "Data de faturamento".
    int campoDoPedido() const { return at(1) == QLatin1Char('1') ? 1 : 0; }
    void setCampoDoPedido(int item) { set(1, item != 0 ? QLatin1Char('1') : QLatin1Char('0')); }

    // What the order window reads.
    bool asksPaymentCondition() const { return isOn(3); }
    bool asksDeliveryForecast() const { return isOn(4); }
    bool programsByForecast() const { return isOn(19); }
    bool asksPriceTable() const { return isOn(20); }
    bool forecastIsDate() const { return isOn(22); }
    bool asksCollection() const { return isOn(23); }
    bool averageTermChoosesPriceTable() const { return isOn(25); }

    // What the order's figures depend on (position 15 holds either switch).
    bool cascadeOnItems() const { return orderSwitch(15); }      // "incida sobre os itens"
    bool valuedAtTypedPrices() const { return isOn(15); }        // the order value counts typed prices

    // What the order printouts read.
    bool showsFactoryClientCode() const { return isOn(6); }
    bool hidesSalesPerson() const { return isOn(9); }
    bool fourDecimalValues() const { return isOn(11); }

private:
    QString m_text;
};

// PARRAMETRO row 1: read whole, written whole.
ComputerFlags readComputerFlags(TDMTab &dm);
void writeComputerFlags(TDMTab &dm, const ComputerFlags &flags);
// One click on a computer switch: reads the string afresh (so what other windows
// stored meanwhile stays), sets the box and writes it back. Returns what was written.
ComputerFlags storeComputerBox(TDMTab &dm, ComputerFlags::Box box, bool checked);

// The PAREMP row of a manufacturer, added with 70 "0" when it is missing.
ManufacturerFlags readManufacturerFlags(TDMTab &dm, int code);
// Writes a manufacturer's string, adding its row when it is missing. Runs on the
// master-data connection, inside whatever transaction is open there.
void writeManufacturerFlags(TDMTab &dm, int code, const ManufacturerFlags &flags);

} // namespace repquib

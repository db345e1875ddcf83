#pragma once

#include "ui/template/period_state.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace repquib {

class PeriodCalendar;

// One date field of a period panel.
struct PeriodField {
    QString name;               // "DatPedIni"
    QString buttonName;         // the calendar button beside it: "SpeedButton23"
    QString label;              // the text above it
    QPoint calendarOffset;      // where the calendar opens, from the field's top left
    int monthsBackWhenEmpty = 0; // an empty field, on entering, becomes today minus these months
    bool refocusWhenInvalid = true; // leaving it with an invalid date brings the focus back
    QString rowCaption = {};    // a start field's: the line above its row of two fields
};

// The values in which the windows' period panels differ.
struct PeriodPanelParameters {
    QList<PeriodField> fields = startAndEnd();
    bool escHidesCalendar = true;  // Esc in the calendar hides it (writing its date)
    bool roundedCalendar = false;  // the calendar panel gets rounded corners
    std::function<QDate()> today;  // the clock; the system date when not set
    std::function<void(const QString &)> notice; // the message window when not set

    // The start and end fields (DatPedIni, DatPedFin) with their calendar buttons.
    static QList<PeriodField> startAndEnd(
        const QString &startLabel = QStringLiteral("Data inicial (data do pedido)"),
        const QString &endLabel = QStringLiteral("Data final (data do pedido)"));
    // Three pairs (DatPedIniA … DatPedFinC), one per column of the ABC-curve report, each
    // under the caption of its column; their empty start fields begin three, two and one
    // month back.
    static QList<PeriodField> threePairs();
};

// The period entry of the list and report windows: date fields masked "99/99/9999"
// holding dd/mm/yyyy, each with a calendar button, and the pop-up calendar Cal they
// share. The fields are laid out in rows of two (start, end); the calendar is a child
// of the work area given at construction, so it can open over the fields.
//
// A window adds the panel to its layout, connects tecladoPedido to its MostraTeclado
// (and, where Esc in the start field closes it, escNoPrimeiroCampo to FechaTela),
// calls periodoPadrao at its first activation and, when its report runs, refuses to
// go on unless periodoValido(); it then binds dataInicial() and dataFinal() as date
// parameters of its statement.
class PainelPeriodo : public QWidget {
    Q_OBJECT
public:
    explicit PainelPeriodo(QWidget *tela, PeriodPanelParameters parameters = {});
    ~PainelPeriodo() override;

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // Fields and their buttons by number, counted from 1 as CpoDat counts them.
    QLineEdit *campo(int number) const;
    QToolButton *botaoCalendario(int number) const;
    QLabel *rotulo(int number) const;
    // The caption above the row of a start field; null when it has none.
    QLabel *legendaDaLinha(int number) const;
    QLineEdit *DatPedIni() const { return campo(1); }
    QLineEdit *DatPedFin() const { return campo(2); }
    PeriodCalendar *Cal() const { return m_cal; }
    const PeriodState &state() const { return m_state; }

    // The default period: the start field twenty days before today, the end field today.
    void periodoPadrao();

    // A field's date; invalid unless its text is a complete dd/mm/yyyy date.
    QDate data(int number) const;
    QDate dataInicial() const { return data(1); }
    QDate dataFinal() const { return data(2); }

    // Whether every field holds a valid date. Otherwise shows "Data Inválida", puts
    // the focus into the first bad field and returns false: the report must not run.
    bool periodoValido();

    // Opens the calendar for a field at the field's place plus its offset, on the
    // stored date (today when none).
    void AbreCalendario(int number);
    // Writes the stored date into the served field and gives that field the focus.
    void PoeDataNoCampo();

Q_SIGNALS:
    // A double click in a date field asks for the on-screen keyboard.
    void tecladoPedido();
    // Esc in the first field, where the panel has no field to go back to.
    void escNoPrimeiroCampo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field {
        PeriodField settings;
        QLineEdit *edit = nullptr;
        QToolButton *button = nullptr;
        QLabel *label = nullptr;
        QLabel *rowCaption = nullptr;
        bool inside = false;        // entered and not yet left
        bool keepText = false;      // the next focus is the return after a notice
        bool leaveCheckPending = false;
    };

    void buildField(Field &field, int number);
    int numberOf(const QObject *object) const;
    Field *fieldByNumber(int number);
    QDate today() const;
    void notify(const QString &text) const;

    void enterField(int number, QFocusEvent *event);
    void leaveField(int number);
    void checkLeftField(int number);
    void refuse(int number);
    void giveFocusBack(int number);
    bool handleFieldKey(int number, int key);

    void writeAndHideCalendar();
    void calendarLeft();

    PeriodPanelParameters m_parameters;
    std::vector<Field> m_fields;
    PeriodCalendar *m_cal = nullptr;
    PeriodState m_state;
    bool m_movingFocus = false; // the panel itself moves the focus out of the calendar
};

} // namespace repquib

#pragma once

#include "registrations/code_field.h"

#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace repquib {

class TDMTab;

// How one window's manufacturer code field behaves where the windows differ.
struct VarianteRepresentada {
    enum class AposEscolha {
        SoCodigo,               // a pick only writes the code; the check runs when the box is left
        Confere,                // a pick is checked at once
        ConfereMesmoSemLeitura, // as Confere, and the button also checks after a failed read
    };
    int janela = 0;                 // the window's number
    QString caixa;                  // the code box's name
    AposEscolha aposEscolha = AposEscolha::SoCodigo;
    QString falhaBotao = QStringLiteral("0"); // the box's text when the button's pick cannot be read
    QString falhaF2 = QStringLiteral("0");    // the same for the F2 key
    bool focaNaFalha = false;       // the box is focused after a failed read
    QString inexiste = QStringLiteral("Registro Inexiste"); // a code REPRES does not hold
    QString vazio;                  // an empty box: this message and nothing else; empty: the box gets "0"
    QString rotuloZero;             // the name label for code 0; empty: the label is left as it is
    bool zeroFocaGrade = true;      // code 0 moves the focus to the window's grid
    bool atualizaNoZero = false;    // the window's refresh runs for code 0 too
    bool reabreSempre = false;      // QRep is reopened on all manufacturers at every check
    bool vazioAbreConsulta = false; // an empty box opens the lookup before the check
    bool zeroSemRepresentada = true; // "0" names no manufacturer; else it is checked as any code
};

// The windows that carry the field, each with its differences.
const std::vector<VarianteRepresentada> &variantesRepresentada();
// One window's variant; a window that is not listed gets the payment-condition window's.
VarianteRepresentada varianteRepresentada(int janela);

// The manufacturer code field: a code box, its "F2" button and the name label LR.
// F2 or the button open the manufacturer lookup and take the code of its pick;
// leaving the box checks the code in REPRES, shows the name and lets the window
// refresh its list for that code. "0" or an empty box name no manufacturer.
class BuscaRepresentada : public CampoDeCodigo {
    Q_OBJECT
public:
    BuscaRepresentada(TDMTab &dm, QLineEdit *caixa, QAbstractButton *f2, QLabel *LR, VarianteRepresentada variante,
                      QChar *key2);

    QLineEdit *caixa() const { return m_caixa; }
    const VarianteRepresentada &variante() const { return m_variante; }
    // The code in the box; 0 when it holds none or no number.
    int codigo() const;

    // What the window adds.
    std::function<void()> fechaJanela;     // Esc in the box
    std::function<void()> entrada;         // entering the box: the window resets
    std::function<void(int code)> atualiza; // the window's list for a code
    std::function<void()> focoZero;        // code 0: the focus goes to the window's grid
    std::function<void()> aposAchar;       // a known code, after the check (a window may move on)
    std::function<void()> aposEscolha;     // after a pick was checked

    // Handlers.
    void SpeedButton3Click();
    void F2Key();
    void Enter();
    // The exit check; true when the code is known or names no manufacturer.
    bool Exit();
    // Puts the focus back on the box without its enter step.
    using CampoDeCodigo::voltaParaCampo;

protected:
    void focoEntrou() override { Enter(); }
    void focoSaiu() override { Exit(); }
    void teclaF2() override { F2Key(); }

private:
    // The lookup; false when its pick could not be read.
    bool escolhe(const QString &falha);
    void reabreRepresentadas();

    TDMTab &m_dm;
    QLineEdit *m_caixa;
    QLabel *m_LR;
    VarianteRepresentada m_variante;
    QChar *m_key2;
};

} // namespace repquib

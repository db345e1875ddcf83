#pragma once

#include "data/option_flags.h"
#include "registrations/own_company.h"
#include "ui/template/screen_template.h"

#include <QHash>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;

namespace repquib {

// The agency's own company: its data, logo, general password, the order and
// commission settings of its REPRES row, its option flags, and this computer's flags
// (which store themselves at each click).
class TRepForDet021 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet021(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet021() override;

    QLineEdit *field(const QString &name) const { return m_edits.value(name); }
    QComboBox *group(const QString &name) const { return m_groups.value(name); }
    QCheckBox *box(const QString &name) const { return m_boxes.value(name); }

    QLineEdit *Senha = nullptr;
    QLineEdit *SenhaConfirma = nullptr;
    QPlainTextEdit *Observacao = nullptr;
    QPlainTextEdit *ObservacaoOrc = nullptr;
    QLabel *Logo = nullptr;
    QPushButton *Grava1 = nullptr;
    QPushButton *Man = nullptr;
    QStackedWidget *Paginas = nullptr;
    QRadioButton *Pag1 = nullptr;
    QRadioButton *Pag2 = nullptr;
    QChar Key2; // the last key typed in Nome, Senha or SenhaConfirma
    std::array<QCheckBox *, ComputerFlags::kBoxCount> computerBoxes{};
    std::array<QCheckBox *, ManufacturerFlags::kBoxCount> manufacturerBoxes{};

    // Loads the records into the controls (the first activation does it).
    void CarregaRegistros();
    // "GRAVA": false when the save was refused or failed.
    bool Grava1Click();
    // Takes a logo file; false when it cannot be read.
    bool escolheLogo(const QString &fileName);

    // The two pages: the company's data, and the logo and switches.
    void Pag1Click();
    void Pag2Click();
    // Leaving the password fields: a stored password asks for the old one.
    void SenhaExit();
    bool SenhaConfirmaExit();
    // Whether a general password was stored when the window loaded.
    bool senhaGravada() const { return m_hasPassword; }

protected:
    void pointA() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    void buildPageButtons();
    void installKeys();
    QWidget *buildPage1();
    QWidget *buildPage2();
    QWidget *buildPanels();
    // The fields of text columns take their columns' widths.
    void limitTextFields();
    QLineEdit *addEdit(QFormLayout *form, const char *name, const QString &caption, int maxLength,
                       int letters = 1);
    QComboBox *addGroup(QFormLayout *form, const char *name, const QString &caption, const QStringList &items);
    QCheckBox *addBox(QLayout *layout, const char *name, const QString &caption);
    OwnCompany fromControls() const;
    void toControls(const OwnCompany &c);

    OwnCompany m_company;
    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QComboBox *> m_groups;
    QHash<QString, QCheckBox *> m_boxes;
    bool m_loading = false;
    bool m_hasPassword = false;
    QScrollArea *m_pages = nullptr;
    QWidget *m_confirmaLabel = nullptr;
};

extern TRepForDet021 *RepForDet021;

} // namespace repquib

#pragma once

#include "catalogue/product_record.h"
#include "ui/template/screen_template.h"

#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QToolButton;

namespace repquib {

class GradeDaConsulta;
class ProdutoGradeModel;

// The product registration: page 1 types a product of a class and collection of the
// current manufacturer and saves it; page 2 lists them, picks one for alteration,
// finds one through the product lookup and deletes one or all of the list.
class TRepForDet032 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet032(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet032() override;

    // Window fields.
    int Cond = 0; // 0 include, 1 alter
    int ErroGra = 0;
    QChar Key2;
    int SeqUsu = 0;
    int CodLinPro = 0;
    int CodClaPro = 0;
    int SeqPro = 0;
    int CorOri = 0;
    int TipCon = 0;
    std::vector<int> VCon;

    // Page 1.
    QLineEdit *CodigoRepN = nullptr;
    QLineEdit *CodCla = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QLabel *LC = nullptr;
    QLineEdit *Colecao = nullptr;
    QPushButton *SpeedButton6 = nullptr;
    QLineEdit *COD_DA_FABRICA = nullptr;
    QLineEdit *UNIDADE = nullptr;
    QLineEdit *COD_BARRA = nullptr;
    QLineEdit *PRECO_VENDA = nullptr;
    QLineEdit *PreMin = nullptr;
    QLineEdit *PreCom = nullptr;
    QLineEdit *PERCIPI = nullptr;
    QLineEdit *SUBTRI = nullptr;
    QLineEdit *PERCOM = nullptr;
    QLineEdit *Altura = nullptr;
    QLineEdit *Largura = nullptr;
    QLineEdit *Profundidade = nullptr;
    QLineEdit *SaldoEstoque = nullptr;
    QTableWidget *MemoCor = nullptr;
    QLineEdit *EMBALAGEM1 = nullptr;
    QLineEdit *DESCRICAO = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QButtonGroup *Ativado = nullptr;
    QButtonGroup *LanPorRef = nullptr;
    QCheckBox *AutCor = nullptr;
    QCheckBox *AutPre = nullptr;
    QCheckBox *AutTam = nullptr;
    QLabel *Sit = nullptr;
    QFrame *TelaCon = nullptr;
    QListWidget *LBCON = nullptr;
    QPushButton *SpeedButton16 = nullptr; // "SELECIONA"
    QPushButton *SpeedButton17 = nullptr; // "CANCELA"
    QTimer *Timer1 = nullptr;

    // Bottom bar.
    QPushButton *CadClasse = nullptr;
    QPushButton *AssCor = nullptr;
    QPushButton *CadCores = nullptr;
    QPushButton *CadReg = nullptr;
    QPushButton *CadColecao = nullptr;
    QPushButton *CadTra = nullptr;
    QPushButton *SpeedButton2 = nullptr; // "Consulta"

    // Page switch.
    QRadioButton *Pag1 = nullptr;
    QRadioButton *Pag2 = nullptr;
    QStackedWidget *Paginas = nullptr;

    // Page 2.
    QFrame *Tela2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;  // "SELECIONA PARA ALTERAR"
    QPushButton *SpeedButton12 = nullptr; // "ELIMINA REGISTRO POSICIONADO"
    QPushButton *SpeedButton8 = nullptr;  // "ELIMINA TODOS"
    QToolButton *SpeedButton5 = nullptr;  // previous row
    QToolButton *SpeedButton7 = nullptr;  // next row
    QProgressBar *ActivityIndicator1 = nullptr;
    QLabel *Label18 = nullptr;
    QLabel *MosPro = nullptr;

    ProdutoStore &store() { return m_store; }
    ProdutoGradeModel &gradeModel() const { return *m_model; }

    // Routines.
    void AbreTabelas();
    void LimpaCampos();
    void ApagaCampos();
    void ConfereCampos();
    void CarregaRegistro();
    void AtualizaGrade();
    void MostraColecoes();
    void EscolheColecao();
    void FechaColecoes();
    void mostraGrade();

    // Handlers.
    void BitBtn2Click();
    void ClassLookup();
    void Timer1Timer();
    void AssociaClick(int window);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton12Click();
    void SpeedButton8Click();
    void DBGrid1TitleClick(int column);
    void MostraPagina1();
    void MostraPagina2();

    int representada() const;
    CamposProduto campos() const;
    QStringList coresDaLista() const;

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEntryPage(QWidget *page);
    void buildListPage();
    void buildBars();
    QLineEdit *campoTexto(const char *name, int maxLength, bool upper = true);
    QLineEdit *campoValor(const char *name);
    void CodClaEnter();
    void CodClaExit();
    void ColecaoEnter();
    void ColecaoExit();
    void CodDaFabricaEnter();
    void CodDaFabricaExit();
    void valorExit(QLineEdit *field);
    // The group box of a radio group's buttons.
    static QWidget *grupo(const QButtonGroup *group);
    // The fields a product fills, each with the PRODUTO column it shows.
    std::vector<std::pair<QWidget *, QString>> camposDoProduto() const;
    // Forgets what the fields were filled with: the fields of a new product.
    void esqueceLidos();
    void limpaCores();
    // The colour list from the product on which QPro stands.
    void carregaCores();
    void abreAssociacao(int window);
    void mostraSit(const QString &text, int points);
    void voltaPara(QWidget *field);

    ProdutoStore m_store;
    ProdutoGradeModel *m_model = nullptr;
    GradeDaConsulta *m_grade = nullptr;
    std::vector<QLineEdit *> m_valores;
    QWidget *m_returning = nullptr;
    QVariant m_fornecedorLido; // COD_DO_FORNECEDOR of the product read
};

extern TRepForDet032 *RepForDet032;

} // namespace repquib

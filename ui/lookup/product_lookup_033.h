#pragma once

#include "ui/lookup/lookup_window.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace repquib {

class ProductDetails;
class ProductLookupSearch;

// The product lookup: picks a product of the catalogue into QPro by factory code,
// description, collection or bar code, narrowed by a class and a collection, and shows
// the sizes, colours and prices of the product under the cursor. It stays out of the
// open-window registry.
class TRepForDet033 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet033(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet033() override;

    // Set by the caller (zero or empty: nothing asked).
    int CodLinhaS = 0;    // the product to stand on: COD_LINHA, COD_CLASSE, SEQ_USUARIO
    int CodClasseS = 0;
    int SeqUsuarioS = 0;
    int NumLer = 0;       // rows moved forward before standing on it
    QString FilProTra;    // factory code searched at start
    QString FilColTra;    // collection filtered at start
    int FilClaTra = 0;    // non-zero: the class of QCla's current row is filtered at start
    int FilRepTra = 0;    // the manufacturer whose products are listed

    // The filters in force.
    int FilCla() const;
    QString FilCol() const;
    int FilRep() const;

    // Components of the window beyond the template's.
    QFrame *Tela2 = nullptr;
    QLabel *FCla = nullptr;
    QLabel *FCol = nullptr;
    QLabel *Label1 = nullptr;
    QTableView *DBGrTamPro = nullptr;
    QTableView *DBGrPrePro = nullptr;
    QTableView *DBGrCorPro = nullptr;
    QPushButton *VerPed = nullptr;        // "Classe"
    QPushButton *CadReg = nullptr;        // "Coleção"
    QPushButton *SpeedButton2 = nullptr;  // "Desfaz" the class filter
    QPushButton *SpeedButton3 = nullptr;  // "Desfaz" the collection filter
    QToolButton *SpeedButton11 = nullptr; // the grid's selected column one to the right
    QToolButton *SpeedButton12 = nullptr; // one to the left

    // The class and collection buttons: the lookup is opened, then its pick is read.
    void VerPedClick();
    void CadRegClick();
    // The pick of the class lookup (QCla) or the collection lookup (QLin) becomes the
    // filter; an unreadable pick leaves no filter.
    void classPicked();
    void collectionPicked();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void moveSelectedColumn(int delta);

    const ProductDetails &details() const { return *m_details; }

protected:
    void pointA() override;
    void pointB() override;
    void keyboardShown(bool shown) override;
    void currentRowChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildProductContent();
    ProductLookupSearch &products() const;
    void refreshDetails(bool force);

    std::unique_ptr<ProductDetails> m_details;
    std::vector<LookupGridModel *> m_detailModels;
};

// The open window of the class, null while none is open.
extern TRepForDet033 *RepForDet033;

} // namespace repquib

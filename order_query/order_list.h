#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace repquib {

// One row of an order list (TCapPed): the mark and what the search copied of the order.
struct PedidoListado {
    QString SEL;               // " " or "" not marked, "X" marked, "C" cancelled
    int PEDIDO = 0;
    QVariant PEDIDOVENDEDOR;   // the sender's order number; null when the order has none
    QString REPRESENTADA;      // text of 60
    QString CLIENTE;           // text of 60
    QString CondicaoPagamento; // text of 50
    QDate DataPedido;
    QString DataEntrega;       // text of 30
    QString DesMul;            // text of 80
    double ValorPedido = 0;
    QDate DataProgramacao;     // null: no programmed date
    int CODIGOREP = 0;         // the manufacturer
    double Qtd = 0;            // total quantity
    double ValorEntregue = 0;  // invoiced so far
    double SaldoPedido = 0;    // still to invoice
    std::optional<double> TotIpi;    // the order's IPI; missing when the order has none stored
    std::optional<double> TotSubTri; // its tax substitution, likewise
    double PerComRep = 0;      // the manufacturer's commission percentage stored on the order
    int CodigoVendedor = 0;

    bool marcado() const { return SEL == QLatin1String("X"); }
    bool cancelado() const { return SEL == QLatin1String("C"); }
};

// What a double click on a row did.
enum class Marcacao { Marcado, Desmarcado, Recusado };

// The order list of the list windows (ListaPedidos): rows kept in ascending order
// number whatever order they arrive in, a current row, the marks and a filter that
// shows only the marked rows. It is also the model of the window's grid: each window
// names the columns it shows and which rows are drawn in red.
class ListaPedidos : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Campo {
        SEL, PEDIDO, PEDIDOVENDEDOR, REPRESENTADA, CLIENTE, CondicaoPagamento, DataPedido,
        DataEntrega, DesMul, ValorPedido, DataProgramacao, Qtd, ValorEntregue, SaldoPedido
    };
    struct Coluna {
        Campo campo;
        QString titulo;
        int largura = 0; // pixels; 0: the grid's choice
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
        QColor cor;      // invalid: the row's colour
        bool negrito = false;
    };

    explicit ListaPedidos(QList<Coluna> colunas, QObject *parent = nullptr);

    const QList<Coluna> &colunas() const { return m_colunas; }
    // Rows drawn in red (cancelled orders, programmed orders...).
    void setVermelho(std::function<bool(const PedidoListado &)> vermelho) { m_vermelho = std::move(vermelho); }

    // Empties the list (a new search).
    void limpa();
    // Adds a row at its place by order number and makes it the current row.
    void acrescenta(const PedidoListado &pedido);

    // The rows that the filter lets through, in ascending order number.
    int quantidade() const { return static_cast<int>(m_visiveis.size()); }
    bool vazia() const { return m_visiveis.empty(); }
    const PedidoListado &linha(int visivel) const;
    // Every row, filtered or not.
    const std::vector<PedidoListado> &todas() const { return m_linhas; }

    // The current row among the visible ones; -1 with none.
    int atual() const { return m_atual; }
    const PedidoListado *linhaAtual() const;
    bool irPara(int visivel);
    bool primeira() { return irPara(0); }
    bool ultima() { return irPara(quantidade() - 1); }
    bool proxima() { return irPara(m_atual + 1); }
    bool anterior() { return irPara(m_atual - 1); }

    // Double click: a cancelled row is refused; "X" becomes empty, anything else "X".
    Marcacao alternaMarca(int visivel);
    // "Seleciona todos" / "Tira Seleção": lift the filter and set the mark of every row
    // that is not cancelled; the list ends on its last row.
    void marcaTodos();
    void tiraSelecao();
    // Sets the mark of an order (no change for a cancelled one).
    void defineMarca(int pedido, const QString &marca);

    // The marked rows, in ascending order number.
    QList<PedidoListado> marcados() const;
    // Shows only the marked rows, or all of them again; the current row goes to the first.
    void filtraMarcados(bool ligado);
    bool filtrado() const { return m_soMarcados; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A field as the grid shows it: dates and amounts in the locale's formats.
    static QString texto(const PedidoListado &pedido, Campo campo);

Q_SIGNALS:
    void atualMudou(int visivel);

private:
    void refiltra();
    void marcaTudo(const QString &marca);

    QList<Coluna> m_colunas;
    std::function<bool(const PedidoListado &)> m_vermelho;
    std::vector<PedidoListado> m_linhas;
    std::vector<int> m_visiveis; // indexes into m_linhas
    int m_atual = -1;
    bool m_soMarcados = false;
};

} // namespace repquib

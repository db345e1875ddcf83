#include "stock/load_allocation.h"

#include "orders/money_text.h"

#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace repquib {

namespace {

// Earliest expiry first; a lot without a date comes first, as the engine orders nulls;
// equal dates by lot ID.
bool expiraAntes(const Lote *a, const Lote *b)
{
    if (a->dataVencimento.isValid() != b->dataVencimento.isValid())
        return !a->dataVencimento.isValid();
    if (a->dataVencimento != b->dataVencimento)
        return a->dataVencimento < b->dataVencimento;
    return a->id < b->id;
}

// A manufacturer's product: its code (the order's and the lot's CODIGOFORNECEDOR) and its
// factory code. Factory codes are not unique across manufacturers.
using ProdutoDoFornecedor = QPair<int, QString>;

// The supplier under which the lots that serve every manufacturer are kept.
constexpr int kQualquerFornecedor = -1;

// The lots with stock of each manufacturer's product, and (under kQualquerFornecedor)
// of each factory code the lots that serve every manufacturer, in the order they are taken.
QHash<ProdutoDoFornecedor, std::vector<const Lote *>> lotesPorProduto(const std::vector<Lote> &lotes)
{
    QHash<ProdutoDoFornecedor, std::vector<const Lote *>> porProduto;
    for (const Lote &lote : lotes) {
        if (roundMoney(lote.estoque) <= 0)
            continue;
        const int fornecedor = serveTodasRepresentadas(lote.codigoFornecedor) ? kQualquerFornecedor : lote.codigoFornecedor;
        porProduto[{fornecedor, lote.codPro}].push_back(&lote);
    }
    for (auto &lista : porProduto)
        std::stable_sort(lista.begin(), lista.end(), expiraAntes);
    return porProduto;
}

// The lots a manufacturer's product takes from: its own and those that serve every
// manufacturer, in the order they are taken.
std::vector<const Lote *> lotesDoProduto(const QHash<ProdutoDoFornecedor, std::vector<const Lote *>> &porProduto,
                                         int fornecedor, const QString &produto)
{
    std::vector<const Lote *> lotes = porProduto.value({fornecedor, produto});
    if (fornecedor == kQualquerFornecedor)
        return lotes;
    const std::vector<const Lote *> deQualquer = porProduto.value({kQualquerFornecedor, produto});
    if (deQualquer.empty())
        return lotes;
    const std::size_t proprios = lotes.size();
    lotes.insert(lotes.end(), deQualquer.begin(), deQualquer.end());
    std::inplace_merge(lotes.begin(), lotes.begin() + static_cast<std::ptrdiff_t>(proprios), lotes.end(), expiraAntes);
    return lotes;
}

// An order's lines in item order.
std::vector<const LinhaCarga *> porItem(const PedidoDaCarga &pedido)
{
    std::vector<const LinhaCarga *> linhas;
    for (const LinhaCarga &linha : pedido.linhas)
        linhas.push_back(&linha);
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaCarga *a, const LinhaCarga *b) { return a->itemPed < b->itemPed; });
    return linhas;
}

void acrescentaLinha(QString &texto, const QString &linha)
{
    if (linha.isEmpty())
        return;
    if (!texto.isEmpty())
        texto += QLatin1Char('\n');
    texto += linha;
}

// Builds the allocation one line at a time, keeping the running numbers and where
// each lot and each product already has its row.
class Alocador {
public:
    Alocador(const std::vector<Lote> &lotes, const QHash<QString, ClasseDoProduto> &classes)
        : m_lotes(lotesPorProduto(lotes)), m_classes(classes)
    {
    }

    void aloca(const PedidoDaCarga &pedido, const LinhaCarga &linha)
    {
        const double quantidade = roundMoney(linha.qtdPed);
        if (quantidade <= 0)
            return;
        const std::vector<const Lote *> &lotes = lotesDe({pedido.codigoFornecedor, linha.produto});
        if (lotes.empty())
            semLote(pedido, linha, quantidade);
        else
            dosLotes(pedido, linha, quantidade, lotes);
    }

    AlocacaoCarga resultado;

private:
    const std::vector<const Lote *> &lotesDe(const ProdutoDoFornecedor &produto)
    {
        auto found = m_lotesDoProduto.find(produto);
        if (found == m_lotesDoProduto.end())
            found = m_lotesDoProduto.insert(produto, lotesDoProduto(m_lotes, produto.first, produto.second));
        return *found;
    }

    void semLote(const PedidoDaCarga &pedido, const LinhaCarga &linha, double quantidade)
    {
        // One row for each manufacturer's product without lots, at its first line.
        const ProdutoDoFornecedor produto{pedido.codigoFornecedor, linha.produto};
        if (m_semLote.contains(produto)) {
            somaAoResumo(linha.produto, quantidade);
            return;
        }
        m_semLote.insert(produto);
        LinhaLote row;
        row.Id = ++m_numero;
        row.Chave = linha.produto;
        row.CodFor = pedido.codigoFornecedor;
        row.Lote = LinhaLote::semLote();
        row.Produto = linha.produto;
        row.DataVencimento = QStringLiteral("SEM DATA");
        row.Carga = 0;
        row.Pedido = linha.pedido;
        row.ItemPed = linha.itemPed;
        resultado.TLote.push_back(row);
        if (somaAoResumo(linha.produto, quantidade))
            return;
        const ClasseDoProduto classe = m_classes.value(linha.produto);
        novoResumo(linha, quantidade, classe, classe.descricaoClasse + QStringLiteral("SEM DATA") + linha.produto,
                   QString());
    }

    void dosLotes(const PedidoDaCarga &pedido, const LinhaCarga &linha, double quantidade,
                  const std::vector<const Lote *> &lotes)
    {
        double falta = quantidade;
        QString ultimoLote;
        for (const Lote *lote : lotes) {
            if (falta <= 0)
                break;
            const double carga = std::min(falta, roundMoney(lote->estoque - m_tomadoDoLote.value(lote->id)));
            if (carga <= 0)
                continue;
            m_tomadoDoLote[lote->id] = roundMoney(m_tomadoDoLote.value(lote->id) + carga);
            // Each order books what it takes from a lot on a row of its own.
            const auto existente = m_linhaDoLote.constFind({lote->id, linha.pedido});
            if (existente != m_linhaDoLote.constEnd()) {
                LinhaLote &row = resultado.TLote[*existente];
                row.Carga = roundMoney(row.Carga + carga);
            } else {
                LinhaLote row;
                row.Id = ++m_numero;
                row.Chave = lote->dataVencimento.toString(QStringLiteral("yyyyMMdd")) + lote->lote;
                row.Lote = lote->lote;
                row.Produto = linha.produto;
                row.DataVencimento = lote->dataVencimento.toString(QStringLiteral("dd/MM/yyyy"));
                row.QTDLOTE = lote->estoque;
                row.Carga = carga;
                row.Pedido = linha.pedido;
                row.ItemPed = linha.itemPed;
                row.CodFor = pedido.codigoFornecedor;
                row.IdLote = lote->id;
                m_linhaDoLote.insert({lote->id, linha.pedido}, static_cast<int>(resultado.TLote.size()));
                resultado.TLote.push_back(row);
            }
            falta = std::max(0.0, roundMoney(falta - carga));
            ultimoLote = lote->lote;
        }
        if (falta > 0) {
            LinhaLote row;
            row.Id = ++m_numero;
            row.Chave = linha.produto;
            row.Lote = LinhaLote::falta();
            row.Produto = linha.produto;
            row.DataVencimento = QStringLiteral("SEM SALDO NOS LOTES");
            row.QTDLOTE = 0;
            row.Carga = falta;
            row.CodFor = pedido.codigoFornecedor;
            resultado.TLote.push_back(row);
        }
        if (somaAoResumo(linha.produto, quantidade))
            return;
        const ClasseDoProduto classe = m_classes.value(linha.produto);
        novoResumo(linha, quantidade, classe, classe.descricaoClasse,
                   ultimoLote.isEmpty() ? lotes.front()->lote : ultimoLote);
    }

    // Adds the quantity to the factory code's summary row; false when it has none yet.
    bool somaAoResumo(const QString &produto, double quantidade)
    {
        const auto found = m_resumoDoProduto.constFind(produto);
        if (found == m_resumoDoProduto.constEnd())
            return false;
        ResumoClasse &row = resultado.TRepresentatividade2[*found];
        row.QTDTOTAL = roundMoney(row.QTDTOTAL + quantidade);
        return true;
    }

    void novoResumo(const LinhaCarga &linha, double quantidade, const ClasseDoProduto &classe, const QString &chave,
                    const QString &lote)
    {
        ResumoClasse row;
        row.Id = ++m_numeroResumo;
        row.Chave = chave;
        row.Lote = lote;
        row.Produto = linha.produto;
        row.Descricao = linha.descricaoProduto;
        row.QTDTOTAL = quantidade;
        row.CodCla = classe.codCla;
        row.DescricaoClasse = classe.descricaoClasse;
        m_resumoDoProduto.insert(linha.produto, static_cast<int>(resultado.TRepresentatividade2.size()));
        resultado.TRepresentatividade2.push_back(row);
    }

    QHash<ProdutoDoFornecedor, std::vector<const Lote *>> m_lotes;
    QHash<ProdutoDoFornecedor, std::vector<const Lote *>> m_lotesDoProduto; // what each product takes from
    const QHash<QString, ClasseDoProduto> &m_classes;
    QHash<QPair<int, int>, int> m_linhaDoLote;     // lot ID and order -> their row in TLote
    QHash<int, double> m_tomadoDoLote;             // lot ID -> what the load takes from it
    QSet<ProdutoDoFornecedor> m_semLote;           // products that have their "SEMLOTE" row
    QHash<QString, int> m_resumoDoProduto;         // factory code -> its row in TRepresentatividade2
    int m_numero = 0;
    int m_numeroResumo = 0;
};

} // namespace

QString linhaObservacao(int pedido, const QString &observacao)
{
    const QStringList linhas = observacao.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const QString l1 = linhas.value(0);
    const QString l2 = linhas.value(1);
    if (l1.isEmpty() && l2.isEmpty())
        return {};
    QString texto = QStringLiteral("Ped.: %1 ==> ").arg(pedido);
    if (!l1.isEmpty() && !l2.isEmpty())
        return texto + l1 + QStringLiteral("  /  ") + l2;
    return texto + (l1.isEmpty() ? l2 : l1);
}

AlocacaoCarga RemontaCargaClasse(const std::vector<PedidoDaCarga> &pedidos, const std::vector<Lote> &lotes,
                                 const QHash<QString, ClasseDoProduto> &classes)
{
    Alocador alocador(lotes, classes);
    for (const PedidoDaCarga &pedido : pedidos) {
        acrescentaLinha(alocador.resultado.ObsTodas, linhaObservacao(pedido.pedido, pedido.observacao));
        for (const LinhaCarga *linha : porItem(pedido))
            alocador.aloca(pedido, *linha);
    }
    return std::move(alocador.resultado);
}

ResumoCargaProduto RemontaCargaProduto(const std::vector<PedidoDaCarga> &pedidos)
{
    ResumoCargaProduto resumo;
    QHash<QString, int> linhaDoProduto;
    for (const PedidoDaCarga &pedido : pedidos) {
        acrescentaLinha(resumo.ObsTodas, linhaObservacao(pedido.pedido, pedido.observacao));
        for (const LinhaCarga *linha : porItem(pedido)) {
            const auto found = linhaDoProduto.constFind(linha->produto);
            if (found != linhaDoProduto.constEnd()) {
                ResumoProduto &row = resumo.TRepresentatividade[*found];
                row.Qtd = roundMoney(row.Qtd + linha->qtdPed);
                continue;
            }
            linhaDoProduto.insert(linha->produto, static_cast<int>(resumo.TRepresentatividade.size()));
            resumo.TRepresentatividade.push_back({linha->produto, linha->descricaoProduto, roundMoney(linha->qtdPed),
                                                  resumo.ObsTodas});
        }
    }
    return resumo;
}

} // namespace repquib

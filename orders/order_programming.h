#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace repquib {

class TDMTab;

struct ProgrammedOrder {
    int pedido = 0;
    QDate dataProgramacao;
};

struct FollowUpResult {
    bool done = false;
    QString refusal;
    int pedido = 0; // the follow-up order
};

struct UndoResult {
    QString message; // what to tell the user; empty for none
    bool changed = false;
};

// Programmed orders (panel TelaPro): an order programmed for a date, follow-up orders
// made from it for its client and manufacturer with or without its items, and the
// undoing of both. Each operation writes in one transaction per database, committed
// together; a database error (DbError) leaves both as they were.
class OrderProgramming {
public:
    explicit OrderProgramming(TDMTab &dm) : m_dm(dm) {}

    // Programs the order itself: PROGRAMADO its own number, DATAPROGRAMACAO the date.
    // Runs in the caller's transaction when one is open. False when no row changed.
    bool GravaProgramacaoPedido(int pedido, const QDate &date);

    // "Programar  este ped.": refused with "DATA PROGRAMAÇÃO INVÁLIDA" for a date that
    // does not convert or an update that fails; returns the refusal or empty.
    QString programThis(int pedido, const QDate &date);

    // The orders programmed from an order, the list of the panel.
    std::vector<ProgrammedOrder> programmedFrom(int pedido);

    // "Programar um novo pedido com/sem itens": a new order dated today for the
    // origin's client and manufacturer, pointing back to the origin, with the
    // origin's header, order cascade and, with items, its items and item cascades.
    FollowUpResult CriaPedidoProgramado(int origin, int codRep, const QDate &date, const QString &remark,
                                        bool withItems);

    // "Desfazer program.": on the open order's own row its programming is cleared;
    // on a follow-up order the order is deleted as "ELIMINAR O PEDIDO" does (refused
    // for an invoiced or loaded order, stock given back).
    UndoResult undo(int openPedido, int selectedPedido);

    static QString invalidDateMessage(); // "DATA PROGRAMAÇÃO INVÁLIDA"
    static QString undoneMessage();      // "Programação foi desfeita"
    static QString undoQuestion(int pedido);

private:
    TDMTab &m_dm;
};

} // namespace repquib

#pragma once

#include <QString>

namespace repquib {

class FbConnection;

// This computer's identity among the computers that send orders to the central office: made once,
// at random, and kept in its local database, which no update from the central office replaces.
// Every computer taking orders for a sales person numbers them from 1; the central office tells
// their orders of one number apart by it. Throws DbError.
QString sendingComputer(FbConnection &local);

} // namespace repquib

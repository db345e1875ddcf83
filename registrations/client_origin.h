#pragma once

#include <QList>
#include <QSet>

namespace repquib {

class FbConnection;

// Whether a client is this computer's own or the central office's of its code. A client
// registered here, by any road that makes a new client, is this computer's own (CLILOC): another
// person than the client the central office may later register under that code, unless that
// one is it by its CPF or CNPJ or, without one, by the orders sent from here that come back on it.
// A client without the mark came from the central office (but one a database held when it got the
// marks, of unknown origin: clientsOfUnknownOrigin) (an update file, a pull, a
// general update), and stays the central office's when a pull keeps it because the server lacks
// it (the server lists only the sales person's clients). The mark goes with its client. Only this
// module reads or writes the marks.

// Marks the clients (of the main database) as this computer's own; one marked already stays so,
// and a code without a client is no client to mark. Throws DbError.
void markClientsMadeHere(FbConnection &main, const QList<int> &codes);

// The clients marked as this computer's own. Throws DbError.
QSet<int> clientsMadeHere(FbConnection &main);

// Takes every mark off in a main database that comes whole from the central office (its clients
// are all the central office's), those of clients kept absent from the server too; a database
// without the marks' tables is left as it is. Throws DbError.
void forgetClientsMadeHere(FbConnection &main);

// A client of the central office kept by a pull though the server lacked it (CLIAUSCEN): a client
// made before clients were marked here looks the same, and without a CPF or CNPJ the server's
// client listed later under its code is it only under the same name. Marks the clients given, but
// those made here (of their own mark) and codes without a client. Throws DbError.
void markClientsKeptAbsent(FbConnection &main, const QList<int> &codes);
// The clients so marked. Throws DbError.
QSet<int> clientsKeptAbsent(FbConnection &main);

// The clients a database held when it got the marks above (CLIORIDES, marked by the schema's
// upgrade): made here or received, nothing tells. Without a CPF or CNPJ the central office's client
// of its code is such a client only under the same name, never one the code page makes alike; any
// other keeps both. Throws DbError.
QSet<int> clientsOfUnknownOrigin(FbConnection &main);

} // namespace repquib

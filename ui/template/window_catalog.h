#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

namespace repquib {

// The one place that knows how to open each window of the system, and how to run
// each operation that other subsystems provide. A window opens modally with its
// inputs set, and returns what the caller reads back after it has closed.
using WindowOpener = std::function<QVariantMap(const QVariantMap &inputs)>;

// Windows by number ("RepForDet" + the three-digit number); an empty opener removes one.
void registerWindow(int number, WindowOpener open);
void registerWindow(int number, const std::function<void()> &open);
bool windowAvailable(int number);
// Opens the window, or tells the user that the function is not available yet.
QVariantMap openWindow(int number, const QVariantMap &inputs = {});

// Operations by name ("RecebePedidosServidor", "VerificaPedidosDropbox"...).
void registerOperation(const QString &name, std::function<void()> run);
bool operationAvailable(const QString &name);
void runOperation(const QString &name);
// Operations that take inputs and hand back results, as windows do.
void registerOperation(const QString &name, WindowOpener run);
QVariantMap runOperation(const QString &name, const QVariantMap &inputs);
// Removes an operation.
void registerOperation(const QString &name, std::nullptr_t);

// The notice for a function that this version does not have yet.
QString notAvailableMessage();

} // namespace repquib

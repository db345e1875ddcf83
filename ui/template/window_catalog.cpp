/*
 * Keeps two tables of callables, windows by number and operations by name, and runs an entry on
 * request. Registering under a key already in use replaces its entry, and an empty callable
 * removes it. Callables without inputs or results are wrapped, so both tables hold one type. A
 * request for an absent entry shows a notice and returns an empty map.
 */
#include "ui/template/window_catalog.h"

#include "ui/template/message_window.h"

#include <QHash>

namespace repquib {

namespace {

QHash<int, WindowOpener> &windows()
{
    static QHash<int, WindowOpener> catalog;
    return catalog;
}

QHash<QString, WindowOpener> &operations()
{
    static QHash<QString, WindowOpener> catalog;
    return catalog;
}

} // namespace

QString notAvailableMessage()
{
    return QStringLiteral("FUNÇÃO AINDA NÃO DISPONÍVEL NESTA VERSÃO");
}

void registerWindow(int number, WindowOpener open)
{
    if (open)
        windows().insert(number, std::move(open));
    else
        windows().remove(number);
}

void registerWindow(int number, const std::function<void()> &open)
{
    // Tested before wrapping: a wrapper around an empty function is not itself empty, so it would
    // count as available and throw when opened.
    if (!open) {
        windows().remove(number);
        return;
    }
    registerWindow(number, WindowOpener([open](const QVariantMap &) {
                       open();
                       return QVariantMap();
                   }));
}

bool windowAvailable(int number)
{
    return windows().contains(number);
}

QVariantMap openWindow(int number, const QVariantMap &inputs)
{
    const auto found = windows().constFind(number);
    if (found == windows().constEnd()) {
        MostraMensagem(notAvailableMessage());
        return {};
    }
    return (*found)(inputs);
}

void registerOperation(const QString &name, std::function<void()> run)
{
    if (!run) {
        operations().remove(name);
        return;
    }
    registerOperation(name, WindowOpener([run = std::move(run)](const QVariantMap &) {
                          run();
                          return QVariantMap();
                      }));
}

// A bare nullptr converts to both std::function types, so without this overload the call would be
// ambiguous.
void registerOperation(const QString &name, std::nullptr_t)
{
    operations().remove(name);
}

void registerOperation(const QString &name, WindowOpener run)
{
    if (run)
        operations().insert(name, std::move(run));
    else
        operations().remove(name);
}

bool operationAvailable(const QString &name)
{
    return operations().contains(name);
}

void runOperation(const QString &name)
{
    runOperation(name, QVariantMap());
}

QVariantMap runOperation(const QString &name, const QVariantMap &inputs)
{
    const auto found = operations().constFind(name);
    if (found == operations().constEnd()) {
        MostraMensagem(notAvailableMessage());
        return {};
    }
    return (*found)(inputs);
}

} // namespace repquib

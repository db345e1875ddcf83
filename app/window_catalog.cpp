/*
 * Keeps a process-wide table from window number to opener, filled by registration and looked up on
 * opening; an unregistered number gives a message instead.
 */
#include "app/window_catalog.h"

#include "ui/template/message_window.h"

#include <QHash>

namespace repquib {

namespace {

QHash<int, WindowOpener> &catalog()
{
    // Built on first use, so it exists whenever the first registration comes.
    static QHash<int, WindowOpener> windows;
    return windows;
}

} // namespace

QString notAvailableMessage()
{
    return QStringLiteral("FUNÇÃO AINDA NÃO DISPONÍVEL NESTA VERSÃO");
}

void registerWindow(int number, WindowOpener open)
{
    // Registering a number again replaces its opener.
    catalog().insert(number, std::move(open));
}

bool windowAvailable(int number)
{
    return catalog().contains(number);
}

void openWindow(int number)
{
    const auto found = catalog().constFind(number);
    if (found == catalog().constEnd()) {
        MostraMensagem(notAvailableMessage());
        return;
    }
    (*found)();
}

} // namespace repquib

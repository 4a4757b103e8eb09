#include "MainCommands.h"

#include <QHash>

namespace {
QHash<QString, MainCommands::Handler>& handlers()
{
    static QHash<QString, MainCommands::Handler> h;
    return h;
}
} // namespace

void MainCommands::registerHandler(const QString& command, Handler handler)
{
    if (handler)
        handlers().insert(command, std::move(handler));
    else
        handlers().remove(command);
}

void MainCommands::unregisterHandler(const QString& command)
{
    handlers().remove(command);
}

bool MainCommands::has(const QString& command)
{
    return handlers().contains(command);
}

bool MainCommands::run(const QString& command, TForm_Main& main)
{
    const auto it = handlers().constFind(command);
    if (it == handlers().constEnd())
        return false;
    // A copy: the handler may register or unregister commands while it runs.
    const Handler handler = it.value();
    handler(main);
    return true;
}

QStringList MainCommands::registered()
{
    return handlers().keys();
}

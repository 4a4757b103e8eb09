#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TForm_Main;

// The main window's commands whose windows live in other parts of the program. Each part
// registers its command under the menu item's caption ("单据录入", "单据查询", "打印配置",
// "项目目录", "系统设置", "短信查询", "数据导入", "备份数据库", "交费提醒", ...); the main
// window runs the rights check first where the command has one. An unregistered command
// does nothing.
class MainCommands
{
public:
    using Handler = std::function<void(TForm_Main&)>;

    static void registerHandler(const QString& command, Handler handler);
    static void unregisterHandler(const QString& command);
    static bool has(const QString& command);
    // False when nothing is registered under the command.
    static bool run(const QString& command, TForm_Main& main);
    static QStringList registered();
};

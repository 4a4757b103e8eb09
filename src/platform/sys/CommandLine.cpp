/*
 * Reads the arguments in one pass, keeping the --data-dir and --prepare-data-dir folders apart,
 * and returns a Refused line at the first argument it cannot place. Qt's own options are
 * recognised only to be stepped over, together with a separate value where they take one. After
 * the loop, the two folders are reconciled into one dataDir.
 */
#include "CommandLine.h"

namespace sys {

namespace {

const QString DataDirOption = QStringLiteral("--data-dir");
const QString PrepareOption = QStringLiteral("--prepare-data-dir");

// Qt's own options, which QApplication takes out of the arguments.
const QStringList QtOptionsWithValue = {
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
    QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"),    QStringLiteral("title"),
    QStringLiteral("session"),  QStringLiteral("display"),            QStringLiteral("name"),
    QStringLiteral("style"),    QStringLiteral("stylesheet"),         QStringLiteral("qmljsdebugger")};
const QStringList QtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                             QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("testability")};

// A dash-led argument is never a value, so "--data-dir --help" is refused rather than taking
// "--help" as the folder.
bool isValue(const QString& argument)
{
    return !argument.isEmpty() && !argument.startsWith(QLatin1Char('-'));
}

// Only the action and problem are set; dataDir stays empty.
CommandLine refused(const QString& problem)
{
    CommandLine line;
    line.action = CommandLine::Action::Refused;
    line.problem = problem;
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    QString dataDir;
    QString prepareDir;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        const bool hasNext = i + 1 < arguments.size();
        // Help does not end the loop: a later unknown argument still refuses the whole line.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            line.action = CommandLine::Action::Help;
        } else if (a == DataDirOption) {
            if (!hasNext || !isValue(arguments.at(i + 1)))
                return refused(QStringLiteral("选项 --data-dir 后面缺少数据文件夹"));
            // When --data-dir is repeated, the last folder wins.
            dataDir = arguments.at(++i);
        } else if (a.startsWith(DataDirOption + QLatin1Char('='))) {
            dataDir = a.mid(DataDirOption.size() + 1);
            if (dataDir.isEmpty())
                return refused(QStringLiteral("选项 --data-dir 后面缺少数据文件夹"));
        } else if (a == PrepareOption) {
            // The action changes only from Run, so an earlier --help is kept.
            if (line.action == CommandLine::Action::Run)
                line.action = CommandLine::Action::PrepareDataDir;
            // The folder is optional: in "--prepare-data-dir --data-dir x", "--data-dir" is left
            // for the next turn of the loop.
            if (hasNext && isValue(arguments.at(i + 1)))
                prepareDir = arguments.at(++i);
        } else if (a.startsWith(PrepareOption + QLatin1Char('='))) {
            if (line.action == CommandLine::Action::Run)
                line.action = CommandLine::Action::PrepareDataDir;
            prepareDir = a.mid(PrepareOption.size() + 1);
            if (prepareDir.isEmpty())
                return refused(QStringLiteral("选项 --prepare-data-dir= 后面缺少数据文件夹"));
        } else if (a.startsWith(QLatin1Char('-'))) {
            // Qt takes its options with one dash or two.
            const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
            // The name is taken before any '=': "-style=fusion" and "--style=fusion" both give
            // "style".
            if (QtOptionsWithValue.contains(name)) {
                // Without '=', the next argument is taken as the value even if it starts with a
                // dash; qmljsdebugger takes a value only after '='.
                if (!a.contains(QLatin1Char('=')) && name != QLatin1String("qmljsdebugger")) {
                    if (!hasNext)
                        return refused(QStringLiteral("选项 %1 后面缺少取值").arg(a));
                    ++i;
                }
            } else if (!QtFlags.contains(name)) {
                return refused(QStringLiteral("未知的选项：%1").arg(a));
            }
        } else {
            // Bare words are refused.
            return refused(QStringLiteral("多余的参数：%1").arg(a));
        }
    }
    // Two different folders for one run: neither is taken.
    if (!prepareDir.isEmpty() && !dataDir.isEmpty() && prepareDir != dataDir)
        return refused(QStringLiteral("--prepare-data-dir 与 --data-dir 指定了不同的文件夹"));
    // When only one folder was given it is used, so "--prepare-data-dir --data-dir /d" prepares
    // /d.
    line.dataDir = prepareDir.isEmpty() ? dataDir : prepareDir;
    return line;
}

QString commandLineUsage()
{
    // Explains the same rules the parser applies, including the fallbacks that resolveDataDir
    // uses.
    return QStringLiteral(
        "用法：schoolreceipt [--data-dir 数据文件夹]\n"
        "      schoolreceipt --prepare-data-dir [数据文件夹]\n"
        "  --data-dir 数据文件夹          使用该数据文件夹（未指定时用环境变量 SCHOOLRECEIPT_DATA_DIR，\n"
        "                                 再没有时用程序所在的文件夹）\n"
        "  --prepare-data-dir [数据文件夹] 准备数据文件夹（数据库、Print、Print_bak、Template、config.ini）后退出；\n"
        "                                 文件夹可以直接写在后面，也可以用 --data-dir 指定\n"
        "  -h, --help                     显示本说明\n");
}

} // namespace sys

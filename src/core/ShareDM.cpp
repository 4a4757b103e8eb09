#include "ShareDM.h"

#include "ProgramState.h"
#include "ReportFunctions.h"
#include "platform/db/DbError.h"

#include <QFile>

TShareDM1* ShareDM1 = nullptr;

TShareDM1::TShareDM1()
{
    DataModuleCreate();
}

TShareDM1::~TShareDM1() = default;

void TShareDM1::DataModuleCreate()
{
    RegisterCoreReportFunctions();
}

QString DatabasePath()
{
    return AppPath(DatabaseFileName);
}

void ConnectDatabase()
{
    DisconnectDatabase();
    const QString path = DatabasePath();
    if (!QFile::exists(path))
        throw db::DbError(QStringLiteral("找不到数据库文件：%1").arg(path));
    auto* dm = new TShareDM1();
    try {
        dm->ShareConn.open(path, db::OpenMode::ReadWrite);
    } catch (...) {
        delete dm;
        throw;
    }
    ShareDM1 = dm;
}

void DisconnectDatabase()
{
    delete ShareDM1;
    ShareDM1 = nullptr;
}

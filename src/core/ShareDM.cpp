#include "ShareDM.h"

#include "CodeCounts.h"
#include "ProgramState.h"
#include "ReportFunctions.h"
#include "DatabaseChecks.h"
#include "DatabaseFaults.h"
#include "JournalGuard.h"
#include "ProgramColumns.h"
#include "RestoreLeftovers.h"
#include "platform/db/DbError.h"

#include <QStringList>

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

namespace {

std::shared_ptr<db::BusyWait> g_busyWait;

} // namespace

void SetShareConnBusyWait(std::shared_ptr<db::BusyWait> wait)
{
    g_busyWait = std::move(wait);
}

QString ConnectDatabase()
{
    DisconnectDatabase();
    const QString path = DatabasePath();
    if (auto fault = DatabaseFileFaultBeforeOpen(path))
        throw *fault;
    const QString restoredKept = SettleRestoreLeftovers(path);
    const JournalGuardResult journal = GuardHotJournal(path);
    auto dm = std::make_unique<TShareDM1>();
    try {
        dm->ShareConn.setBusyWait(g_busyWait);
        dm->ShareConn.open(path, db::OpenMode::ReadWrite);
        // Only a file that holds the program's own tables is a database of this program.
        if (const QString notOurs = ProgramTablesProblem(dm->ShareConn); !notOurs.isEmpty())
            throw DatabaseFaultError(DatabaseFault::Damaged, path, notOurs);
        // Nor is one that lacks a column the program uses: every save would fail.
        if (const QString lacking = ProgramColumnsProblem(dm->ShareConn); !lacking.isEmpty())
            throw DatabaseFaultError(DatabaseFault::Damaged, path, lacking, 0, lacking);
    } catch (const DatabaseFaultError&) {
        throw;
    } catch (const db::DbError& e) {
        const std::optional<DatabaseFault> fault = FaultOfError(e);
        if (!fault)
            throw;
        throw DatabaseFaultError(*fault, path, e.message(), e.code());
    }
    // Triggers an outside tool removed are made again and stale code counts rebuilt. A file
    // that cannot be read or written here (damaged pages) starts as it is, for 修复数据库.
    try {
        MendCodeCounts(dm->ShareConn);
    } catch (const std::exception&) {
    }
    ShareDM1 = dm.release();
    QStringList notices;
    if (!restoredKept.isEmpty())
        notices << RestoreSettledText(restoredKept);
    if (const QString text = JournalGuardText(journal); !text.isEmpty())
        notices << text;
    return notices.join(QStringLiteral("\r\n\r\n"));
}

void DisconnectDatabase()
{
    delete ShareDM1;
    ShareDM1 = nullptr;
}

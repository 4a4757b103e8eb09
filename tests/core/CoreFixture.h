#pragma once

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/db/Query.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// A data folder holding a copy of the shipped database, connected as ShareDM1.
class CoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        State().AppDir = folder.path();
        testing_support::copyShippedDatabase(folder);
        ConnectDatabase();
    }
    void TearDown() override
    {
        DisconnectDatabase();
        State().AppDir.clear();
    }
    db::Connection& conn() { return ShareDM1->ShareConn; }
    QString scalar(const QString& sql, const db::Params& params = {})
    {
        db::Query q(conn());
        q.open(sql, params);
        return q.eof() ? QStringLiteral("<no row>") : q.asString(q.fieldName(0));
    }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    testing_support::TempFolder folder;
};

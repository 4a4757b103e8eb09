/*
 * Sets up and tears down the shell test fixtures and supplies their shared helpers. SetUp installs
 * every replaceable seam before the database connects. TearDown checks the prompt script,
 * disconnects and clears the seams. ShownMainWindowTest adds a schema upgrade, a login and a shown
 * main window on top.
 */
#include "ShellTestSupport.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/ConfigIni.h"
#include "core/SchemaUpgrade.h"
#include "core/ui/ProgramExit.h"
#include "core/shell/OperatorLogin.h"
#include "platform/db/Query.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

void ShellTest::SetUp()
{
    ResetProgramState();
    testing_support::copyShippedDatabase(folder);
    State().AppDir = folder.path();
    clock = std::make_unique<testing_support::ScopedClock>(QStringLiteral("2017-04-12 09:00:00"));
    prompts = std::make_shared<sys::ScriptedPrompter>([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    sys::setPrompter(prompts);
    shell = std::make_shared<sys::RecordingShell>();
    sys::setShell(shell);
    idle = std::make_shared<sys::FakeIdleSource>();
    sys::setIdleSource(idle);
    setter = std::make_shared<sys::FakeClockSetter>();
    sys::setClockSetter(setter);
    // Records the exit code instead of ending the process.
    SetProgramTerminator([this](int code) { terminations << code; });
    ConnectDatabase();
}

void ShellTest::TearDown()
{
    // Any expectations left pending are joined into the failure text.
    EXPECT_TRUE(prompts->allAnswered()) << prompts->pending().join(QStringLiteral(" | ")).toStdString();
    DisconnectDatabase();
    SetProgramTerminator({});
    sys::setPrompter(nullptr);
    sys::setShell(nullptr);
    sys::setIdleSource(nullptr);
    sys::setClockSetter(nullptr);
    clock.reset();
    ResetProgramState();
}

void ShellTest::loginAsAdministrator()
{
    loginAs(QStringLiteral("系统管理员"), QStringLiteral("管理员"));
}

void ShellTest::loginAs(const QString& name, const QString& type)
{
    OperatorRecord op;
    op.name = name;
    op.type = type;
    ApplyLogin(op);
}

void ShellTest::writeConfig(const QString& key, const QString& value)
{
    ASSERT_TRUE(WriteConfigValue(key, value));
}

int ShellTest::countRows(const QString& table)
{
    db::Query q(ShareDM1->ShareConn);
    q.open(QStringLiteral("select count(*) as n from ") + table);
    return q.asInt(QStringLiteral("n"));
}

void ShownMainWindowTest::SetUp()
{
    ShellTest::SetUp();
    RunSchemaUpgrade();
    loginAsAdministrator();
    main = std::make_unique<TForm_Main>();
    main->show();
}

void ShownMainWindowTest::TearDown()
{
    // The window is destroyed before the base teardown, so its closing still meets the fixture's
    // prompter and database.
    main.reset();
    ShellTest::TearDown();
}

int BindLoopbackSocket(int type, quint16& port)
{
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

#pragma once

#include "support/TestSupport.h"
#include "core/ui/TForm_Main.h"
#include "platform/sys/ClockSetter.h"
#include "platform/sys/IdleSource.h"
#include "platform/sys/ScriptedPrompter.h"
#include "platform/sys/Shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A data folder with the shipped database, the clock at 2017-04-12 09:00:00, the database
// connected, and every seam of the shell replaced: scripted prompts, a recording shell, a
// fake idle source, a fake clock setter and a terminator that only counts.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs the seeded administrator in without the dialog.
    void loginAsAdministrator();
    void loginAs(const QString& name, const QString& type);
    void writeConfig(const QString& key, const QString& value);
    int countRows(const QString& table);

    testing_support::TempFolder folder;
    std::unique_ptr<testing_support::ScopedClock> clock;
    std::shared_ptr<sys::ScriptedPrompter> prompts;
    std::shared_ptr<sys::RecordingShell> shell;
    std::shared_ptr<sys::FakeIdleSource> idle;
    std::shared_ptr<sys::FakeClockSetter> setter;
    QList<int> terminations;
};

// ShellTest with the database up to date, the administrator logged in and the main window
// shown.
class ShownMainWindowTest : public ShellTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TForm_Main> main;
};

// A socket of `type` (SOCK_DGRAM, SOCK_STREAM) bound to 127.0.0.1 on a free port, put into
// `port`.
int BindLoopbackSocket(int type, quint16& port);

// Runs `act` on the next modal widget of type T once it is shown (the caller then runs the
// code that opens it). A modal that never gets answered is closed after a while and the
// test fails, so nothing hangs.
template <typename T>
void onNextModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* target = qobject_cast<T*>(modal)) {
            timer->stop();
            timer->deleteLater();
            delete waited;
            act(target);
            return;
        }
        if (waited->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            delete waited;
            ADD_FAILURE() << "the expected modal window never opened";
            if (modal)
                modal->close();
        }
    });
    timer->start();
}

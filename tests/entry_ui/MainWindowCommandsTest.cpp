/*
 * Tests the main window's commands. Each child window that a menu command opens inside the frame
 * must close by Esc or by 退出, taking its frame and tab with it, and must open again with rows in
 * its list. The modal code lists, run through a replaced modal runner, and the 交费提醒 lists must
 * close and destroy themselves. The entry window must open together with the main window, and a
 * second 单据录入 command must reuse that window. The helpers below count the visible reminder lists,
 * close a window the way a user would, and read how many rows a list shows.
 */
#include "EntryUiFixture.h"
#include "core/shell/ShellTexts.h"
#include "core/ui/CoreSettingsWindows.h"
#include "core/ui/MainTabStrip.h"
#include "core/ui/TForm_Main.h"
#include "masterdata/ui/DialogRunner.h"
#include "masterdata/ui/MasterDataWindows.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/entry/ui/TForm_AA_Company_Edit2.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "receipts/reports/ui/ReceiptReportWindows.h"
#include "sms/ui/SmsWindows.h"
#include "ui/ListView.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Hidden reminder windows are not counted, so the count falls as soon as a list is closed.
int openReminderLists()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TForm_AA_Company_Edit2*>(w) && w->isVisible())
            ++n;
    return n;
}

// Esc presses Escape in the window's ListView1. Quit clicks the first button whose trimmed text is
// 退出, so a caption padded with spaces still matches.
enum class Way { Esc, Quit };

// Closes a window as its user does: Esc in its list, or its button 退出.
void closeBy(QWidget* window, Way way)
{
    if (way == Way::Esc) {
        QTest::keyClick(window->findChild<ListView*>(QStringLiteral("ListView1")), Qt::Key_Escape);
    } else {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->text().trimmed() == QStringLiteral("退出")) {
                b->click();
                break;
            }
    }
    // A closed window may be deleted later. Flushing the pending deferred deletes here lets
    // callers check right away that child() is null, that the subwindow count fell, or that a
    // QPointer has gone null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns -1 when there is no window, no ListView1, or a hidden list. Callers expect a count above
// 0, so each of these cases fails the same way as an empty list.
int shownRows(QWidget* window)
{
    const ListView* list = window ? window->findChild<ListView*>(QStringLiteral("ListView1")) : nullptr;
    return list && list->isVisible() ? list->topLevelItemCount() : -1;
}

QString wayName(Way way)
{
    return way == Way::Esc ? QStringLiteral("Esc") : QStringLiteral("退出");
}

} // namespace

class MainWindowCommands : public EntryUiTest
{
protected:
    // Clears the modal runner because the first test installs a lambda that captures its locals by
    // reference. That lambda must not be called after those locals are gone.
    void TearDown() override
    {
        masterdata::setModalWindowRunner({});
        EntryUiTest::TearDown();
    }
    // One row for every list the windows show.
    void fillEveryList()
    {
        addStudent(1, QStringLiteral("XY0001"), QStringLiteral("王小明"), QStringLiteral("WXM"), false,
                   QStringLiteral("2024-05-06"));
        addGoods(1, QStringLiteral("XM0001"), QStringLiteral("学费"), 100);
        exec(QStringLiteral("insert into ss_sale(saleid,billcode,billtype,billdate,companyname,totalamt,printqty,smsqty) "
                            "values(1,'SK0001',1,'2024-05-06','王小明',100,0,0)"));
        exec(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,name,qty,price,amt) "
                            "values(1,1,'XM0001','学费',1,100,100)"));
        exec(QStringLiteral("insert into xt_log(logid,opname,opdate,opcontent,billcode,billid,logflag) "
                            "values(1,'系统管理员','2024-05-06 09:00:00','【新增】单据','SK0001',1,1)"));
        exec(QStringLiteral("insert into sm_sms(smsid,opname,createdate,billstate,sendtimes,billtype,content,mobile,"
                            "linkman,referbilltype,referbillid) "
                            "values(1,'系统管理员','2024-05-06 09:00:00',0,0,0,'你好','13800138000','王母',5,1)"));
        for (const char* table : {"aa_chargetype", "aa_remark", "aa_stuclass", "aa_unit"})
            exec(QStringLiteral("insert into %1 values('甲','J',1)").arg(QString::fromLatin1(table)));
    }
    static QStringList tabs(const TForm_Main& main)
    {
        QStringList list;
        for (int i = 0; i < main.PageControlEx->count(); ++i)
            list << main.PageControlEx->tabText(i);
        return list;
    }
    // Returns the first subwindow content whose title equals the caption. The result is null once
    // that subwindow has been closed and deleted.
    static QWidget* child(const TForm_Main& main, const QString& caption)
    {
        for (QMdiSubWindow* sub : main.MdiArea->subWindowList())
            if (sub->widget() && sub->widget()->windowTitle() == caption)
                return sub->widget();
        return nullptr;
    }
};

TEST_F(MainWindowCommands, EveryWindowInsideTheMainWindowClosesWithItsFrameAndTabAndOpensAgainFilled)
{
    fillEveryList();
    RegisterReceiptEntryWindows();
    RegisterCoreSettingsWindows();
    RegisterMasterDataWindows();
    RegisterSmsWindows();
    RegisterReceiptReportWindows();
    TForm_Main main;
    main.resize(1366, 740);
    main.show();
    QApplication::processEvents();

    // Each handler is called through a member pointer, twice per way of closing: once to open the
    // window and once to prove that it reopens filled.
    struct Child { const char* caption; void (TForm_Main::*command)(); };
    for (const Child& c : {Child{"学员目录", &TForm_Main::N36Click}, Child{"项目目录", &TForm_Main::N34Click},
                           Child{"员工目录", &TForm_Main::N37Click}, Child{"单据查询", &TForm_Main::N2Click},
                           Child{"单据明细", &TForm_Main::N18Click}, Child{"单据汇总", &TForm_Main::N10Click},
                           Child{"系统日志", &TForm_Main::N15Click}, Child{"短信查询", &TForm_Main::N62Click}}) {
        const QString caption = QString::fromUtf8(c.caption);
        for (Way way : {Way::Esc, Way::Quit}) {
            SCOPED_TRACE((caption + QLatin1Char(' ') + wayName(way)).toStdString());
            (main.*c.command)();
            QWidget* window = child(main, caption);
            ASSERT_TRUE(window);
            EXPECT_GT(shownRows(window), 0);
            closeBy(window, way);
            EXPECT_EQ(child(main, caption), nullptr);
            // One subwindow stays open: the entry window that opens with the main window, as the
            // next test shows.
            EXPECT_EQ(main.MdiArea->subWindowList().size(), 1) << "no frame stays behind";
            EXPECT_FALSE(tabs(main).contains(TabKey(caption)));
            (main.*c.command)();
            EXPECT_GT(shownRows(child(main, caption)), 0);
            EXPECT_TRUE(tabs(main).contains(TabKey(caption)));
            // The other way to close a window. Deferred deletes are flushed before counting, for
            // the same reason as in closeBy.
            main.CloseActiveChild(); // the tab's close button
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(main.MdiArea->subWindowList().size(), 1);
        }
    }

    // The code lists are modal and 交费提醒 stands beside the frame: they close and free themselves.
    struct Own { const char* caption; void (TForm_Main::*command)(); };
    for (const Own& o : {Own{"收款方式", &TForm_Main::N13Click}, Own{"收据备注", &TForm_Main::N35Click},
                         Own{"班级目录", &TForm_Main::N53Click}, Own{"项目单位", &TForm_Main::N33Click}}) {
        for (Way way : {Way::Esc, Way::Quit}) {
            SCOPED_TRACE((QString::fromUtf8(o.caption) + QLatin1Char(' ') + wayName(way)).toStdString());
            // The runner stands in for running the window modally: it shows the window, checks it
            // and closes it while the command is still running. The QPointer goes null once the
            // window is destroyed, so isNull() after the command returns proves the list freed
            // itself.
            QPointer<QWidget> shown;
            masterdata::setModalWindowRunner([&](QWidget* window) {
                shown = window;
                window->show();
                EXPECT_EQ(window->windowTitle(), QString::fromUtf8(o.caption));
                EXPECT_GT(shownRows(window), 0);
                closeBy(window, way);
            });
            (main.*o.command)();
            EXPECT_TRUE(shown.isNull());
        }
    }
    for (Way way : {Way::Esc, Way::Quit}) {
        SCOPED_TRACE(wayName(way).toStdString());
        main.ToolButton17Click();
        // The reminder list is looked up as a child of the main window.
        QPointer<TForm_AA_Company_Edit2> reminder = main.findChild<TForm_AA_Company_Edit2*>();
        ASSERT_TRUE(reminder);
        EXPECT_GT(shownRows(reminder), 0);
        closeBy(reminder, way);
        EXPECT_TRUE(reminder.isNull());
    }
    main.StopSmsSender();
}

TEST_F(MainWindowCommands, EntryOpensWithTheMainWindowAndEachReminderClickOpensANewList)
{
    RegisterReceiptEntryWindows();
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("王小明"), QStringLiteral("WXM"), false,
               QStringLiteral("2024-05-06"));
    {
        TForm_Main main;
        main.show();
        QApplication::processEvents();

        const auto children = main.MdiArea->subWindowList();
        ASSERT_EQ(children.size(), 1);
        EXPECT_NE(qobject_cast<TForm_SS_Sale*>(children.first()->widget()), nullptr);

        // Each click opens a separate list rather than raising the one already open, so two clicks
        // leave two visible lists.
        main.ToolButton17Click();
        main.ToolButton17Click();
        QApplication::processEvents();
        EXPECT_EQ(openReminderLists(), 2);
        // Opening 单据录入 again brings up the one window instead of a second.
        main.N1Click();
        EXPECT_EQ(main.MdiArea->subWindowList().size(), 1);
        main.StopSmsSender();
    }
    // The reminder lists are children of the main window, which was destroyed at the end of the
    // block. After events are processed, no visible list should remain.
    QApplication::processEvents();
    EXPECT_EQ(openReminderLists(), 0); // owned by the main window
}

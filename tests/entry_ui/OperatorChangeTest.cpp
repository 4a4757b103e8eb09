/*
 * Checks that logging in as another operator from the main window changes the operator field in
 * both frames of an already open entry window. Text already typed stays as it was. The global
 * state and the status bar follow the change. The helper answers the login dialog from a polling
 * timer, because the dialog is reached only as the active modal widget while the menu handler
 * runs.
 */
#include "EntryUiFixture.h"
#include "core/ui/TForm_Main.h"
#include "core/ui/TForm_XT_UserLogin.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "receipts/entry/ui/TFrame_SS_Sale_HideDetail1.h"
#include "receipts/entry/ui/TFrame_SS_Sale_ShowDetail1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {

// Logs `name` in through the next login dialog once it is shown, and hands over what its
// name list offered.
void loginThroughNextDialog(const QString& name, QStringList& offered)
{
    // Polls every 5 ms; the timer fires from the event loop that runs while the dialog is shown.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, &offered] {
        auto* dialog = qobject_cast<TForm_XT_UserLogin*>(QApplication::activeModalWidget());
        // Ticks before the dialog appears do nothing.
        if (!dialog)
            return;
        // Stopped and deleted before the dialog is filled, so the same dialog is never answered
        // twice.
        timer->stop();
        timer->deleteLater();
        // Every name the operator list offers is recorded for the test to compare.
        for (int i = 0; i < dialog->BoxOp->count(); ++i)
            offered << dialog->BoxOp->itemText(i);
        dialog->BoxOp->setEditText(name);
        dialog->MaskEdit1->clear();
        dialog->BitBtn1->click();
    });
    timer->start();
}

} // namespace

TEST_F(EntryUiTest, ChangeOfOperatorShowsTheNewOneAtOnceInTheOpenEntryWindow)
{
    // A second staff row with its login flag set, so the login list can offer it beside the
    // administrator.
    exec(QStringLiteral("insert into aa_staff(tablecode,name,namecode,type,loginflag,staffid) "
                        "values('YG002','陈会计','CKJ','会计',1,2)"));
    RegisterReceiptEntryWindows();
    TForm_Main main;
    main.resize(1366, 740);
    main.show();
    QApplication::processEvents();
    TForm_SS_Sale* sale = nullptr;
    // If more than one entry form is open, the last one found is used.
    for (QMdiSubWindow* sub : main.MdiArea->subWindowList())
        if (auto* s = qobject_cast<TForm_SS_Sale*>(sub->widget()))
            sale = s;
    ASSERT_TRUE(sale);
    // Both frames are checked, whether or not they are visible.
    const QList<ReceiptFrameBase*> frames{sale->simpleFrame(), sale->itemisedFrame()};
    for (ReceiptFrameBase* frame : frames)
        ASSERT_EQ(frame->EditOP->text(), QStringLiteral("系统管理员"));
    // One frame holds a receipt being typed, the other an untouched one.
    sale->simpleFrame()->Edit7->setText(QStringLiteral("王母"));

    QStringList offered;
    loginThroughNextDialog(QStringLiteral("陈会计"), offered);
    main.objectN14TMenuItem1Click();

    EXPECT_EQ(State().CurOperatorName, QStringLiteral("陈会计"));
    // Exactly the two login-enabled staff are offered, in this order.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("系统管理员"), QStringLiteral("陈会计")}));
    for (ReceiptFrameBase* frame : frames)
        EXPECT_EQ(frame->EditOP->text(), QStringLiteral("陈会计"));
    EXPECT_EQ(sale->simpleFrame()->Edit7->text(), QStringLiteral("王母"));
    EXPECT_EQ(main.StatusPanelText(5), QStringLiteral("姓名：陈会计"));
}

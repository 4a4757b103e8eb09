#include "TForm_Main.h"

#include "MainCommands.h"
#include "MainSmsHook.h"
#include "MainTabStrip.h"
#include "TForm_XT_UpdateLog.h"
#include "TForm_XT_UserChangePWD.h"
#include "TForm_XT_UserLogin.h"
#include "TFrm_About.h"
#include "TFrm_Company.h"
#include "UpdateCommands.h"
#include "core/ConfigIni.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/shell/DailyBackup.h"
#include "core/shell/LunarDate.h"
#include "core/shell/OperatorChange.h"
#include "core/shell/SettingsLoad.h"
#include "core/shell/ShellAddresses.h"
#include "core/shell/ShellTexts.h"
#include "core/shell/TimeSync.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IdleSource.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/Shell.h"
#include "ui/CancellableWork.h"
#include "ui/InfoBox.h"
#include "ui/SharedWindowRoutines.h"
#include "ui/TForm_XT_MyHint.h"
#include "ui/UnsavedInput.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TForm_Main* g_main = nullptr;

const QString Ask = QStringLiteral("询问");

} // namespace

TForm_Main* TForm_Main::instance()
{
    return g_main;
}

TForm_Main::TForm_Main(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(AppTitleBuiltIn);
    setMinimumSize(835, 500);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageControlEx = new MainTabStrip;
    MdiArea = new QMdiArea;
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(QColor(171, 171, 171));
    layout->addWidget(PageControlEx);
    layout->addWidget(MdiArea, 1);
    setCentralWidget(central);

    buildMenus();
    buildToolBar();
    buildTabStrip();
    buildStatusBar();

    LockTM = new QTimer(this);
    LockTM->setObjectName(QStringLiteral("LockTM"));
    LockTM->setInterval(10000);
    connect(LockTM, &QTimer::timeout, this, &TForm_Main::LockTMTimer);

    connect(MdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        if (sub && sub->widget())
            SyncMainTab(true, sub->widget()->windowTitle());
    });
    m_sms = MainSmsHook::create(*this);
    connect(&OperatorChange::notifier(), &OperatorChange::operatorSet, this, &TForm_Main::showOperator);
}

TForm_Main::~TForm_Main()
{
    StopSmsSender();
    StopUpdateCheck();
    // The children go before the tab strip, so their tabs are no longer looked up.
    disconnect(MdiArea, nullptr, this, nullptr);
    if (g_main == this)
        g_main = nullptr;
}

namespace {
QAction* command(QMenu* menu, const QString& caption, const char* name, TForm_Main* main, void (TForm_Main::*handler)())
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, main, handler);
    return a;
}
} // namespace

void TForm_Main::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* sys = bar->addMenu(QStringLiteral("系统(&S)"));
    command(sys, QStringLiteral("公司信息"), "N7", this, &TForm_Main::N7Click);
    sys->addSeparator();
    command(sys, QStringLiteral("系统设置"), "N14", this, &TForm_Main::N14Click);
    command(sys, QStringLiteral("系统日志"), "N15", this, &TForm_Main::N15Click);
    command(sys, QStringLiteral("数据导入"), "N19", this, &TForm_Main::N19Click);
    sys->addSeparator();
    command(sys, QStringLiteral("清空数据库"), "N54", this, &TForm_Main::N54Click);
    command(sys, QStringLiteral("备份数据库"), "N11", this, &TForm_Main::N11Click);
    command(sys, QStringLiteral("恢复数据库"), "N12", this, &TForm_Main::N12Click);
    command(sys, QStringLiteral("压缩数据库"), "N3", this, &TForm_Main::N3Click);
    command(sys, QStringLiteral("修复数据库"), "N58", this, &TForm_Main::N58Click);
    sys->addSeparator();
    command(sys, QStringLiteral("更改登陆密码"), "N28", this, &TForm_Main::N28Click);
    sys->addSeparator();
    command(sys, QStringLiteral("更换操作员"), "objectN14TMenuItem1", this, &TForm_Main::objectN14TMenuItem1Click);
    QAction* lock = command(sys, QStringLiteral("离开锁定"), "N29", this, &TForm_Main::N29Click);
    lock->setShortcut(Qt::Key_F12);
    lock->setShortcutContext(Qt::ApplicationShortcut);
    sys->addSeparator();
    command(sys, QStringLiteral("退出系统"), "N31", this, &TForm_Main::N31Click);

    QMenu* basic = bar->addMenu(QStringLiteral("基础数据(&J)"));
    command(basic, QStringLiteral("项目单位"), "N33", this, &TForm_Main::N33Click);
    command(basic, QStringLiteral("项目分类"), "N16", this, &TForm_Main::N16Click);
    command(basic, QStringLiteral("项目目录"), "N34", this, &TForm_Main::N34Click);
    command(basic, QStringLiteral("收款方式"), "N13", this, &TForm_Main::N13Click);
    command(basic, QStringLiteral("收据备注"), "N35", this, &TForm_Main::N35Click);
    command(basic, QStringLiteral("学员班级"), "N53", this, &TForm_Main::N53Click);
    command(basic, QStringLiteral("学员目录"), "N36", this, &TForm_Main::N36Click);
    basic->addSeparator();
    command(basic, QStringLiteral("员工目录"), "N37", this, &TForm_Main::N37Click);

    QMenu* work = bar->addMenu(QStringLiteral("业务(&Y)"));
    command(work, QStringLiteral("单据录入"), "N1", this, &TForm_Main::N1Click);
    command(work, QStringLiteral("单据查询"), "N2", this, &TForm_Main::N2Click);
    work->addSeparator();
    command(work, QStringLiteral("单据汇总"), "N10", this, &TForm_Main::N10Click);
    command(work, QStringLiteral("单据明细"), "N18", this, &TForm_Main::N18Click);

    QMenu* tools = bar->addMenu(QStringLiteral("工具(&G)"));
    command(tools, QStringLiteral("我的设置"), "N4", this, &TForm_Main::N4Click);
    command(tools, QStringLiteral("打印配置"), "N5", this, &TForm_Main::N5Click);
    command(tools, QStringLiteral("表格列配置"), "N17", this, &TForm_Main::N17Click);
    tools->addSeparator();
    command(tools, QStringLiteral("短信参数设置"), "N60", this, &TForm_Main::N60Click);
    command(tools, QStringLiteral("发送短信"), "N61", this, &TForm_Main::N61Click);
    command(tools, QStringLiteral("短信查询"), "N62", this, &TForm_Main::N62Click);
    command(tools, QStringLiteral("查询余额"), "N63", this, &TForm_Main::N63Click);
    tools->addSeparator();
    command(tools, QStringLiteral("刷新助记码"), "N21", this, &TForm_Main::N21Click)->setVisible(false);
    QAction* sync = command(tools, QStringLiteral("同步标准时间"), "N22", this, &TForm_Main::N22Click);
    sync->setStatusTip(QStringLiteral("此功能需连接上互联网"));
    sync->setToolTip(QStringLiteral("此功能需连接上互联网"));
    tools->setToolTipsVisible(true);
    tools->addSeparator();
    command(tools, QStringLiteral("安装目录"), "N39", this, &TForm_Main::N39Click);
    command(tools, QStringLiteral("计算器"), "N40", this, &TForm_Main::N40Click);

    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    command(help, QStringLiteral("在线升级"), "N41", this, &TForm_Main::N41Click);
    help->addSeparator();
    command(help, QStringLiteral("常见问题"), "N43", this, &TForm_Main::N43Click);
    help->addSeparator();
    command(help, QStringLiteral("自述文件"), "N45", this, &TForm_Main::N45Click);
    command(help, QStringLiteral("最新功能"), "N46", this, &TForm_Main::N46Click);
    command(help, QStringLiteral("升级日志"), "N57", this, &TForm_Main::N57Click);
    help->addSeparator();
    command(help, QStringLiteral("官方网站"), "N48", this, &TForm_Main::N48Click);
    command(help, QStringLiteral("在线反馈"), "N49", this, &TForm_Main::N49Click);
    help->addSeparator();
    command(help, QStringLiteral("关于..."), "N52", this, &TForm_Main::N52Click);
}

void TForm_Main::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto button = [&](const QString& caption, const char* name, void (TForm_Main::*handler)(), const QString& hint) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint.isEmpty() ? caption.trimmed() : hint);
        connect(a, &QAction::triggered, this, handler);
        if (QWidget* w = bar->widgetForAction(a)) {
            w->setObjectName(QString::fromLatin1(name));
            w->setMinimumSize(79, 37);
        }
        return a;
    };
    bar->addSeparator();
    button(QStringLiteral("   单据录入   "), "ToolButton2", &TForm_Main::N1Click, {});
    button(QStringLiteral("单据查询"), "ToolButton3", &TForm_Main::N2Click, QStringLiteral("打印、修改、复制、删除单据"));
    button(QStringLiteral("单据汇总"), "ToolButton1", &TForm_Main::N10Click, QStringLiteral("对账汇总"));
    button(QStringLiteral("单据明细"), "ToolButton15", &TForm_Main::N18Click, QStringLiteral("对账明细"));
    bar->addSeparator();
    m_reminderAction = button(QStringLiteral("交费提醒(0)"), "ToolButton17", &TForm_Main::ToolButton17Click, {});
    bar->addSeparator();
    button(QStringLiteral("打印配置"), "ToolButton12", &TForm_Main::N5Click,
           QStringLiteral("自定义打印样式，若我们提供的打印样式不符合您的需求，可联系我们免费为您修改定制打印样式。\n"
                          "官方网站：")
               + MakerWebSite() + QStringLiteral("\n联系电话：400-000-0000"));
    button(QStringLiteral("表格列配置"), "ToolButton14", &TForm_Main::N17Click,
           QStringLiteral("自定义单据录入中表格显示明细，如列宽、列名、排序等等"));
    bar->addSeparator();
    button(QStringLiteral("在线升级"), "ToolButton4", &TForm_Main::N41Click, QStringLiteral("免费升级到最新版本"));
    bar->addSeparator();
    button(QStringLiteral("退出系统"), "ToolButton5", &TForm_Main::N31Click, {});
    bar->addSeparator();
}

void TForm_Main::buildTabStrip()
{
    PageControlEx->setObjectName(QStringLiteral("PageControlEx"));
    PageControlEx->setFixedHeight(23);
    PageControlEx->setExpanding(false);
    PageControlEx->setMovable(true);
    PageControlEx->setDrawBase(true);
    PageControlEx->setToolTip(QStringLiteral("双击关闭"));
    PageControlEx->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 2px 4px; } QTabBar::tab:selected { color: blue; font-weight: bold; }"));
    PageControlEx->installEventFilter(this);
    connect(PageControlEx, &QTabBar::currentChanged, this, &TForm_Main::PageControlExChange);
    PageControlEx->onLayoutChange = [this] { placeCloseButton(); };

    SpdClose = new QToolButton(PageControlEx);
    SpdClose->setObjectName(QStringLiteral("SpdClose"));
    SpdClose->setText(QStringLiteral("X"));
    SpdClose->setAutoRaise(true);
    SpdClose->setFixedSize(16, 16);
    SpdClose->setToolTip(QStringLiteral("关闭当前窗体"));
    SpdClose->setStyleSheet(QStringLiteral("QToolButton { color: gray; font-weight: bold; border: none; }"
                                           "QToolButton:hover { color: red; }"));
    SpdClose->hide();
    connect(SpdClose, &QToolButton::clicked, this, &TForm_Main::CloseActiveChild);
}

void TForm_Main::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    static const Qt::Alignment align[8] = {Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                           Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignLeft,    Qt::AlignLeft};
    for (int i = 0; i < 8; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(align[i] | Qt::AlignVCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
        m_panels << panel;
    }
    m_panels[0]->setText(QStringLiteral("就绪"));
    m_panels[1]->setText(QStringLiteral("短信功能未开启"));
    m_panels[2]->setText(QStringLiteral("网关状态：未知"));
    m_panels[3]->setText(QStringLiteral("剩余条数：未知"));
    SetStatusPanelWidths();
}

void TForm_Main::showOperator()
{
    SetStatusPanelText(5, QStringLiteral("姓名：") + State().CurOperatorName);
    SetStatusPanelText(6, QStringLiteral("类型：") + State().CurOperatorType);
}

QLabel* TForm_Main::StatusPanel(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel] : nullptr;
}

QString TForm_Main::StatusPanelText(int panel) const
{
    QLabel* p = StatusPanel(panel);
    return p ? p->text() : QString();
}

void TForm_Main::SetStatusPanelText(int panel, const QString& text)
{
    if (QLabel* p = StatusPanel(panel))
        p->setText(text);
}

void TForm_Main::SetStatusPanelWidths()
{
    const std::array<int, 8> widths = StatusPanelWidths(frameGeometry().width());
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setFixedWidth(widths[i]);
}

void TForm_Main::setSmsHook(std::unique_ptr<MainSmsHook> hook)
{
    m_sms = std::move(hook);
    m_smsStopped = false;
}

void TForm_Main::StopUpdateCheck()
{
    m_updateCheck.stop();
}

void TForm_Main::StopSmsSender()
{
    State().SmsSenderState = 0;
    if (m_sms && !m_smsStopped) {
        m_smsStopped = true;
        m_sms->stop();
    }
}

void TForm_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_Main::FormShow()
{
    LoadOrgName();
    if (ReadConfigIni().Autoupdate != 0)
        StartSilentUpdateCheck(*this, m_updateCheck);
    LoadSettings();
    N1Click();
    SetStatusPanelText(4, DateLineText(sys::today()));
    showOperator();
    LockTM->start();
    State().MainShownForLogin = true;
    State().MainShownForCompany = true;
    if (m_sms)
        m_sms->start();
}

void TForm_Main::LoadOrgName()
{
    State().OrgName = ReadOrgName();
}

void TForm_Main::LoadSettings()
{
    LoadOptionsIntoState();
    setWindowTitle(MainWindowCaption());
    m_reminderAction->setText(QStringLiteral("交费提醒(%1)").arg(CountStudentsDue()));
    if (m_sms) {
        m_sms->loadSettings();
        return;
    }
    LoadSmsSettingsIntoState();
    ProgramState& s = State();
    s.SmsSenderState = 0;
    SetStatusPanelText(1, s.SmsEnabled ? QStringLiteral("短信功能已开启") : QStringLiteral("短信功能未开启"));
    SetStatusPanelText(2, QStringLiteral("网关状态：未知"));
    SetStatusPanelText(3, QStringLiteral("剩余条数：未知"));
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    LockTM->stop();
    if (!UpdateStarted && !sys::prompter().askYesNo(Ask, QStringLiteral("是否确定退出？"))) {
        LockTM->start();
        event->ignore();
        return;
    }
    QString backupProblem;
    {
        WaitHint wait(QStringLiteral("正在备份数据，请稍候......"));
        StopUpdateCheck();
        StopSmsSender();
        // A failed backup (a full disk) is told but does not keep the program from closing.
        if (ShareDM1)
            backupProblem = MakeDailyBackup(ShareDM1->ShareConn, State().AppDir, sys::today());
    }
    if (!backupProblem.isEmpty())
        ShowInfoBox(backupProblem);
    event->accept();
}

void TForm_Main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    SetStatusPanelWidths();
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        if (sub->property("fillsArea").toBool() && !sub->isMinimized())
            sub->setGeometry(MdiArea->viewport()->rect());
    }
    State().ChildFormWidth = MdiArea->viewport()->width();
    State().ChildFormHeight = MdiArea->viewport()->height();
    placeCloseButton();
}

// --- MDI children and the tab strip ---

QStringList TForm_Main::UnsavedWindowCaptions() const
{
    QList<QWidget*> windows;
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder))
        windows << sub;
    return WindowsHoldingUnsavedInput(windows);
}

QWidget* TForm_Main::ActiveChild() const
{
    QMdiSubWindow* sub = MdiArea->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

void TForm_Main::fillArea(QMdiSubWindow* sub)
{
    // Filling the area instead of Qt's maximised state, which would append the child's
    // caption to the main window's caption.
    sub->showNormal();
    sub->setGeometry(MdiArea->viewport()->rect());
    sub->setProperty("fillsArea", true);
}

void TForm_Main::bringUp(QMdiSubWindow* sub)
{
    if (sub->isMinimized()) {
        fillArea(sub);
    } else {
        MdiArea->setUpdatesEnabled(false);
        sub->show();
        MdiArea->setActiveSubWindow(sub);
        MdiArea->setUpdatesEnabled(true);
    }
    if (MdiArea->currentSubWindow() != sub)
        MdiArea->setActiveSubWindow(sub);
}

bool TForm_Main::ActivateChildWindow(const QString& caption)
{
    bool found = false;
    const QString key = TabKey(caption);
    for (int i = 0; i < PageControlEx->count(); ++i) {
        if (PageControlEx->tabText(i) == key) {
            PageControlEx->setCurrentIndex(i);
            found = true;
            break;
        }
    }
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->widget() && sub->widget()->windowTitle() == caption) {
            bringUp(sub);
            return true;
        }
    }
    return found;
}

void TForm_Main::AddChildTab()
{
    QWidget* child = ActiveChild();
    if (!child)
        return;
    const int index = PageControlEx->addTab(TabKey(child->windowTitle()));
    PageControlEx->setCurrentIndex(index);
    placeCloseButton();
}

void TForm_Main::CloseActiveChild()
{
    QMdiSubWindow* sub = MdiArea->currentSubWindow();
    if (!sub || !sub->widget() || sub->widget()->windowTitle() == ReceiptEntryCaption)
        return;
    sub->close();
}

void TForm_Main::OpenChildWindow(const QString& caption, const std::function<QWidget*()>& create, bool maximized)
{
    if (ActivateChildWindow(caption))
        return;
    // The area's size now: at the main window's resize its layout may not have settled yet.
    State().ChildFormWidth = MdiArea->viewport()->width();
    State().ChildFormHeight = MdiArea->viewport()->height();
    QWidget* child = create ? create() : nullptr;
    if (!child)
        return;
    child->setWindowTitle(caption);
    QMdiSubWindow* sub = MdiArea->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The tab goes with the window, whoever closes it.
    QPointer<MainTabStrip> strip = PageControlEx;
    connect(sub, &QObject::destroyed, PageControlEx, [strip, caption] {
        if (!strip)
            return;
        const QString key = TabKey(caption);
        for (int i = 0; i < strip->count(); ++i) {
            if (strip->tabText(i) == key) {
                strip->removeTab(i);
                break;
            }
        }
    });
    if (maximized) {
        sub->setWindowFlags(Qt::FramelessWindowHint);
        fillArea(sub);
    } else {
        // Children open at the size of the client area (ChildFormWidth x ChildFormHeight).
        const ProgramState& s = State();
        if (s.ChildFormWidth > 0 && s.ChildFormHeight > 0)
            sub->resize(std::max(sub->minimumSizeHint().width(), s.ChildFormWidth),
                        std::max(sub->minimumSizeHint().height(), s.ChildFormHeight));
        sub->move(0, 0);
        sub->show();
    }
    MdiArea->setActiveSubWindow(sub);
    AddChildTab();
}

void TForm_Main::PageControlExChange(int index)
{
    placeCloseButton();
    if (index < 0)
        return;
    const QString caption = CaptionOfTabKey(PageControlEx->tabText(index));
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->widget() && sub->widget()->windowTitle() == caption) {
            if (MdiArea->currentSubWindow() != sub || sub->isMinimized())
                bringUp(sub);
            return;
        }
    }
}

void TForm_Main::placeCloseButton()
{
    const int index = PageControlEx->currentIndex();
    if (index < 0 || PageControlEx->tabText(index) == ReceiptEntryCaption) {
        SpdClose->hide();
        return;
    }
    const QRect r = PageControlEx->tabRect(index);
    SpdClose->move(r.right() - 19, r.top() + 2);
    SpdClose->show();
    SpdClose->raise();
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PageControlEx && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        CloseActiveChild();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Commands ---

bool TForm_Main::requireAdministrator(const QString& refusal)
{
    if (State().isAdministrator())
        return true;
    ShowInfoBox(refusal);
    return false;
}

void TForm_Main::runRegistered(const QString& command)
{
    MainCommands::run(command, *this);
}

void TForm_Main::runAdminCommand(const QString& command)
{
    if (requireAdministrator(RightsRefusedText))
        runRegistered(command);
}

void TForm_Main::N7Click()
{
    if (!requireAdministrator(RightsRefusedAskAdminText))
        return;
    TFrm_Company dialog(this);
    dialog.ShowSavedMessage = true;
    dialog.exec();
    if (dialog.Saved)
        LoadOrgName();
}

void TForm_Main::N14Click() { runAdminCommand(QStringLiteral("系统设置")); }
void TForm_Main::N15Click() { runAdminCommand(QStringLiteral("系统日志")); }
void TForm_Main::N19Click() { runAdminCommand(QStringLiteral("数据导入")); }
void TForm_Main::N54Click() { runRegistered(QStringLiteral("清空数据库")); }
void TForm_Main::N11Click() { runRegistered(QStringLiteral("备份数据库")); }
void TForm_Main::N12Click() { runRegistered(QStringLiteral("恢复数据库")); }
void TForm_Main::N3Click() { runRegistered(QStringLiteral("压缩数据库")); }
void TForm_Main::N58Click() { runRegistered(QStringLiteral("修复数据库")); }

void TForm_Main::N28Click()
{
    TForm_XT_UserChangePWD dialog(this);
    dialog.exec();
}

void TForm_Main::objectN14TMenuItem1Click()
{
    // A cancelled change leaves the previous operator in charge, idle lock included:
    // otherwise opening and cancelling the dialog would switch the lock off.
    const bool lockWasOn = LockTM->isActive();
    const bool wasLoggedIn = State().IsLoggedIn;
    LockTM->stop();
    TForm_XT_UserLogin dialog(this);
    dialog.LoginMode = 2;
    dialog.exec();
    if (State().IsLoggedIn) {
        LockTM->start(); // the status bar heard of the new operator from the login
        return;
    }
    State().IsLoggedIn = wasLoggedIn;
    if (lockWasOn)
        LockTM->start();
}

void TForm_Main::N29Click()
{
    LockTM->stop();
    TForm_XT_UserLogin dialog(this);
    dialog.LoginMode = 3;
    dialog.exec();
    if (State().IsLoggedIn)
        LockTM->start();
}

void TForm_Main::LockTMTimer()
{
    const int minutes = State().IdleLockMinutes;
    if (minutes <= 0)
        return;
    if (sys::idleSource().idleSeconds() >= qint64(minutes) * 60)
        N29Click();
}

void TForm_Main::N31Click() { close(); }
void TForm_Main::N33Click() { runRegistered(QStringLiteral("项目单位")); }
void TForm_Main::N16Click() { runRegistered(QStringLiteral("项目分类")); }
void TForm_Main::N34Click() { runRegistered(QStringLiteral("项目目录")); }
void TForm_Main::N13Click() { runRegistered(QStringLiteral("收款方式")); }
void TForm_Main::N35Click() { runRegistered(QStringLiteral("收据备注")); }
void TForm_Main::N53Click() { runRegistered(QStringLiteral("学员班级")); }
void TForm_Main::N36Click() { runRegistered(QStringLiteral("学员目录")); }
void TForm_Main::N37Click() { runRegistered(QStringLiteral("员工目录")); }
void TForm_Main::N1Click() { runRegistered(ReceiptEntryCaption); }
void TForm_Main::N2Click() { runRegistered(QStringLiteral("单据查询")); }
void TForm_Main::N10Click() { runRegistered(QStringLiteral("单据汇总")); }
void TForm_Main::N18Click() { runRegistered(QStringLiteral("单据明细")); }
void TForm_Main::N4Click() { runRegistered(QStringLiteral("我的设置")); }
void TForm_Main::N5Click() { runRegistered(QStringLiteral("打印配置")); }
void TForm_Main::N17Click() { runRegistered(QStringLiteral("表格列配置")); }
void TForm_Main::N60Click() { runAdminCommand(QStringLiteral("短信参数设置")); }
void TForm_Main::N61Click() { runAdminCommand(QStringLiteral("发送短信")); }
void TForm_Main::N62Click() { runAdminCommand(QStringLiteral("短信查询")); }
void TForm_Main::ToolButton17Click() { runRegistered(QStringLiteral("交费提醒")); }

void TForm_Main::N63Click()
{
    if (m_sms) {
        ShowInfoBox(m_sms->queryBalance());
        return;
    }
    const ProgramState& s = State();
    if (!s.SmsEnabled) {
        ShowInfoBox(QStringLiteral("请在菜单系统->系统设置中开启短信功能！"));
        return;
    }
    if (s.SmsAccount.isEmpty() || s.SmsPassword.isEmpty()) {
        ShowInfoBox(QStringLiteral("请在菜单工具->短信参数设置中设置账号和密码！"));
        return;
    }
    ShowInfoBox(QStringLiteral("查询成功！请在底部状态栏中查看【剩余条数】！"));
}

void TForm_Main::N21Click()
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select goodsid,name,namecode from aa_goods order by tablecode"));
    for (q.first(); !q.eof(); q.next()) {
    }
}

std::optional<bool> TForm_Main::SyncStandardTime()
{
    const QString address = TimeServerAddress();
    std::optional<QDateTime> time;
    // The query runs off the window's thread; the clock is set here, once it answered.
    if (!RunCancellable(QStringLiteral("正在同步时间，请稍候......"),
                        [&](const std::atomic<bool>& cancel, const WorkProgress&) {
                            time = AskTimeServer(address, 10000, &cancel);
                        }))
        return std::nullopt;
    return SetClockFrom(time);
}

void TForm_Main::N22Click()
{
    const std::optional<bool> synced = SyncStandardTime();
    if (!synced)
        return; // the user's own 取消
    ShowInfoBox(*synced ? QStringLiteral("同步成功！") : QStringLiteral("同步失败！"));
}

void TForm_Main::N39Click() { sys::shell().openPath(State().AppDir); }

void TForm_Main::N40Click()
{
#ifdef Q_OS_WIN
    const QString fallback = QStringLiteral("calc.exe");
#else
    const QString fallback = QStringLiteral("gnome-calculator");
#endif
    sys::shell().startProgram(ReadConfigText(QStringLiteral("Calculator"), fallback), {});
}

void TForm_Main::N41Click()
{
    RunUpdateCommand(*this);
}

void TForm_Main::N43Click() { sys::shell().openUrl(MakerPage(QStringLiteral("/news/list-59-cn.html"))); }
void TForm_Main::N45Click() { sys::shell().openPath(QStringLiteral("自述文件.txt")); }
void TForm_Main::N46Click() { sys::shell().openUrl(MakerWebSite()); }
void TForm_Main::N48Click() { sys::shell().openUrl(MakerWebSite()); }
void TForm_Main::N49Click() { sys::shell().openUrl(MakerPage(QStringLiteral("/message/"))); }

void TForm_Main::N57Click()
{
    OpenChildWindow(QStringLiteral("升级日志"), [] { return new TForm_XT_UpdateLog; });
}

void TForm_Main::N52Click()
{
    TFrm_About dialog(this);
    dialog.exec();
}

void TForm_Main::DispatchSaleCommand(int command)
{
    if (command != 0 && command != 1)
        return;
    N1Click();
    QWidget* child = ActiveChild();
    if (!child)
        return;
    const QString wanted = command == 0 ? QStringLiteral("复制单据") : QStringLiteral("转入开单");
    for (QMenu* menu : child->findChildren<QMenu*>(QStringLiteral("PopupMenu1"))) {
        for (QAction* action : menu->actions()) {
            if (action->text() == wanted) {
                action->trigger();
                return;
            }
        }
    }
}

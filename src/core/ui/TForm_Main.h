#pragma once

#include "platform/net/BackgroundTransfer.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class MainSmsHook;
class MainTabStrip;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolButton;

// The main window: the MDI frame with its menus, toolbar, tab strip and status bar.
class TForm_Main : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm_Main(QWidget* parent = nullptr);
    ~TForm_Main() override;

    // The main window while it exists.
    static TForm_Main* instance();

    // Set once a new version's installer has been started: the program then closes without
    // asking. A check, a download or a declined installer leave it false.
    bool UpdateStarted = false;

    QMdiArea* MdiArea;
    MainTabStrip* PageControlEx;
    QToolButton* SpdClose;
    QStatusBar* StatusBar1;
    QTimer* LockTM;

    // Start sequence, run at the first show.
    void FormShow();
    void LoadOrgName();
    void LoadSettings();

    // MDI children, one per caption.
    bool ActivateChildWindow(const QString& caption);
    void AddChildTab();
    void CloseActiveChild();
    // The command of an MDI list window: brings an open one up, else creates it.
    void OpenChildWindow(const QString& caption, const std::function<QWidget*()>& create, bool maximized = false);
    QWidget* ActiveChild() const;

    // The captions of the windows inside the main window (their dialogs included) that hold
    // input not saved yet.
    QStringList UnsavedWindowCaptions() const;

    QString StatusPanelText(int panel) const;
    QLabel* StatusPanel(int panel) const;
    void SetStatusPanelWidths();

    // Hands a receipt to the receipt entry window: 0 = 复制单据, 1 = 转入开单.
    void DispatchSaleCommand(int command);

    // Whether the clock was set; nothing when the user cancelled.
    std::optional<bool> SyncStandardTime();
    void LockTMTimer();

    MainSmsHook* smsHook() const { return m_sms.get(); }
    void setSmsHook(std::unique_ptr<MainSmsHook> hook);
    // Stops the SMS sender (bounded wait); every path that ends the program calls it.
    void StopSmsSender();
    // Ends the silent update check at once, whatever its server does; every path that ends
    // the program calls it.
    void StopUpdateCheck();

    // Command handlers, by the names of the menu items and toolbar buttons.
    void N7Click();
    void N14Click();
    void N15Click();
    void N19Click();
    void N54Click();
    void N11Click();
    void N12Click();
    void N3Click();
    void N58Click();
    void N28Click();
    void objectN14TMenuItem1Click();
    void N29Click();
    void N31Click();
    void N33Click();
    void N16Click();
    void N34Click();
    void N13Click();
    void N35Click();
    void N53Click();
    void N36Click();
    void N37Click();
    void N1Click();
    void N2Click();
    void N10Click();
    void N18Click();
    void N4Click();
    void N5Click();
    void N17Click();
    void N60Click();
    void N61Click();
    void N62Click();
    void N63Click();
    void N21Click();
    void N22Click();
    void N39Click();
    void N40Click();
    void N41Click();
    void N43Click();
    void N45Click();
    void N46Click();
    void N57Click();
    void N48Click();
    void N49Click();
    void N52Click();
    void ToolButton17Click();

public slots:
    // Status panel texts; the SMS service's panel texts arrive here (panels 1 to 3).
    void SetStatusPanelText(int panel, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildTabStrip();
    void buildStatusBar();
    bool requireAdministrator(const QString& refusal);
    void runRegistered(const QString& command);
    void runAdminCommand(const QString& command);
    void PageControlExChange(int index);
    void placeCloseButton();
    void showOperator();
    void bringUp(QMdiSubWindow* sub);
    void fillArea(QMdiSubWindow* sub);

    std::unique_ptr<MainSmsHook> m_sms;
    QList<QLabel*> m_panels;
    QAction* m_reminderAction = nullptr;
    bool m_shown = false;
    bool m_smsStopped = false;
    net::BackgroundTransfer m_updateCheck;
};

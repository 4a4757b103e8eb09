#pragma once

#include "SmsGateway.h"
#include "SmsSenderOptions.h"

#include <QObject>
#include <QString>
#include <memory>

class TMyThread;

// The main window's SMS part: the settings load with status panels 1 to 3, the balance
// command and the sender thread. No widgets: every status text leaves through panelText,
// always on the thread that owns this object.
class SmsService : public QObject
{
    Q_OBJECT

public:
    explicit SmsService(QObject* parent = nullptr);
    ~SmsService() override;

    // The SMS steps of LoadSettings, after SmsEnabled was loaded from the options: reads the
    // sm_smsconfig row and SM_WebType into the program state, writes panels 1 to 3 and, when
    // SMS is on with an account and password, runs the first balance query (blocks up to the
    // gateway time-outs). Database errors rise (db::DbError).
    void loadSettings();

    // 查询余额: the text the main window shows in its information box.
    QString queryBalance();

    // Starts the sender on the database file (DatabasePath() unless options say otherwise).
    void start();
    void start(const SmsSenderOptions& options);
    // Stops and joins the sender; true when it left within the bounded wait. Safe to call
    // twice and when it never started. Call on every exit path and before maintenance
    // closes or replaces the database file.
    bool stop();
    bool isRunning() const;

    static inline const QString BalanceDoneText = QStringLiteral("查询成功！请在底部状态栏中查看【剩余条数】！");
    static inline const QString SmsOffText = QStringLiteral("请在菜单系统->系统设置中开启短信功能！");
    static inline const QString NoAccountText = QStringLiteral("请在菜单工具->短信参数设置中设置账号和密码！");

signals:
    void panelText(int panel, const QString& text);

private:
    void runBalanceQuery();

    std::unique_ptr<TMyThread> m_sender;
};

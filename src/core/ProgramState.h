#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>

// The process-wide program state: set by start-up, the login and the settings load, read
// everywhere. Only the user-interface thread writes it, except the two SMS sender values,
// which the sender thread writes too (hence atomics).
struct ProgramState
{
    // Paths and build
    QString AppDir;
    int BuildNumber = 2017041201;

    // Operator
    bool IsLoggedIn = false;
    QString CurOperatorName;
    QString CurOperatorType;
    int IdleLockMinutes = 0;
    bool PreviewBeforePrint = false;
    bool PreviewAfterSave = false;

    // Options and organisation
    QString OrgName;
    QString AppTitle;
    int GridRowCount = 0;
    bool AllowNegative = false;
    bool SimpleReceiptMode = false;
    int AmountDecimals = 0;
    int ReminderDaysAhead = 0;
    bool BillCodeEditable = false;
    bool SmsEnabled = false;
    bool ContinuousPrint = false;
    QString AmountFormula;

    // SMS
    int SmsGatewayType = 0;
    int SmsSendType = 0;
    int SmsDefaultTemplate = 0;
    QString SmsAccount;
    QString SmsPassword;
    std::array<QString, 6> SmsTemplates;
    QString SmsCompanyName;
    QString SmsSignature;
    std::atomic<int> SmsSenderState{0};
    std::atomic<int> SmsInSendWindow{1};

    // Windows and hand-over values
    int ChildFormWidth = 0;
    int ChildFormHeight = 0;
    bool MainShownForLogin = false;
    bool MainShownForCompany = false;
    qint64 CopySaleId = 0;
    int SelectedBillType = 0;
    qint64 TransferCompanyId = 0;

    bool isAdministrator() const { return CurOperatorType.contains(QStringLiteral("管理员")); }
};

ProgramState& State();

// Puts every value back to its value at start (for tests and a fresh start-up).
void ResetProgramState();

inline const QString AppTitleBuiltIn = QStringLiteral("岚帆学校收据打印软件18.0");
inline const QString DatabaseFileName = QStringLiteral("velmodata18.0.mdb");

// The sixteen fee-period names, indexed by aa_company.chargetype.
extern const std::array<QString, 16> ChargeCycleNames;

// The path of a file in the program's data folder.
QString AppPath(const QString& relative);

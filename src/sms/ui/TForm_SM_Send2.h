#pragma once

#include "ui/ListWindow.h"

class QToolButton;

// 批量发送短信: one prepared message per receipt (ReferBillType 4) or per student's fee
// reminder (6) of the opener's list, reviewed and then queued together.
class TForm_SM_Send2 : public ListWindow
{
    Q_OBJECT

public:
    explicit TForm_SM_Send2(QWidget* parent = nullptr);

    ListView* SourceList = nullptr;
    // The opener's checked rows; 0 takes its selected row alone. This list has no check
    // boxes, so the base's count of its own checked rows is never needed here.
    int CheckedCount = 0;
    int ReferBillType = 4;

    QToolButton* SpeedButton3; // 发送短信
    QToolButton* SpeedButton2; // 导出
    QToolButton* SpBtClose;

    void SpeedButton3Click();

    // The receipt or student id of a source row: its first hidden value (the key).
    static qint64 SourceRowId(const ListItem& item, int referBillType);

protected:
    std::vector<ListRow> loadRows() override;
    void rowActivated(const ListItem& item) override;

private:
    // The opener's rows left out for want of a valid mobile number, named in the message.
    QStringList m_withoutMobile;
};

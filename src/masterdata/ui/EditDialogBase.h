#pragma once

#include "ui/ListItem.h"
#include "ui/UnsavedInput.h"

#include <QDialog>
#include <QList>
#include <functional>

class ListWindow;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct ListRow;

// The shared behaviour of the master-data edit dialogs: add and edit modes, 保存新增 /
// 保存退出 / 取消退出, the walk through the opener's list, Enter from field to field, the
// question before changed data are left, and the in-place update of the opener's rows.
class EditDialogBase : public QDialog, public UnsavedInput
{
    Q_OBJECT

public:
    explicit EditDialogBase(QWidget* parent = nullptr);

    int EditMode = 0; // 0 add, 1 edit
    ListWindow* OwnerList = nullptr;
    ListItem CurrentItem;
    qint64 RecordId = 0;
    bool CloseWithoutAsking = false;

    QFrame* Panel;
    QPushButton* SpeedButton1; // 前一记录
    QPushButton* SpeedButton2; // 后一记录
    QPushButton* BitBtn1;      // 保存新增
    QPushButton* BitBtn2;      // 保存退出
    QPushButton* BitBtn3;      // 取消退出

    // CurrentItem := the list's selected row; 0 clears, 1 shows the row, 2 takes the
    // rewritten row as loaded without touching the fields. Then focus to the first field.
    void LoadRecord(int kind);
    // Checks and saves the fields (mode 0 as a new record, 1 into RecordId); an empty
    // mnemonic code is filled from the name first, however the save was reached.
    bool SaveRecord(int mode);
    // True when the shown data may be left behind (asks when they changed).
    bool ConfirmLeave();
    // The fields changed and leaving would ask first.
    bool holdsUnsavedInput() const override { return !CloseWithoutAsking && isChanged(); }
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    void reject() override;

protected:
    virtual bool saveFields(int mode) = 0;
    virtual void loadValues(int kind) = 0;
    virtual bool isChanged() const = 0;
    // Runs once before the first LoadRecord (fills drop-downs).
    virtual void prepare() {}

    // A labelled field on the panel; `enter` puts it into the Enter chain.
    QLabel* addField(const QString& label, QWidget* field, int row, int column = 0, int span = 1, bool enter = true);
    void onLeave(QWidget* field, std::function<void()> handler);
    static void fillMnemonic(QLineEdit* name, QLineEdit* code);
    // The name and mnemonic-code fields that every save fills as leaving them does.
    void setMnemonicFields(QLineEdit* name, QLineEdit* code);
    // The refusal box ("提示") and the focus on the field.
    static void refuse(const QString& message, QWidget* focus);
    // A save that failed: "保存失败！", or what to do when the file turned out damaged.
    static void refuseFailedSave(QWidget* focus);
    void hideWalk();
    // After a successful save: rewrite CurrentItem, or append and select a new row.
    void rowSavedAfterEdit(const ListRow& row);
    void rowSavedAfterAdd(const ListRow& row);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void walk(int step);
    void enterFrom(QWidget* field);

    QGridLayout* m_grid;
    QList<QWidget*> m_enterOrder;
    QList<QPair<QWidget*, std::function<void()>>> m_leaveHandlers;
    QLineEdit* m_mnemonicName = nullptr;
    QLineEdit* m_mnemonicCode = nullptr;
    bool m_prepared = false;
};

#pragma once

#include <QDialog>

class ReceiptFrameBase;

// "单据修改": a saved receipt in its own frame, in edit mode. The caller sets SaleId and
// IsSimpleMode and reads Saved afterwards.
class TForm_SS_Edit1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SS_Edit1(QWidget* parent = nullptr);

    qint64 SaleId = 0;
    bool IsSimpleMode = false;
    bool Saved = false;

    void FormShow();
    ReceiptFrameBase* frame() const { return m_frame; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ReceiptFrameBase* m_frame = nullptr;
};

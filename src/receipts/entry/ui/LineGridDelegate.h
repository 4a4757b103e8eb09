#pragma once

#include <QStyledItemDelegate>

// The line grid's cell editor: Enter stores the text and asks the frame to move on,
// instead of only closing the editor.
class LineGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

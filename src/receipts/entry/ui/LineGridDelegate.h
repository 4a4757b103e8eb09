#pragma once

#include <QStyledItemDelegate>

// The line grid's cell editor: Enter stores the text and asks the frame to move on,
// instead of only closing the editor.
class LineGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Stores the editor's text in its cell and closes the editor, as leaving the cell does.
    void handOver(QWidget* editor);

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

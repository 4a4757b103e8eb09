#include "LineGridDelegate.h"

#include <QKeyEvent>

void LineGridDelegate::handOver(QWidget* editor)
{
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool LineGridDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            handOver(qobject_cast<QWidget*>(editor));
            emit enterPressed();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

#pragma once

#include <QObject>

// Tells the windows that show the current operator (status bar, 开单人) that the login set
// one, so they show the new one at once.
class OperatorChange : public QObject
{
    Q_OBJECT

public:
    static OperatorChange& notifier();

signals:
    void operatorSet();
};

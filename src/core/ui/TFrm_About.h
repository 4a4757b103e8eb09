/*
 * Declares the about dialog, whose show and event-filter overrides refresh the version text and
 * open the link.
 */
#pragma once

#include <QDialog>

class QLabel;

// 关于...: the banner and the program's version.
class TFrm_About : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_About(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Label9;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

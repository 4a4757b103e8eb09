#pragma once

#include "HintFrame.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of the batch commands over checked list rows, and of the work that
// the user can stop, network transfers and long reads (then with its 取消 button shown:
// CancellableWork.h).
class TForm_Importprocess : public HintFrame
{
public:
    explicit TForm_Importprocess(QWidget* parent = nullptr);
    QLabel* StaticText1;
    QProgressBar* ProgressBar1;
    QPushButton* CancelButton; // hidden unless the work can be cancelled

    static const QString DefaultText;

protected:
    // While the work can be cancelled, Alt+F4 and Esc act as 取消; otherwise they do
    // nothing: the window goes only when its work is over.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestCancel();
};

TForm_Importprocess* Form_Importprocess();

// Shows the progress window for `total` rows for the life of the object; step() after each
// row, done or failed. Drawn at once each time, without running the event loop.
class ProgressRun
{
public:
    explicit ProgressRun(int total);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;
    void step();
};

#include "CancellableWork.h"

#include "TForm_Importprocess.h"
#include "platform/net/BackgroundTransfer.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <exception>

namespace {

void showProgress(QProgressBar* bar, int permille)
{
    if (permille < 0) {
        bar->setRange(0, 0); // busy, no total known
        return;
    }
    bar->setRange(0, 1000);
    bar->setValue(permille);
}

} // namespace

bool RunCancellable(const QString& text, const CancellableWork& work)
{
    TForm_Importprocess* window = Form_Importprocess();
    QObject context; // calls queued by the work go with it
    QEventLoop loop;
    net::BackgroundTransfer task;
    // Written by the work's thread before it ends, read here only after task.stop() joined it.
    bool cancelled = false;
    std::exception_ptr failure;

    window->StaticText1->setText(text);
    showProgress(window->ProgressBar1, -1);
    window->CancelButton->setEnabled(true);
    window->CancelButton->show();
    QObject::connect(window->CancelButton, &QPushButton::clicked, &context, [&task, window] {
        task.cancel();
        window->CancelButton->setEnabled(false);
    });
    window->setWindowModality(Qt::ApplicationModal);
    // The keys go to the window, so Esc reaches its 取消; they go back where they were after.
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    window->showNow();
    window->activateWindow();
    window->CancelButton->setFocus();

    task.start([&](const std::atomic<bool>& cancel) {
        int shown = -2;
        const WorkProgress progress = [&](qint64 done, qint64 total) {
            const int permille = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : -1;
            if (permille == shown)
                return;
            shown = permille;
            QMetaObject::invokeMethod(
                &context, [window, permille] { showProgress(window->ProgressBar1, permille); }, Qt::QueuedConnection);
        };
        try {
            work(cancel, progress);
        } catch (...) {
            failure = std::current_exception();
        }
        cancelled = cancel.load();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    task.stop(); // at once when the work is done; when the program is ending, it is cancelled

    window->hide();
    window->setWindowModality(Qt::NonModal);
    window->CancelButton->hide();
    window->StaticText1->setText(TForm_Importprocess::DefaultText);
    showProgress(window->ProgressBar1, 0);
    if (activeBefore)
        activeBefore->activateWindow();
    if (focusBefore)
        focusBefore->setFocus();
    if (cancelled)
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

#include "CancellableWork.h"

#include "TForm_Importprocess.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace {

constexpr int BarSteps = 1000;

// What the work and the window share while it runs.
struct Shared
{
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
};

} // namespace

bool RunCancellable(const QString& text, const std::function<void(const WorkProgress&)>& work)
{
    auto shared = std::make_shared<Shared>();
    TForm_Importprocess* w = Form_Importprocess();
    const QString shownText = w->StaticText1->text();
    w->StaticText1->setText(text);
    w->ProgressBar1->setRange(0, BarSteps);
    w->ProgressBar1->setValue(0);
    w->CancelButton->setEnabled(true);
    w->CancelButton->show();
    w->setWindowModality(Qt::ApplicationModal);
    w->showNow();

    QEventLoop loop;
    const QMetaObject::Connection clicked = QObject::connect(w->CancelButton, &QPushButton::clicked, &loop, [&] {
        shared->cancelled = true;
        w->CancelButton->setEnabled(false);
    });
    QTimer bar;
    bar.setInterval(100);
    QObject::connect(&bar, &QTimer::timeout, &loop, [&] {
        const qint64 total = shared->total;
        if (total > 0)
            w->ProgressBar1->setValue(int(std::min<qint64>(shared->done, total) * BarSteps / total));
    });
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work([shared](qint64 done, qint64 total) {
                shared->done = done;
                shared->total = total;
                return !shared->cancelled;
            });
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    bar.start();
    loop.exec();
    worker.join();

    QObject::disconnect(clicked);
    w->hide();
    w->setWindowModality(Qt::NonModal);
    w->CancelButton->hide();
    w->ProgressBar1->setValue(0);
    w->StaticText1->setText(shownText);
    if (shared->cancelled)
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

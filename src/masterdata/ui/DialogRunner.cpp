#include "DialogRunner.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace masterdata {

namespace {

std::function<int(QDialog&)>& dialogRunner()
{
    static std::function<int(QDialog&)> runner;
    return runner;
}

std::function<void(QWidget*)>& windowRunner()
{
    static std::function<void(QWidget*)> runner;
    return runner;
}

} // namespace

int runDialog(QDialog& dialog)
{
    if (dialogRunner())
        return dialogRunner()(dialog);
    return dialog.exec();
}

void setDialogRunner(std::function<int(QDialog&)> runner)
{
    dialogRunner() = std::move(runner);
}

void runModalWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (windowRunner()) {
        windowRunner()(window);
        return;
    }
    window->setWindowFlag(Qt::Dialog);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

void setModalWindowRunner(std::function<void(QWidget*)> runner)
{
    windowRunner() = std::move(runner);
}

} // namespace masterdata

#include "WidgetPrompter.h"

#include "FileDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString chosenFile(std::unique_ptr<QFileDialog> dialog)
{
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

QMessageBox::Icon toIcon(sys::PromptIcon icon)
{
    switch (icon) {
    case sys::PromptIcon::Information: return QMessageBox::Information;
    case sys::PromptIcon::Question: return QMessageBox::Question;
    case sys::PromptIcon::Warning: return QMessageBox::Warning;
    case sys::PromptIcon::Critical: return QMessageBox::Critical;
    case sys::PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toStandard(sys::PromptButton b)
{
    switch (b) {
    case sys::Ok: return QMessageBox::Ok;
    case sys::Yes: return QMessageBox::Yes;
    case sys::No: return QMessageBox::No;
    case sys::Cancel: return QMessageBox::Cancel;
    case sys::Retry: return QMessageBox::Retry;
    case sys::NoButton: break;
    }
    return QMessageBox::NoButton;
}

} // namespace

sys::PromptButton WidgetPrompter::message(const sys::MessagePrompt& prompt)
{
    QMessageBox box(toIcon(prompt.icon), prompt.caption, prompt.text, QMessageBox::NoButton, dialogParent());
    for (sys::PromptButton b : {sys::Yes, sys::No, sys::Ok, sys::Retry, sys::Cancel}) {
        if (prompt.buttons & b)
            box.addButton(toStandard(b));
    }
    box.setDefaultButton(toStandard(prompt.defaultButton));
    const int answer = box.exec();
    switch (answer) {
    case QMessageBox::Yes: return sys::Yes;
    case QMessageBox::No: return sys::No;
    case QMessageBox::Ok: return sys::Ok;
    case QMessageBox::Cancel: return sys::Cancel;
    case QMessageBox::Retry: return sys::Retry;
    default: break;
    }
    // Escape or the close box: the gentlest answer offered.
    if (prompt.buttons & sys::Cancel)
        return sys::Cancel;
    if (prompt.buttons & sys::No)
        return sys::No;
    return sys::Ok;
}

std::optional<QString> WidgetPrompter::inputText(const QString& caption, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), caption, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetPrompter::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return chosenFile(MakeFileDialog(dialogParent(), caption, folder, filter, QFileDialog::AcceptOpen));
}

QString WidgetPrompter::saveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    return chosenFile(MakeFileDialog(dialogParent(), caption, suggested, filter, QFileDialog::AcceptSave));
}

#pragma once

#include "platform/sys/Prompter.h"

// The prompter of the running program: message boxes, input boxes and file dialogs,
// owned by the active window so they stay above it. That window has the focus again when they
// close by the program's window focus rule (WindowFocus.h).
class WidgetPrompter : public sys::Prompter
{
public:
    sys::PromptButton message(const sys::MessagePrompt& prompt) override;
    std::optional<QString> inputText(const QString& caption, const QString& label, const QString& initial) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override;
};

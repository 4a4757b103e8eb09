#include "Prompter.h"

#include <QDebug>
#include <mutex>

namespace sys {

namespace {

class LoggingPrompter : public Prompter
{
public:
    PromptButton message(const MessagePrompt& prompt) override
    {
        qWarning().noquote() << "prompt without a prompter:" << prompt.caption << prompt.text;
        return prompt.defaultButton;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

std::mutex g_mutex;
std::shared_ptr<Prompter> g_prompter;

} // namespace

void Prompter::information(const QString& caption, const QString& text)
{
    message({PromptIcon::Information, caption, text, Ok, Ok});
}

void Prompter::error(const QString& caption, const QString& text)
{
    message({PromptIcon::Critical, caption, text, Ok, Ok});
}

bool Prompter::askYesNo(const QString& caption, const QString& text)
{
    return message({PromptIcon::Question, caption, text, Yes | No, Yes}) == Yes;
}

std::shared_ptr<Prompter> currentPrompter()
{
    std::lock_guard lock(g_mutex);
    if (!g_prompter)
        g_prompter = std::make_shared<LoggingPrompter>();
    return g_prompter;
}

Prompter& prompter()
{
    // The shared pointer stays alive in g_prompter until replaced; callers use it at once.
    return *currentPrompter();
}

void setPrompter(std::shared_ptr<Prompter> p)
{
    std::lock_guard lock(g_mutex);
    g_prompter = std::move(p);
}

} // namespace sys

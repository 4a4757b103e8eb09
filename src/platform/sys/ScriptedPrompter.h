#pragma once

#include "Prompter.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

namespace sys {

// A prompter for tests: answers from a script, in order. A prompt that the script does not
// expect next is reported to the failure handler and answered with the safe choice (No,
// Cancel, or OK), so nothing ever waits for a person.
class ScriptedPrompter : public Prompter
{
public:
    enum class Kind { Message, Input, OpenFile, SaveFile };

    explicit ScriptedPrompter(std::function<void(const QString&)> onUnexpected = {});

    // A message whose text equals `text`.
    ScriptedPrompter& expect(const QString& text, PromptButton answer = Ok);
    // A message whose text contains `part`.
    ScriptedPrompter& expectContaining(const QString& part, PromptButton answer = Ok);
    ScriptedPrompter& expectInput(const QString& label, std::optional<QString> answer);
    ScriptedPrompter& expectOpenFile(const QString& answer);
    ScriptedPrompter& expectSaveFile(const QString& answer);

    PromptButton message(const MessagePrompt& prompt) override;
    std::optional<QString> inputText(const QString& caption, const QString& label, const QString& initial) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override;

    bool allAnswered() const { return m_steps.empty(); }
    QStringList pending() const;
    QStringList unexpected() const { return m_unexpected; }
    const QList<MessagePrompt>& messages() const { return m_messages; }

private:
    struct Step
    {
        Kind kind;
        QString text;
        bool partial = false;
        PromptButton button = Ok;
        std::optional<QString> answer;
    };
    bool takeStep(Kind kind, const QString& text, Step& step);
    void fail(const QString& what);

    std::function<void(const QString&)> m_onUnexpected;
    std::deque<Step> m_steps;
    QStringList m_unexpected;
    QList<MessagePrompt> m_messages;
};

} // namespace sys

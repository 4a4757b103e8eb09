#include "ScriptedPrompter.h"

#include <QDebug>

namespace sys {

namespace {
PromptButton safeAnswer(PromptButtons buttons)
{
    if (buttons & No)
        return No;
    if (buttons & Cancel)
        return Cancel;
    return Ok;
}
} // namespace

ScriptedPrompter::ScriptedPrompter(std::function<void(const QString&)> onUnexpected)
    : m_onUnexpected(std::move(onUnexpected))
{
}

ScriptedPrompter& ScriptedPrompter::expect(const QString& text, PromptButton answer)
{
    m_steps.push_back({Kind::Message, text, false, answer, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectContaining(const QString& part, PromptButton answer)
{
    m_steps.push_back({Kind::Message, part, true, answer, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInput(const QString& label, std::optional<QString> answer)
{
    m_steps.push_back({Kind::Input, label, false, Ok, std::move(answer)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectOpenFile(const QString& answer)
{
    m_steps.push_back({Kind::OpenFile, {}, true, Ok, answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectSaveFile(const QString& answer)
{
    m_steps.push_back({Kind::SaveFile, {}, true, Ok, answer});
    return *this;
}

QStringList ScriptedPrompter::pending() const
{
    QStringList list;
    for (const Step& s : m_steps)
        list << s.text;
    return list;
}

void ScriptedPrompter::fail(const QString& what)
{
    m_unexpected << what;
    if (m_onUnexpected)
        m_onUnexpected(what);
    else
        qWarning().noquote() << "unexpected prompt:" << what;
}

bool ScriptedPrompter::takeStep(Kind kind, const QString& text, Step& step)
{
    if (m_steps.empty())
        return false;
    const Step& next = m_steps.front();
    if (next.kind != kind)
        return false;
    if (kind == Kind::Message || kind == Kind::Input) {
        const bool matches = next.partial ? text.contains(next.text) : text == next.text;
        if (!matches)
            return false;
    }
    step = next;
    m_steps.pop_front();
    return true;
}

PromptButton ScriptedPrompter::message(const MessagePrompt& prompt)
{
    m_messages << prompt;
    Step step;
    if (!takeStep(Kind::Message, prompt.text, step)) {
        fail(QStringLiteral("message [%1] %2 (expected next: %3)")
                 .arg(prompt.caption, prompt.text, m_steps.empty() ? QStringLiteral("nothing") : m_steps.front().text));
        return safeAnswer(prompt.buttons);
    }
    return step.button;
}

std::optional<QString> ScriptedPrompter::inputText(const QString& caption, const QString& label, const QString&)
{
    Step step;
    if (!takeStep(Kind::Input, label, step)) {
        fail(QStringLiteral("input [%1] %2").arg(caption, label));
        return std::nullopt;
    }
    return step.answer;
}

QString ScriptedPrompter::openFileName(const QString& caption, const QString&, const QString&)
{
    Step step;
    if (!takeStep(Kind::OpenFile, {}, step)) {
        fail(QStringLiteral("open file [%1]").arg(caption));
        return {};
    }
    return step.answer.value_or(QString());
}

QString ScriptedPrompter::saveFileName(const QString& caption, const QString&, const QString&)
{
    Step step;
    if (!takeStep(Kind::SaveFile, {}, step)) {
        fail(QStringLiteral("save file [%1]").arg(caption));
        return {};
    }
    return step.answer.value_or(QString());
}

} // namespace sys

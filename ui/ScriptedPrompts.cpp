/*
 * Live scripts form a chain through m_previous, the newest in force, so nested ones must be
 * destroyed in reverse order of creation.
 */
#include "ui/ScriptedPrompts.h"

namespace {
ScriptedPrompts *g_script = nullptr;
}

ScriptedPrompts::ScriptedPrompts(QList<QVariant> answers)
    : m_answers(std::move(answers)), m_previous(g_script)
{
    g_script = this;
}

ScriptedPrompts::~ScriptedPrompts()
{
    g_script = m_previous;
}

ScriptedPrompts *ScriptedPrompts::current()
{
    return g_script;
}

std::optional<QVariant> ScriptedPrompts::take(const QString &box, const QString &prompt,
                                              const QString &title)
{
    // Recorded before the answers are checked, so a box asked after the script ran out is still
    // listed.
    m_asked.append({box, prompt, title});
    if (m_answers.isEmpty())
        return std::nullopt;
    return m_answers.takeFirst();
}

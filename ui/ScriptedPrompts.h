#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// Answers the program's own drawn boxes and prompts from a script for as
// long as it lives, so tests never wait on a modal window. Each box asked
// takes the next answer (an int code, or a text for the input box and the
// rename prompt). Once the script has run out, msg_Box answers its first
// button's code and the others the answer that means no choice (empty
// text, 0, or no response).
class ScriptedPrompts {
public:
    explicit ScriptedPrompts(QList<QVariant> answers = {});
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    struct Asked {
        QString box;     // "msg_Box", "input_box", "NewMessage", "frmMessTemplate", "MessageAction"
        QString prompt;
        QString title;
    };
    const QList<Asked> &asked() const { return m_asked; }
    void push(const QVariant &answer) { m_answers.append(answer); }

    // The script in force, or null.
    static ScriptedPrompts *current();
    // Records the box and takes its answer; empty when the script has run out.
    std::optional<QVariant> take(const QString &box, const QString &prompt, const QString &title);

private:
    QList<QVariant> m_answers;
    QList<Asked> m_asked;
    ScriptedPrompts *m_previous;
};

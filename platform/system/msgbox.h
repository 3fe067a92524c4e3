#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The platform message box, with its style numbers and answers.
namespace MsgBoxStyle {
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;
constexpr int vbMsgBoxHelpButton = 16384;
constexpr int vbMsgBoxSetForeground = 65536;
} // namespace MsgBoxStyle

enum class MsgBoxResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct AskedBox {
    QString prompt;
    int style = 0;
    QString title;
    int helpContext = 0;
};

// An empty title shows the program's title. With vbMsgBoxHelpButton the box
// has a Help button that opens helpContext and leaves the box open.
MsgBoxResult MsgBox(const QString &prompt, int style = MsgBoxStyle::vbOKOnly,
                    const QString &title = QString(), int helpContext = 0);

// What the Help button runs; the help layer installs it. Returns the one it replaces.
using MsgBoxHelp = std::function<void(QWidget *owner, int helpContext)>;
MsgBoxHelp setMsgBoxHelp(MsgBoxHelp help);

// The answer a box gives when its default button is pressed.
MsgBoxResult defaultAnswer(int style);

// Answers every box from a script for as long as it lives; a box asked
// after the script has run out gets its default button.
class ScriptedMessageBoxes {
public:
    explicit ScriptedMessageBoxes(QList<MsgBoxResult> answers = {});
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes &) = delete;
    ScriptedMessageBoxes &operator=(const ScriptedMessageBoxes &) = delete;

    const QList<AskedBox> &asked() const { return m_asked; }
    void push(MsgBoxResult answer) { m_answers.append(answer); }

private:
    friend MsgBoxResult MsgBox(const QString &, int, const QString &, int);
    QList<MsgBoxResult> m_answers;
    QList<AskedBox> m_asked;
    ScriptedMessageBoxes *m_previous;
};

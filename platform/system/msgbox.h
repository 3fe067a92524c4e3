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
    QString helpFile;
    int context = 0;
};

// An empty title shows the program's title. With vbMsgBoxHelpButton the box
// has a Help button that opens topic context of helpFile and keeps the box.
MsgBoxResult MsgBox(const QString &prompt, int style = MsgBoxStyle::vbOKOnly,
                    const QString &title = QString(), const QString &helpFile = QString(), int context = 0);

// The width a title bar needs to show caption whole beside its buttons.
int titleBarWidth(const QString &caption);

// Makes a window one of the program's boxes: no minimise or maximise button,
// as the platform's boxes have none. Some window managers offer to minimise
// every window all the same, and take the window a box belongs to along:
// while the box is shown, it and the windows it belongs to come back at once.
void keepBoxOnScreen(QWidget *box);

// What the Help button of a box calls; the help layer sets it.
void setMsgBoxHelpOpener(std::function<void(const QString &helpFile, int context)> opener);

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
    // What happens while a box is open, before it is answered (another
    // program saving a file as the user reads the question).
    void setMeanwhile(std::function<void(const AskedBox &box)> act) { m_meanwhile = std::move(act); }

private:
    friend MsgBoxResult MsgBox(const QString &, int, const QString &, const QString &, int);
    QList<MsgBoxResult> m_answers;
    QList<AskedBox> m_asked;
    std::function<void(const AskedBox &)> m_meanwhile;
    ScriptedMessageBoxes *m_previous;
};

// The platform input box: OK gives the typed text, Cancel and the close box
// give the empty text. An empty title shows the program's title.
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());

struct AskedInput {
    QString prompt;
    QString title;
    QString defaultText;
};

// Answers every input box from a script for as long as it lives: a null
// answer (QString()) is Cancel. A box asked after the script has run out is
// answered with OK on its proposed text.
class ScriptedInputBoxes {
public:
    explicit ScriptedInputBoxes(QList<QString> answers = {});
    ~ScriptedInputBoxes();
    ScriptedInputBoxes(const ScriptedInputBoxes &) = delete;
    ScriptedInputBoxes &operator=(const ScriptedInputBoxes &) = delete;

    const QList<AskedInput> &asked() const { return m_asked; }
    void push(const QString &answer) { m_answers.append(answer); }

private:
    friend QString InputBox(const QString &, const QString &, const QString &);
    QList<QString> m_answers;
    QList<AskedInput> m_asked;
    ScriptedInputBoxes *m_previous;
};

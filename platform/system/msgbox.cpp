#include "platform/system/msgbox.h"

#include "platform/runtime/NestedWait.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {
ScriptedMessageBoxes *g_script = nullptr;
ScriptedInputBoxes *g_inputScript = nullptr;

std::function<void(const QString &, int)> &helpOpener()
{
    static std::function<void(const QString &, int)> opener;
    return opener;
}

QList<MsgBoxResult> buttonsOf(int style)
{
    switch (style & 7) {
    case MsgBoxStyle::vbOKCancel: return {MsgBoxResult::OK, MsgBoxResult::Cancel};
    case MsgBoxStyle::vbAbortRetryIgnore:
        return {MsgBoxResult::Abort, MsgBoxResult::Retry, MsgBoxResult::Ignore};
    case MsgBoxStyle::vbYesNoCancel:
        return {MsgBoxResult::Yes, MsgBoxResult::No, MsgBoxResult::Cancel};
    case MsgBoxStyle::vbYesNo: return {MsgBoxResult::Yes, MsgBoxResult::No};
    case MsgBoxStyle::vbRetryCancel: return {MsgBoxResult::Retry, MsgBoxResult::Cancel};
    default: return {MsgBoxResult::OK};
    }
}

QMessageBox::StandardButton standardButton(MsgBoxResult r)
{
    switch (r) {
    case MsgBoxResult::OK: return QMessageBox::Ok;
    case MsgBoxResult::Cancel: return QMessageBox::Cancel;
    case MsgBoxResult::Abort: return QMessageBox::Abort;
    case MsgBoxResult::Retry: return QMessageBox::Retry;
    case MsgBoxResult::Ignore: return QMessageBox::Ignore;
    case MsgBoxResult::Yes: return QMessageBox::Yes;
    case MsgBoxResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case MsgBoxStyle::vbCritical: return QMessageBox::Critical;
    case MsgBoxStyle::vbQuestion: return QMessageBox::Question;
    case MsgBoxStyle::vbExclamation: return QMessageBox::Warning;
    case MsgBoxStyle::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Brings a minimised box back with the windows it belongs to. Watched while
// the box is shown are the box and those windows: the window manager may
// tell of their minimising in any order.
class BoxOnScreen : public QObject {
public:
    explicit BoxOnScreen(QWidget *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        if (box->isVisible())
            watchOwners();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::Show)
            watchOwners();
        else if (watched == m_box && event->type() == QEvent::Hide)
            unwatchOwners();
        else if (event->type() == QEvent::WindowStateChange && m_box->isVisible()
                 && (static_cast<QWidget *>(watched)->windowState() & Qt::WindowMinimized) && !m_pending) {
            m_pending = true;
            // Not from inside the change the window system tells of.
            QMetaObject::invokeMethod(this, [this] { restore(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_box;
    QList<QPointer<QWidget>> m_owners;
    bool m_pending = false;

    void watchOwners()
    {
        unwatchOwners();
        for (QWidget *w = m_box->parentWidget(); w; w = w->parentWidget()) {
            w = w->window();
            m_owners.prepend(w);
            w->installEventFilter(this);
        }
    }

    void unwatchOwners()
    {
        for (const QPointer<QWidget> &w : std::as_const(m_owners))
            if (w)
                w->removeEventFilter(this);
        m_owners.clear();
    }

    void restore()
    {
        m_pending = false;
        if (!m_box->isVisible())
            return;
        // The outermost first, so that the box ends in front.
        QList<QPointer<QWidget>> windows = m_owners;
        windows.append(m_box);
        for (const QPointer<QWidget> &w : std::as_const(windows))
            if (w && (w->windowState() & Qt::WindowMinimized))
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        m_box->raise();
        m_box->activateWindow();
    }
};

// Window managers draw titles bold, beside an icon and three buttons: the
// box's own sizing allows the title far less room than that.
void holdTitle(QMessageBox &box, const QString &caption)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleBarWidth(caption), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

int titleBarWidth(const QString &caption)
{
    // Title bars use the desktop's sans face, which runs wider than the
    // program's own dialog face.
    QFont bold(QStringLiteral("Sans Serif"));
    bold.setPointSizeF(std::max(9.0, QApplication::font().pointSizeF()));
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return fm.horizontalAdvance(caption) + 5 * (fm.height() + 8);
}

void keepBoxOnScreen(QWidget *box)
{
    const Qt::WindowFlags flags = box->windowFlags();
    const Qt::WindowFlags plain = flags & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint);
    if (plain != flags)
        box->setWindowFlags(plain);
    if (!box->property("tegwellBoxOnScreen").toBool()) {
        box->setProperty("tegwellBoxOnScreen", true);
        new BoxOnScreen(box);
    }
}

MsgBoxResult defaultAnswer(int style)
{
    const QList<MsgBoxResult> buttons = buttonsOf(style);
    const int index = (style >> 8) & 3;
    return buttons.value(index, buttons.first());
}

void setMsgBoxHelpOpener(std::function<void(const QString &, int)> opener)
{
    helpOpener() = std::move(opener);
}

MsgBoxResult MsgBox(const QString &prompt, int style, const QString &title, const QString &helpFile, int context)
{
    const QString caption = title.isEmpty() ? QStringLiteral("Tegwell") : title;
    if (g_script) {
        g_script->m_asked.append({prompt, style, caption, helpFile, context});
        if (g_script->m_meanwhile) {
            const AskedBox open = g_script->m_asked.last();
            g_script->m_meanwhile(open);
        }
        if (!g_script->m_answers.isEmpty())
            return g_script->m_answers.takeFirst();
        return defaultAnswer(style);
    }
    // The box runs an event loop of its own: windows closed or unloaded
    // meanwhile go only once the code that asked has returned.
    const NestedWait wait;
    // Owned here, but a child of the window in front: should that window
    // take it along all the same, the answer is the close box's.
    QPointer<QMessageBox> box = new QMessageBox(iconOf(style), caption, prompt, QMessageBox::NoButton,
                                                QApplication::activeWindow());
    // Shown with no window behind it, its close is still no last window
    // closed: the program goes on to the window that comes next.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    const QList<MsgBoxResult> buttons = buttonsOf(style);
    for (MsgBoxResult r : buttons)
        box->addButton(standardButton(r));
    box->setDefaultButton(standardButton(defaultAnswer(style)));
    // Prompts carry names the user typed: "<b>" is text, not markup.
    box->setTextFormat(Qt::PlainText);
    if (style & MsgBoxStyle::vbMsgBoxHelpButton) {
        QPushButton *help = box->addButton(QMessageBox::Help);
        // Help opens the topic; the box stays until another button closes it.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked, box, [helpFile, context] {
            if (helpOpener())
                helpOpener()(helpFile, context);
        });
    }
    // With OK alone, Esc and the close box answer OK, also beside Help
    // (which Qt would otherwise leave the box with no way out of but OK).
    if (buttons == QList<MsgBoxResult>{MsgBoxResult::OK})
        box->setEscapeButton(box->button(QMessageBox::Ok));
    if (style & MsgBoxStyle::vbSystemModal)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    holdTitle(*box, caption);
    keepBoxOnScreen(box);
    const int clicked = box->exec();
    const bool gone = box.isNull();
    delete box.data();
    for (MsgBoxResult r : buttons) {
        if (!gone && clicked == standardButton(r))
            return r;
    }
    // Closed from the title bar: the Cancel answer where there is one.
    return buttons.contains(MsgBoxResult::Cancel) ? MsgBoxResult::Cancel : buttons.last();
}

ScriptedMessageBoxes::ScriptedMessageBoxes(QList<MsgBoxResult> answers)
    : m_answers(std::move(answers)), m_previous(g_script)
{
    g_script = this;
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    g_script = m_previous;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const QString caption = title.isEmpty() ? QStringLiteral("Tegwell") : title;
    if (g_inputScript) {
        g_inputScript->m_asked.append({prompt, caption, defaultText});
        if (g_inputScript->m_answers.isEmpty())
            return defaultText;
        const QString answer = g_inputScript->m_answers.takeFirst();
        return answer.isNull() ? QString(QLatin1String("")) : answer;
    }
    const NestedWait wait;
    QPointer<QInputDialog> box = new QInputDialog(QApplication::activeWindow());
    box->setWindowTitle(caption);
    box->setLabelText(prompt);
    box->setTextValue(defaultText);
    box->setInputMode(QInputDialog::TextInput);
    keepBoxOnScreen(box);
    const bool accepted = box->exec() == QDialog::Accepted && box;
    const QString text = accepted ? box->textValue() : QString(QLatin1String(""));
    delete box.data();
    return text;
}

ScriptedInputBoxes::ScriptedInputBoxes(QList<QString> answers)
    : m_answers(std::move(answers)), m_previous(g_inputScript)
{
    g_inputScript = this;
}

ScriptedInputBoxes::~ScriptedInputBoxes()
{
    g_inputScript = m_previous;
}

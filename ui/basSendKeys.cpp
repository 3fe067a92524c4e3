/*
 * Turns a key string into a list of key-down and key-up events and plays them to the focused
 * widget. Parser reads the string once from left to right, writing modifiers as events of their
 * own around the keys they cover. SendKeysInput parses at once but queues the delivery, and
 * deliver then rebuilds the modifier state from the events, using qtKey and qtText to make each
 * one a Qt key event. Keys are held as Windows virtual-key codes until that last step.
 */
#include "ui/basSendKeys.h"

#include "platform/runtime/vbnum.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace basSendKeys {

namespace {

constexpr int VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18;
// A repeat count far beyond any use, so a typed number cannot run away.
constexpr int MaxRepeat = 10000;

// The extended flag tells apart names that share a code: BREAK and PAUSE are both 19.
struct KeyName {
    int vk;
    bool extended;
};

// Names are stored in upper case, and braces() raises its text to upper case before looking here.
// A new code also needs an entry in qtKey, or it is delivered as an unknown key.
const QHash<QString, KeyName> &keyNames()
{
    static const QHash<QString, KeyName> names = [] {
        QHash<QString, KeyName> n{
            {"BACKSPACE", {8, false}}, {"BS", {8, false}}, {"BKSP", {8, false}},
            {"BREAK", {19, true}}, {"CAPSLOCK", {20, false}}, {"DELETE", {46, true}},
            {"DEL", {46, true}}, {"DOWN", {40, true}}, {"END", {35, true}},
            {"ENTER", {13, false}}, {"~", {13, false}}, {"ESC", {27, false}},
            {"HELP", {47, false}}, {"HOME", {36, true}}, {"INS", {45, true}},
            {"INSERT", {45, true}}, {"LEFT", {37, true}}, {"NUMLOCK", {144, true}},
            {"PGDN", {34, true}}, {"PGUP", {33, true}}, {"PAUSE", {19, false}},
            {"PRINT", {42, true}}, {"PRTSC", {44, true}}, {"PRTSCN", {44, true}},
            {"PRINTSCRN", {44, true}}, {"PRINTSCREEN", {44, true}}, {"RIGHT", {39, true}},
            {"SCROLLLOCK", {145, false}}, {"SELECT", {41, false}}, {"TAB", {9, false}},
            {"UP", {38, true}}};
        // F1 is 112 and F16 is 127, the range that qtKey tests for.
        for (int i = 1; i <= 16; ++i)
            n.insert(QStringLiteral("F%1").arg(i), {111 + i, false});
        return n;
    }();
    return names;
}

// The key and Shift state that type a character on a US keyboard; -1 when
// the layout has no key for it.
int vkKeyScan(QChar c)
{
    // The low byte of the result is the key code and 0x100 means Shift. Letter codes are the
    // capitals' own, so "a" gives 0x41 and "A" gives 0x141.
    const ushort u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 'A';
    if (u >= 'A' && u <= 'Z')
        return 0x100 | u;
    if (u >= '0' && u <= '9')
        return u;
    switch (u) {
    case ' ': return 0x20;
    case '\b': return 8;
    case '\t': return 9;
    case '\r': return 13;
    case 27: return 27;
    }
    // The three tables run in step: a character's index in either string picks its code in oem.
    // "/" and "?" both stand at 5, giving 0xBF and 0x1BF. Adding a character means adding to all
    // three.
    static const QString plain = QStringLiteral(";=,-./`[\\]'");
    static const QString shifted = QStringLiteral(":+<_>?~{|}\"");
    static const int oem[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
    if (const int i = int(plain.indexOf(c)); i >= 0)
        return oem[i];
    if (const int i = int(shifted.indexOf(c)); i >= 0)
        return 0x100 | oem[i];
    // The index is the digit on the same key: "%" stands at 5, so it is Shift with "5", 0x135.
    static const QString shiftedDigits = QStringLiteral(")!@#$%^&*(");
    if (const int i = int(shiftedDigits.indexOf(c)); i >= 0)
        return 0x100 | ('0' + i);
    return -1;
}

class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    QList<KeyInput> run()
    {
        while (m_pos < m_text.size())
            item();
        return m_out;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
    // Modifiers now held, as bits: 1 Shift, 2 Ctrl, 4 Alt. press() looks at the Shift bit so as
    // not to press Shift twice.
    int m_held = 0;
    QList<KeyInput> m_out;

    // Consumes at least one character on every path, which is what ends the loop in run().
    void item()
    {
        const QChar c = m_text[m_pos++];
        if (c == QLatin1Char('+'))
            return modified(1, VK_SHIFT);
        if (c == QLatin1Char('^'))
            return modified(2, VK_CONTROL);
        if (c == QLatin1Char('%'))
            return modified(4, VK_MENU);
        if (c == QLatin1Char('('))
            return group();
        if (c == QLatin1Char('{'))
            return braces();
        plain(c, 1);
    }

    // Wraps just the next item, which may be a group, a braced key or another modifier. "+^a"
    // gives Shift down, Ctrl down, A down, A up, Ctrl up, Shift up. At the end of the string the
    // modifier is simply pressed and released.
    void modified(int bit, int vk)
    {
        m_out.append({vk, false, false, {}});
        m_held |= bit;
        if (m_pos < m_text.size())
            item();
        m_held &= ~bit;
        m_out.append({vk, true, false, {}});
    }

    // Returns the position of close, or -1 when it is missing or follows at once.
    qsizetype closing(QChar close) const
    {
        const qsizetype at = m_text.indexOf(close, m_pos);
        return at == m_pos ? -1 : at;
    }

    // Characters inside the parentheses are typed literally, even "+" or "{", so groups do not
    // nest. Without a usable ")" only the "(" is dropped and the rest is read as usual.
    void group()
    {
        const qsizetype close = closing(QLatin1Char(')'));
        if (close < 0)
            return;
        for (qsizetype i = m_pos; i < close; ++i)
            plain(m_text[i], 1);
        m_pos = close + 1;
    }

    void braces()
    {
        const qsizetype close = closing(QLatin1Char('}'));
        if (close < 0)
            return;
        // Never empty, because closing() refuses a brace that closes at once; inner[0] below
        // relies on that.
        const QString inner = m_text.mid(m_pos, close - m_pos);
        m_pos = close + 1;
        const QStringList parts = inner.split(QLatin1Char(' '));
        const double repeat = parts.size() > 1 ? Val(parts[1]) : 1;
        // Capped while still a double, since converting a huge number to int would be undefined.
        // "{LEFT 3}" presses three times, and a count below 1 presses once.
        const int count = repeat < 1 ? 1 : int(std::min<double>(repeat, MaxRepeat));
        const auto named = keyNames().constFind(parts[0].toUpper());
        if (named != keyNames().constEnd())
            press(named->vk, false, named->extended, {}, count);
        else
            plain(inner[0], count);
    }

    // A character with no key on the US layout goes out with code 0 and is carried by ch alone.
    void plain(QChar c, int count)
    {
        const int scan = vkKeyScan(c);
        if (scan < 0)
            return press(0, false, false, c, count);
        press(scan & 0xFF, scan & 0x100, false, c, count);
    }

    // Shift is pressed and released around each repeat, unless an enclosing "+" already holds it.
    // "{A 2}" therefore gives eight events, four for each A.
    void press(int vk, bool shift, bool extended, QChar ch, int count)
    {
        const bool addShift = shift && !(m_held & 1);
        for (int i = 0; i < count; ++i) {
            if (addShift)
                m_out.append({VK_SHIFT, false, false, {}});
            m_out.append({vk, false, extended, ch});
            m_out.append({vk, true, extended, ch});
            if (addShift)
                m_out.append({VK_SHIFT, true, false, {}});
        }
    }
};

int qtKey(const KeyInput &k)
{
    static const QHash<int, int> named{
        {8, Qt::Key_Backspace}, {9, Qt::Key_Tab}, {13, Qt::Key_Return}, {16, Qt::Key_Shift},
        {17, Qt::Key_Control}, {18, Qt::Key_Alt}, {19, Qt::Key_Pause}, {20, Qt::Key_CapsLock},
        {27, Qt::Key_Escape}, {32, Qt::Key_Space}, {33, Qt::Key_PageUp}, {34, Qt::Key_PageDown},
        {35, Qt::Key_End}, {36, Qt::Key_Home}, {37, Qt::Key_Left}, {38, Qt::Key_Up},
        {39, Qt::Key_Right}, {40, Qt::Key_Down}, {41, Qt::Key_Select}, {42, Qt::Key_Print},
        {44, Qt::Key_Print}, {45, Qt::Key_Insert}, {46, Qt::Key_Delete}, {47, Qt::Key_Help},
        {144, Qt::Key_NumLock}, {145, Qt::Key_ScrollLock}};
    if (k.vk >= 112 && k.vk <= 127)
        return Qt::Key_F1 + (k.vk - 112);
    // Qt's key values for printable ASCII are the characters themselves, letters as capitals.
    // Space is left to the table above, and a character beyond ASCII ends as Key_unknown with its
    // text intact.
    if (!k.ch.isNull() && k.ch.unicode() > ' ' && k.ch.unicode() < 127)
        return k.ch.toUpper().unicode();
    return named.value(k.vk, Qt::Key_unknown);
}

QString qtText(const KeyInput &k, Qt::KeyboardModifiers mods)
{
    if (k.ch.isNull()) {
        static const QHash<int, QString> texts{{8, "\b"}, {9, "\t"}, {13, "\r"}, {27, "\x1b"}};
        return texts.value(k.vk);
    }
    // Ctrl with a letter yields its control character: "c" is raised to "C", 67, and less 64 gives
    // 3. Other characters carry no text under Ctrl.
    if (mods & Qt::ControlModifier)
        return k.ch.isLetter() ? QString(QChar(k.ch.toUpper().unicode() - 64)) : QString();
    // Needed for "+a", where ch is still the small letter as written.
    if ((mods & Qt::ShiftModifier) && k.ch.isLetter())
        return k.ch.toUpper();
    return k.ch;
}

Qt::KeyboardModifier modifierOf(int vk)
{
    switch (vk) {
    case VK_SHIFT: return Qt::ShiftModifier;
    case VK_CONTROL: return Qt::ControlModifier;
    case VK_MENU: return Qt::AltModifier;
    }
    return Qt::NoModifier;
}

// Each event goes to whichever widget has the focus when it is delivered, so
// a Tab moves the following keys on to the next control.
void deliver(const QList<KeyInput> &keys)
{
    Qt::KeyboardModifiers mods;
    for (const KeyInput &k : keys) {
        // A modifier joins mods before its own press is sent and leaves after its own release, so
        // both events carry it. This goes on even when no widget has the focus and the event is
        // dropped.
        if (!k.up)
            mods |= modifierOf(k.vk);
        QWidget *target = QApplication::focusWidget();
        if (target) {
            QKeyEvent e(k.up ? QEvent::KeyRelease : QEvent::KeyPress, qtKey(k), mods,
                        qtText(k, mods));
            // sendEvent returns after the widget has handled the event and does not take
            // ownership, so the event can live on the stack.
            QCoreApplication::sendEvent(target, &e);
        }
        if (k.up)
            mods &= ~modifierOf(k.vk);
    }
}

} // namespace

QList<KeyInput> ParseKeys(const QString &keys)
{
    return Parser(keys).run();
}

void SendKeysInput(const QString &keys, bool wait)
{
    Q_UNUSED(wait);
    const QList<KeyInput> parsed = ParseKeys(keys);
    if (parsed.isEmpty())
        return;
    // Queued even when called on the GUI thread, so the caller finishes first, including any
    // change of focus. The lambda holds its own copy of the list.
    QMetaObject::invokeMethod(qApp, [parsed] { deliver(parsed); }, Qt::QueuedConnection);
}

} // namespace basSendKeys

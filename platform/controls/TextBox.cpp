#include "platform/controls/TextBox.h"

#include "platform/controls/BoxTip.h"
#include "platform/controls/CodePageGuard.h"
#include "platform/controls/PasteGuard.h"
#include "platform/runtime/codepage.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <optional>
#include <utility>

// One of the box's own events that may edit or commit its text: what it
// sets among the change marks belongs to the open edit.
struct TextBox::EditEvent {
    ChangeMarks::Journal &marks;
    explicit EditEvent(TextBox *box) : marks(box->m_marks) { marks.enter(); }
    ~EditEvent() { marks.leave(); }
    EditEvent(const EditEvent &) = delete;
    EditEvent &operator=(const EditEvent &) = delete;
};

TextBox::TextBox(QWidget *parent) : QLineEdit(parent), Control(this)
{
    // No limit set: the box holds its own 32,767 characters, which is a
    // line edit's own limit; setting it again would lay the text out again.
    Q_ASSERT(QLineEdit::maxLength() == 32767);
    // The text shown, not the one told: a paste put back in its textEdited
    // is still told as pasted when textChanged follows.
    // While a paste is fed key by key the copy would make every next key
    // copy the whole text; the feed takes the text once it ends.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_feeding)
            m_current = QLineEdit::text();
    });
    // Where the caret or the selection was when an edit came: Qt tells of
    // the new one after the edit.
    const auto place = [this] {
        m_placeFrom = hasSelectedText() ? selectionStart() : cursorPosition();
        m_placeTo = hasSelectedText() ? selectionEnd() : m_placeFrom;
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, place);
    connect(this, &QLineEdit::selectionChanged, this, place);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &now) {
        EditEvent event(this);
        // Text put in without typing (Ctrl+V, Shift+Insert, the context
        // menu's Paste, a middle click, a drop) goes through the box's key
        // handlers as if typed, so that what the box shows is what typing
        // the same characters gives, or nothing.
        const QString was = m_current;
        if (!m_typing && !m_feeding && hasKeyFilter() && !PasteGuard::takesAsPasted(this) && inserts(was, now)) {
            typeOver(was, now);
            return;
        }
        // A paste's characters are told as one change, once it is taken.
        if (m_feeding)
            return;
        m_marks.edited();
        emit Change();
        if (MaxLength() > 0 && now.size() >= MaxLength())
            showLimitTip(MaxLength());
    });
}

// Where now differs from was: the length of the common start and end. The
// place the caret or selection had is where an insertion went, when now
// fits it (the same text may stand either side of it).
std::pair<qsizetype, qsizetype> TextBox::changedEnds(const QString &was, const QString &now) const
{
    const qsizetype from = m_placeFrom, to = m_placeTo;
    if (from <= to && to <= was.size() && now.size() >= from + was.size() - to
        && now.startsWith(QStringView(was).left(from)) && now.endsWith(QStringView(was).mid(to)))
        return {from, was.size() - to};
    qsizetype head = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < was.size() - head && tail < now.size() - head
           && was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    return {head, tail};
}

// Whether the edit put characters in (a cut or a delete puts none).
bool TextBox::inserts(const QString &was, const QString &now) const
{
    const auto [head, tail] = changedEnds(was, now);
    return now.size() > head + tail;
}

bool TextBox::hasKeyFilter() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TextBox::KeyPress));
}

// The paste is taken or refused whole: a character the box's key filter
// swallows (a "$", a comma, a second point, a digit past a limit) refuses
// it, and the box is left exactly as it was before the paste, its number
// unpriced; the user is told which character, by the filter or by a tip
// here. A character that is no part of a number is put to the filter
// first, where the paste goes, so that a comma is told of even where a
// digit before it would be refused; a point or a minus is not, as a filter
// may count those as they are typed.
void TextBox::typeOver(const QString &was, const QString &now)
{
    const auto [same, tail] = changedEnds(was, now);
    const int head = int(same);
    const QString typed = now.mid(head, now.size() - head - tail);
    const int replaced = int(was.size() - head - tail);
    const QString value = m_refusal ? m_before : was;
    const bool pending = bool(m_refusal);
    const auto putBack = [&] {
        QLineEdit::setText(was);
        if (replaced > 0)
            setSelection(head, replaced);
        else
            setCursorPosition(head);
    };
    // A tip the filter shows names what it refused; one from before is old.
    QToolTip::hideText();
    std::optional<QuietFeed> quiet(std::in_place, this);
    m_feeding = true;
    bool taken = true;
    QString refusedChar;
    QStringList tried;
    const QStringList characters = charactersOf(typed);
    for (const QString &c : characters) {
        const QChar first = c.front();
        if (first.isDigit() || first == u'.' || first == u'-' || tried.contains(c))
            continue;
        tried += c;
        putBack();
        if (!(taken = feed(c))) {
            refusedChar = c;
            break;
        }
    }
    putBack();
    bool tooLong = false;
    for (qsizetype i = 0; taken && i < characters.size(); ++i) {
        const QString sofar = text();
        const bool afterDigit = std::any_of(sofar.cbegin(), sofar.cend(), [](QChar d) { return d.isDigit(); });
        if (!(taken = feed(characters[i]))) {
            refusedChar = characters[i];
            tooLong = afterDigit && refusedChar.front().isDigit();
        }
    }
    m_feeding = false;
    quiet.reset();
    m_current = QLineEdit::text();
    std::function<void()> tell;
    if (!taken) {
        const bool full = QLineEdit::maxLength() > 0 && text().size() >= QLineEdit::maxLength();
        putBack();
        if (!pending)
            tell = std::exchange(m_refusal, nullptr);
        if (!tell && !pending && !QToolTip::isVisible()) {
            if (full)
                showLimitTip(QLineEdit::maxLength());
            else if (tooLong)
                BoxTip::show(this, tooLongTip());
            else
                showRefusedTip(refusedChar);
        }
    }
    if (Text() != value) {
        m_marks.edited();
        emit Change();
    }
    if (taken && MaxLength() > 0 && text().size() >= MaxLength())
        showLimitTip(MaxLength());
    // What the refused characters' handlers marked goes back, where the box
    // holds no edit of its own that the marks belong to.
    if (!taken && !pending && value == m_before)
        endRefusal(tell ? tell : [] {});
    else if (tell)
        tell();
}

// While a paste is typed key by key the box neither lays out nor checks its
// whole text after each key: both grow with the text, and a long paste took
// a minute. What a key puts in is still checked by the key rules.
TextBox::QuietFeed::QuietFeed(TextBox *box)
    : m_box(box), m_echo(box->echoMode()), m_hints(box->inputMethodHints()),
      // The code page is checked key by key (Control::keyPressed); any
      // other check stays on.
      m_validator(qobject_cast<const CodePageGuard *>(box->validator()))
{
    if (m_validator)
        m_box->QLineEdit::setValidator(nullptr);
    m_box->setEchoMode(QLineEdit::NoEcho);
}

TextBox::QuietFeed::~QuietFeed()
{
    m_box->setEchoMode(m_echo);
    m_box->setInputMethodHints(m_hints);
    if (m_validator)
        m_box->QLineEdit::setValidator(m_validator);
}

// The text's characters, a surrogate pair one character: a key types it
// whole, as half of it is no letter a box takes.
QStringList TextBox::charactersOf(const QString &text)
{
    QStringList out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        out.append(text.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return out;
}

// One character typed through the key handlers: false when it was refused.
bool TextBox::feed(const QString &character)
{
    const QChar c = character.front();
    const int key = c.isDigit() ? Qt::Key_0 + c.digitValue()
        : c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                            : Qt::Key_unknown;
    // The text is held only while a selection may be typed over: held
    // across a key, it is copied whole when the key changes it.
    const qsizetype size = text().size();
    const QString before = hasSelectedText() ? text() : QString();
    const bool refused = bool(m_refusal);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
    keyPressEvent(&press);
    // A key typed over a selection takes the selection away, also when it
    // puts back the very character selected ("6.5" pasted over "6").
    const bool changed = text().size() != size || (!before.isNull() && (text() != before || !hasSelectedText()));
    return changed && bool(m_refusal) == refused;
}

QString TextBox::limitTip(int length)
{
    return QStringLiteral("This box holds at most %1 characters.").arg(length);
}

void TextBox::showLimitTip(int length)
{
    QToolTip::showText(mapToGlobal(QPoint(0, height())), limitTip(length), this);
}

QString TextBox::refusedTip(QChar c)
{
    return refusedTip(QString(c));
}

QString TextBox::refusedTip(const QString &c)
{
    QString name;
    if (c == QLatin1String(" "))
        name = QStringLiteral("space");
    else if (c == QLatin1String("\t"))
        name = QStringLiteral("tab");
    else if (c == QLatin1String("\n") || c == QLatin1String("\r"))
        name = QStringLiteral("line break");
    else
        name = u'"' + c + u'"';
    return QStringLiteral("Nothing was pasted: this box does not take the %1 in the copied text.").arg(name);
}

QString TextBox::tooLongTip()
{
    return QStringLiteral("Nothing was pasted: the copied number is too long for this box.");
}

void TextBox::showRefusedTip(const QString &c)
{
    BoxTip::show(this, refusedTip(c));
}

void TextBox::setCodePageOnly(bool on)
{
    Control::setCodePageOnly(on);
    if (on)
        CodePageGuard::attach(this, this);
    else
        CodePageGuard::detach(this);
}

void TextBox::refuseNumber(const std::function<void()> &tell)
{
    const bool fresh = !m_refusal;
    m_refusal = tell ? tell : [] {};
    // What was worked out from the digits before the refused one is undone.
    if (fresh && text() != m_before && !m_feeding)
        emit Change();
}

bool TextBox::commitNumber()
{
    if (!m_refusal) {
        settle();
        return true;
    }
    // Back first: the handlers the message lets run see only the old number.
    setText(m_before);
    return false;
}

void TextBox::raiseValidate(bool &cancel)
{
    EditEvent event(this);
    if (m_refusal)
        commitNumber();
    emit Validate(cancel);
}

void TextBox::raiseLostFocus()
{
    EditEvent event(this);
    if (m_refusal)
        commitNumber();
    emit LostFocus();
}

QString TextBox::Text() const
{
    if (m_lines)
        return m_lines->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // A refused number is never read: the box's value stays the old one.
    return m_refusal ? m_before : text();
}

void TextBox::setText(const QString &text)
{
    if (m_lines) {
        setLinesText(text);
        return;
    }
    // Code replacing a refused edit ends it: the user is still told.
    const std::function<void()> tell = std::move(m_refusal);
    m_refusal = nullptr;
    // Set in a refusal's wake, the text is no edit of the user's.
    std::optional<EditEvent> event;
    if (tell || m_marks.refusing())
        event.emplace(this);
    m_before = text;
    if (text != QLineEdit::text()) {
        QLineEdit::setText(text);
        // The caret starts at the beginning: a long value shows its start.
        setCursorPosition(0);
        emit Change();
    }
    endRefusal(tell);
}

// The box's text is settled: a later refusal goes back to it.
void TextBox::settle()
{
    m_before = text();
    m_marks.settle();
}

void TextBox::endRefusal(const std::function<void()> &tell)
{
    if (!tell) {
        m_marks.settle();
        return;
    }
    // The marks go back before the user is told, so nothing the message
    // lets run sees the refused edit as a change.
    m_marks.refused();
    tell();
    // The wake ends with the user's action that ended the edit.
    QTimer::singleShot(0, this, [this] { m_marks.edited(); });
}

void TextBox::setCellText(const QString &text)
{
    if (m_lines) {
        m_settingLines = true;
        m_lines->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        m_settingLines = false;
        m_lines->selectAll();
        return;
    }
    const std::function<void()> tell = std::move(m_refusal);
    m_refusal = nullptr;
    // Set in a refusal's wake, the text is no edit of the user's.
    std::optional<EditEvent> event;
    if (tell || m_marks.refusing())
        event.emplace(this);
    m_before = text;
    QLineEdit::setText(text);
    selectAll();
    endRefusal(tell);
}

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int start)
{
    setCursorPosition(qBound(0, start, int(text().size())));
}

int TextBox::SelLength() const
{
    return int(selectedText().size());
}

void TextBox::setSelLength(int length)
{
    const int start = SelStart();
    setSelection(start, qBound(0, length, int(text().size()) - start));
}

void TextBox::setSelText(const QString &text)
{
    const QString before = QLineEdit::text();
    // Code's own insertion: no key handler runs and Change comes once.
    const bool typing = m_typing;
    m_typing = true;
    blockSignals(true);
    insert(text);
    blockSignals(false);
    m_typing = typing;
    m_current = QLineEdit::text();
    if (QLineEdit::text() != before)
        emit Change();
}

int TextBox::MaxLength() const
{
    return QLineEdit::maxLength() == 32767 ? 0 : QLineEdit::maxLength();
}

void TextBox::setMaxLength(int length)
{
    // The same limit again cuts nothing: the text already fits it.
    const int limit = length <= 0 ? 32767 : length;
    if (limit != QLineEdit::maxLength())
        QLineEdit::setMaxLength(limit);
}

// Tab commits before it moves the focus, also where there is nowhere to move.
bool TextBox::event(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QLineEdit::event(event);
    EditEvent edit(this);
    if (m_refusal) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            commitNumber();
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    EditEvent edit(this);
    const int key = event->key();
    const bool commits = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool refused = commits && m_refusal && !commitNumber();
    const int before = int(text().size());
    std::unique_ptr<QKeyEvent> replaced;
    const bool typing = m_typing;
    // What a paste key the key filter lets through puts in is typed through
    // the filter, as the menu's Paste is.
    const bool pasteKey = event->matches(QKeySequence::Paste) && hasKeyFilter();
    m_typing = !pasteKey;
    if (keyPressed(event, replaced)) {
        if (pasteKey && !replaced) {
            if (!isReadOnly())
                paste();
        } else {
            QLineEdit::keyPressEvent(replaced ? replaced.get() : event);
        }
    }
    m_typing = typing;
    if (commits && !refused && !m_refusal)
        settle();
    // A key refused at the limit changes nothing and so is never edited text.
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (MaxLength() > 0 && (typed || event->matches(QKeySequence::Paste)) && before >= MaxLength()
        && text().size() >= MaxLength() && !hasSelectedText())
        showLimitTip(MaxLength());
}

void TextBox::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    keyReleased(event);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_refusal)
        settle();
    if (!m_selectOnEntry || m_lines)
        return;
    // The press that gave the focus also places the caret: select after it.
    if (event->reason() == Qt::MouseFocusReason)
        m_selectOnRelease = true;
    else
        selectAll();
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectOnRelease) {
        m_selectOnRelease = false;
        // A drag that chose part of the text keeps its choice.
        if (!hasSelectedText())
            selectAll();
    }
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

// What an input method commits reaches a box with a key filter as typed
// keys, one a character, so that the filter refuses what it refuses from
// the keyboard; the composition still shows as the input method draws it.
void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty() || !isSignalConnected(QMetaMethod::fromSignal(&TextBox::KeyPress))) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
    for (qsizetype i = 0; i < committed.size(); ++i) {
        const bool pair = committed[i].isHighSurrogate() && i + 1 < committed.size() && committed[i + 1].isLowSurrogate();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, committed.mid(i, pair ? 2 : 1));
        keyPressEvent(&press);
        i += pair ? 1 : 0;
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

// A multi-line box is a plain-text editor laid over the line edit; the line
// edit keeps the control's name, events and focus rules.
void TextBox::setMultiLine(bool on)
{
    if (on == MultiLine())
        return;
    if (!on) {
        const QString kept = Text();
        delete m_lines;
        m_lines = nullptr;
        setFocusProxy(nullptr);
        QLineEdit::setText(QString(kept).replace(QLatin1String("\r\n"), QLatin1String(" ")));
        return;
    }
    const QString kept = text();
    m_lines = new QPlainTextEdit(this);
    m_lines->setFrameShape(QFrame::NoFrame);
    m_lines->setGeometry(rect());
    m_lines->setPlainText(kept);
    m_lines->installEventFilter(this);
    m_lines->viewport()->installEventFilter(this);
    setFocusProxy(m_lines);
    m_keptLines = kept;
    connect(m_lines, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingLines && MaxLength() > 0 && Text().size() > MaxLength()) {
            showLimitTip(MaxLength());
            restoreKeptLines();
            return;
        }
        const QString refused = m_settingLines || !CodePageOnly()
            ? QString() : codepage::firstUnrepresentable(m_lines->toPlainText());
        if (!refused.isEmpty() && codepage::isRepresentable(m_keptLines)) {
            CodePageGuard::showTip(this, refused);
            restoreKeptLines();
            return;
        }
        m_keptLines = m_lines->toPlainText();
        if (!m_settingLines)
            emit Change();
    });
    m_lines->show();
}

// Typing or pasting past MaxLength, or a character the code page lacks, is
// refused whole, as a one-line box refuses it; a line break counts as the
// two characters it is saved as.
void TextBox::restoreKeptLines()
{
    const int grown = int(m_lines->toPlainText().size() - m_keptLines.size());
    const int caret = qMax(0, m_lines->textCursor().position() - grown);
    m_settingLines = true;
    m_lines->setPlainText(m_keptLines);
    m_settingLines = false;
    QTextCursor c = m_lines->textCursor();
    c.setPosition(qMin(caret, int(m_keptLines.size())));
    m_lines->setTextCursor(c);
}

void TextBox::setLinesText(const QString &text)
{
    QString lines = text;
    if (MaxLength() > 0)
        lines.truncate(MaxLength());
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lines == m_lines->toPlainText())
        return;
    m_settingLines = true;
    m_lines->setPlainText(lines);
    m_settingLines = false;
    emit Change();
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    if (m_lines)
        m_lines->setGeometry(rect());
}

bool TextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_lines || (watched != m_lines && watched != m_lines->viewport()))
        return QLineEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        std::unique_ptr<QKeyEvent> replaced;
        if (!keyPressed(key, replaced))
            return true;
        if (replaced) {
            m_lines->removeEventFilter(this);
            QCoreApplication::sendEvent(m_lines, replaced.get());
            m_lines->installEventFilter(this);
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        keyReleased(static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit DblClick();
        return false;
    default:
        return false;
    }
}

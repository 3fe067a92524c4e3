// The Sel... format properties of RichTextBox.
#include "platform/richtext/RichTextBox.h"

#include "platform/runtime/AppError.h"
#include "platform/richtext/RichTextBoxOp.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RtfTextDocument.h"

#include <QTextBlock>
#include <cmath>

namespace {
// Turns the invalid QVariant with which charValue and paraValue report mixed formats into nullopt,
// so that a caller can tell a mixed selection from a real false or 0.
template <typename T>
std::optional<T> opt(const QVariant &v)
{
    if (!v.isValid())
        return std::nullopt;
    return v.value<T>();
}

// Ranges of the selection with one format each (pictures one by one).
struct Piece {
    int pos;
    int len;
    QTextCharFormat format;
};

// Walks the blocks that overlap [from, to) and clips their fragments to that range: a fragment at
// 10..20 asked for from 15 gives {15, 5}. Paragraph breaks lie in no fragment, so a selection of
// breaks alone gives an empty list. The formats are copies, which the caller may change freely.
QList<Piece> piecesOf(QTextDocument *doc, int from, int to)
{
    QList<Piece> out;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int s = std::max(from, f.position());
            const int e = std::min(to, f.position() + f.length());
            if (s < e)
                out.append({s, e - s, f.charFormat()});
        }
    }
    return out;
}

void setOffset(QTextCharFormat &f, int twips, double points)
{
    // The twips are stored as a property of their own because Qt keeps the baseline offset as a
    // percentage of the font's height, from which they could not be read back without the size.
    f.setProperty(rtf::CharOffsetTwips, twips);
    // 60 twips at 12 points give 100 * 60 / 240 = 25 percent. The lower bound of 1 keeps a size of
    // zero from dividing by zero.
    f.setBaselineOffset(100.0 * twips / std::max(1.0, points * 20));
}
} // namespace

QVariant RichTextBox::charValue(const CharGetter &get) const
{
    const auto [a, b] = selectionDoc();
    const rtf::CharFormat defaults = defaultFormat();
    // A bare caret has no pieces to compare; it answers with the format that changeChars sets for
    // the next typing.
    if (a == b)
        return get(rtf::RtfTextDocument::fromQt(currentCharFormat(), defaults));
    QVariant value;
    // The first piece supplies the value and the first one that differs ends the loop with an
    // invalid QVariant, meaning mixed. Only what the getter picks is compared, so pieces that
    // differ in font still agree on bold.
    for (const Piece &p : piecesOf(m_doc, a, b)) {
        const QVariant v = get(rtf::RtfTextDocument::fromQt(p.format, defaults));
        if (!value.isValid())
            value = v;
        else if (value != v)
            return {};
    }
    if (!value.isValid()) // only breaks selected
        return get(rtf::RtfTextDocument::fromQt(currentCharFormat(), defaults));
    return value;
}

void RichTextBox::changeChars(const std::function<void(QTextCharFormat &)> &apply, bool checkProtection)
{
    const auto [a, b] = selectionDoc();
    // Protection is checked ahead of the undo snapshot and the edit, so a refusal leaves neither
    // behind. A bare caret changes no existing text and skips the check.
    if (checkProtection && a < b)
        requireUnprotected(a, b);
    RichTextBoxOp op(this);
    if (a == b) {
        QTextCharFormat f = currentCharFormat();
        apply(f);
        setCurrentCharFormat(f); // the insertion point: applies to what is typed next
        return;
    }
    takeUndoSnapshot();
    QTextCursor c(m_doc);
    c.beginEditBlock();
    // The pieces are gathered before the first setCharFormat, since setting formats can split or
    // merge the fragments being walked. Each piece changes its own format, so a selection made
    // bold keeps its different fonts and colours.
    for (Piece &p : piecesOf(m_doc, a, b)) {
        apply(p.format);
        c.setPosition(p.pos);
        c.setPosition(p.pos + p.len, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
    c.endEditBlock();
}

std::optional<QString> RichTextBox::SelFontName() const
{
    return opt<QString>(charValue([](const rtf::CharFormat &f) { return QVariant(f.font); }));
}

void RichTextBox::setSelFontName(const QString &name)
{
    changeChars([&](QTextCharFormat &f) { f.setFontFamilies(QStringList{name}); });
}

std::optional<double> RichTextBox::SelFontSize() const
{
    return opt<double>(charValue([](const rtf::CharFormat &f) { return QVariant(f.halfPoints / 2.0); }));
}

void RichTextBox::setSelFontSize(double points)
{
    if (points <= 0 || points > 1638)
        Raise(ErrNo::InvalidPropertyValue);
    changeChars([&](QTextCharFormat &f) {
        // Rounds to the half points in which the size is read back: 10.3 becomes round(20.6) / 2 =
        // 10.5.
        f.setFontPointSize(std::round(points * 2) / 2);
        // The baseline percentage depends on the size, so it is worked out again from the stored
        // twips; otherwise a raised text would shift when its size changes.
        if (f.hasProperty(rtf::CharOffsetTwips))
            setOffset(f, f.intProperty(rtf::CharOffsetTwips), f.fontPointSize());
    });
}

std::optional<bool> RichTextBox::SelBold() const
{
    return opt<bool>(charValue([](const rtf::CharFormat &f) { return QVariant(f.bold); }));
}

void RichTextBox::setSelBold(bool v)
{
    changeChars([&](QTextCharFormat &f) { f.setFontWeight(v ? QFont::Bold : QFont::Normal); });
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return opt<bool>(charValue([](const rtf::CharFormat &f) { return QVariant(f.italic); }));
}

void RichTextBox::setSelItalic(bool v)
{
    changeChars([&](QTextCharFormat &f) { f.setFontItalic(v); });
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return opt<bool>(charValue([](const rtf::CharFormat &f) { return QVariant(f.underline); }));
}

void RichTextBox::setSelUnderline(bool v)
{
    changeChars([&](QTextCharFormat &f) { f.setFontUnderline(v); });
}

std::optional<bool> RichTextBox::SelStrikeThru() const
{
    return opt<bool>(charValue([](const rtf::CharFormat &f) { return QVariant(f.strike); }));
}

void RichTextBox::setSelStrikeThru(bool v)
{
    changeChars([&](QTextCharFormat &f) { f.setFontStrikeOut(v); });
}

std::optional<QColor> RichTextBox::SelColor() const
{
    return opt<QColor>(charValue([](const rtf::CharFormat &f) {
        // Text with no colour of its own reads as black, so that it compares equal to text
        // explicitly set to black.
        return QVariant(f.color.isValid() ? f.color : QColor(Qt::black));
    }));
}

void RichTextBox::setSelColor(const QColor &c)
{
    changeChars([&](QTextCharFormat &f) { f.setForeground(c); });
}

std::optional<int> RichTextBox::SelCharOffset() const
{
    return opt<int>(charValue([](const rtf::CharFormat &f) { return QVariant(f.offsetTwips); }));
}

void RichTextBox::setSelCharOffset(int twips)
{
    // Stands in for formats that carry no point size, whose fontPointSize() would be 0 and give a
    // far too large percentage.
    const double defaultPoints = m_font.pointSizeF();
    changeChars([&](QTextCharFormat &f) {
        setOffset(f, twips, f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultPoints);
    });
}

std::optional<bool> RichTextBox::SelProtected() const
{
    return opt<bool>(charValue([](const rtf::CharFormat &f) { return QVariant(f.protect); }));
}

void RichTextBox::setSelProtected(bool v)
{
    // Passes false to skip the protection check; with it, text once protected could not be
    // unprotected through this property.
    changeChars([&](QTextCharFormat &f) { f.setProperty(rtf::CharProtected, v); }, false);
}

void RichTextBox::SetSelectionBackColor(const QColor &c)
{
    changeChars([&](QTextCharFormat &f) { f.setBackground(c); });
}

// ---- paragraphs -------------------------------------------------------------

namespace {
// Blocks the selection touches: one that the selection only reaches at its start is not touched.
QList<QTextBlock> touchedBlocks(QTextDocument *doc, int a, int b)
{
    QList<QTextBlock> out;
    QTextBlock first = doc->findBlock(a);
    QTextBlock last = doc->findBlock(b);
    // With blocks starting at 0 and 10, a selection of 3..10 touches only the first. A bare caret
    // at 10 has b == a and keeps the block it stands in.
    if (b > a && last.position() == b && last != first)
        last = last.previous();
    for (QTextBlock x = first; x.isValid(); x = x.next()) {
        out.append(x);
        if (x == last)
            break;
    }
    return out;
}
} // namespace

QVariant RichTextBox::paraValue(const ParaGetter &get) const
{
    const auto [a, b] = selectionDoc();
    QVariant value;
    for (const QTextBlock &blk : touchedBlocks(m_doc, a, b)) {
        const QVariant v = get(rtf::RtfTextDocument::paraFromQt(blk.blockFormat()));
        if (!value.isValid())
            value = v;
        else if (value != v)
            return {};
    }
    return value;
}

void RichTextBox::changeParagraphs(const std::function<void(rtf::ParaFormat &)> &apply)
{
    const auto [a, b] = selectionDoc();
    // Asked even for a bare caret, unlike in changeChars, because a paragraph format changes
    // existing text without any selection.
    requireUnprotected(a, b);
    RichTextBoxOp op(this);
    takeUndoSnapshot();
    QTextCursor c(m_doc);
    c.beginEditBlock();
    for (const QTextBlock &blk : touchedBlocks(m_doc, a, b)) {
        QTextBlockFormat bf = blk.blockFormat();
        rtf::ParaFormat pf = rtf::RtfTextDocument::paraFromQt(bf);
        // The change is made on the model's ParaFormat and then written back into bf, which began
        // as the block's own format, so the setters can work in twips and model fields rather than
        // Qt's.
        apply(pf);
        rtf::RtfTextDocument::applyPara(bf, pf);
        c.setPosition(blk.position());
        c.setBlockFormat(bf);
    }
    c.endEditBlock();
    rtf::RtfTextDocument::syncBullets(m_doc);
}

std::optional<bool> RichTextBox::SelBullet() const
{
    return opt<bool>(paraValue([](const rtf::ParaFormat &f) { return QVariant(f.bullet); }));
}

void RichTextBox::setSelBullet(bool v)
{
    changeParagraphs([&](rtf::ParaFormat &f) { f.bullet = v; });
}

// I = \li + \fi, H = -\fi
std::optional<int> RichTextBox::SelIndent() const
{
    return opt<int>(paraValue([](const rtf::ParaFormat &f) { return QVariant(f.li + f.fi); }));
}

void RichTextBox::setSelIndent(int twips)
{
    changeParagraphs([&](rtf::ParaFormat &f) {
        // Keeps the hanging indent and moves the left edge instead. With li 720 and fi -360,
        // setting 1000 gives li 1360, and SelIndent then reads 1360 - 360 = 1000.
        const int h = -f.fi;
        f.li = twips + h;
    });
}

std::optional<int> RichTextBox::SelHangingIndent() const
{
    return opt<int>(paraValue([](const rtf::ParaFormat &f) { return QVariant(-f.fi); }));
}

void RichTextBox::setSelHangingIndent(int twips)
{
    changeParagraphs([&](rtf::ParaFormat &f) {
        // The indent must be read before fi is overwritten, as it is the value to keep. With li
        // 720 and fi -360 it is 360; setting 200 gives fi -200 and li 560, still 360 together.
        const int i = f.li + f.fi;
        f.fi = -twips;
        f.li = i + twips;
    });
}

std::optional<int> RichTextBox::SelRightIndent() const
{
    return opt<int>(paraValue([](const rtf::ParaFormat &f) { return QVariant(f.ri); }));
}

void RichTextBox::setSelRightIndent(int twips)
{
    changeParagraphs([&](rtf::ParaFormat &f) { f.ri = twips; });
}

std::optional<int> RichTextBox::SelAlignment() const
{
    return opt<int>(paraValue([](const rtf::ParaFormat &f) {
        // Every alignment other than Right and Center reads as 0, the value that setSelAlignment
        // turns into Left.
        return QVariant(f.align == rtf::Align::Right ? 1 : f.align == rtf::Align::Center ? 2 : 0);
    }));
}

void RichTextBox::setSelAlignment(int a)
{
    if (a < 0 || a > 2)
        Raise(ErrNo::InvalidPropertyValue);
    changeParagraphs([&](rtf::ParaFormat &f) {
        f.align = a == 1 ? rtf::Align::Right : a == 2 ? rtf::Align::Center : rtf::Align::Left;
    });
}

std::optional<int> RichTextBox::SelTabCount() const
{
    // Compares the lists of positions, not their lengths: two paragraphs with two stops each, but
    // at different places, count as mixed and give nullopt.
    const QVariant all = paraValue([](const rtf::ParaFormat &f) {
        QVariantList l;
        for (const rtf::TabStop &t : f.tabs)
            l << t.pos;
        return QVariant(l);
    });
    if (!all.isValid())
        return std::nullopt;
    return int(all.toList().size());
}

void RichTextBox::setSelTabCount(int n)
{
    if (n < 0 || n > 64)
        Raise(ErrNo::InvalidPropertyValue);
    changeParagraphs([&](rtf::ParaFormat &f) {
        // Shrinking drops stops from the end; growing adds left stops 720 twips apart after the
        // last one. A single stop at 1000 grown to three gives 1000, 1720 and 2440.
        while (f.tabs.size() > n)
            f.tabs.removeLast();
        while (f.tabs.size() < n)
            f.tabs.append({f.tabs.isEmpty() ? 720 : f.tabs.last().pos + 720, rtf::TabKind::Left, 0});
    });
}

std::optional<int> RichTextBox::SelTabs(int i) const
{
    return opt<int>(paraValue([i](const rtf::ParaFormat &f) {
        // An index without a stop reads as -1, a valid value, so it stays distinct from nullopt.
        // Where only some of the paragraphs have the stop, the -1 differs from the position and
        // the result is mixed.
        return i >= 0 && i < f.tabs.size() ? QVariant(f.tabs[i].pos) : QVariant(-1);
    }));
}

void RichTextBox::setSelTabs(int i, int twips)
{
    if (twips < 0)
        Raise(ErrNo::InvalidPropertyValue);
    if (i < 0 || i >= 64)
        Raise(ErrNo::InvalidPropertyArrayIndex);
    changeParagraphs([&](rtf::ParaFormat &f) {
        // Fills the gap up to i before the stop is set: index 2 in an empty list first makes 720,
        // 1440 and 2160, then replaces the 2160.
        while (f.tabs.size() <= i)
            f.tabs.append({f.tabs.isEmpty() ? 720 : f.tabs.last().pos + 720, rtf::TabKind::Left, 0});
        f.tabs[i].pos = twips;
    });
}

/*
 * Reports facts about a rich-text box's caret and lines, and moves the caret. GetCaretInfo reads
 * them afresh from the box on each call, taking the visible line number from GetVisibleLineCount.
 * Line numbers reported here count from 0, while MoveCaretToLine counts from 1.
 */
#include "editor/basGetCurserInfo.h"

#include "platform/richtext/RichTextBox.h"

#include <QFontMetrics>
#include <cmath>

namespace basGetCurserInfo {

int GetVisibleLineCount(const RichTextBox &box)
{
    const int count = box.LineCount();
    const QRect rect = box.FormattingRectPixels();
    const QWidget *owner = box.parentWidget() ? box.parentWidget() : &box;
    // The text height in twips over the twips of a pixel is the pixel height.
    const double lineHeight = std::nearbyint(QFontMetrics(owner->font()).height());
    // A height of 100 pixels with 16-pixel lines gives 6.25, rounded to 6, so a box of 20 lines
    // returns 5; a line height of 0 returns -1.
    const int fit = lineHeight == 0 ? 0 : static_cast<int>(std::nearbyint(rect.height() / lineHeight));
    return std::min(count, fit) - 1;
}

QVariant GetCaretInfo(const RichTextBox &box, int selector)
{
    const int visible = GetVisibleLineCount(box);
    const int first = box.FirstVisibleLine();
    const int caret = box.GetSel().second;
    const int line = box.LineFromChar(caret);
    const int lineStart = box.LineIndex(line);
    const int lineLength = box.LineLength(lineStart);
    const int count = box.LineCount();
    switch (selector) {
    case 1: return visible;
    case 2: return first;
    case 3: return line;
    case 4: return caret;
    case 5: return lineStart;
    case 6: return lineLength;
    case 7: return count;
    case 8: return box.GetLine(line).left(lineLength);
    default: return QStringLiteral("This should not happen!! Try Again!!");
    }
}

void MoveCaretToLine(int line, RichTextBox &box)
{
    const int n = static_cast<int>(box.Text().size());
    if (n == 0)
        return;
    int target = 0;
    // A line past the last puts the caret at the end of the text, 1 or less at the start.
    if (line > 1 + box.LineFromChar(n))
        target = n;
    else if (line > 1)
        target = std::max(0, box.LineIndex(line - 1));
    box.setSelStart(target);
    box.setSelLength(0);
}

} // namespace basGetCurserInfo

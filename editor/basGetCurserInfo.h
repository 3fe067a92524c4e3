#pragma once

#include <QVariant>

class RichTextBox;

// Facts about a rich-text box's caret and display lines.
namespace basGetCurserInfo {

// Selectors 1 to 7 give a number (visible lines, first visible line, caret
// line, caret, line start, line length, line count), 8 the caret line's
// text, any other "This should not happen!! Try Again!!".
QVariant GetCaretInfo(const RichTextBox &box, int selector);
// The last line number that fits in the visible area, counted from 0.
int GetVisibleLineCount(const RichTextBox &box);
// Puts the caret at the start of line (counted from 1), nothing selected.
void MoveCaretToLine(int line, RichTextBox &box);

} // namespace basGetCurserInfo

using basGetCurserInfo::GetCaretInfo;
using basGetCurserInfo::GetVisibleLineCount;
using basGetCurserInfo::MoveCaretToLine;

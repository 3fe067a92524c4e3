#include "platform/controls/LongRunWrap.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

namespace {

bool hasLongRun(const QString &text)
{
    int run = 0;
    for (QChar ch : text) {
        run = ch.isSpace() ? 0 : run + 1;
        if (run > LongRunWrap::kLongestRun)
            return true;
    }
    return false;
}

// Whether a block from `from` up to the one holding position to (all of
// them when to is negative) holds a long run.
bool documentHasLongRun(QTextBlock from, int to)
{
    for (QTextBlock b = from; b.isValid() && (to < 0 || b.position() <= to); b = b.next())
        if (b.length() > LongRunWrap::kLongestRun && hasLongRun(b.text()))
            return true;
    return false;
}

void setWrapMode(QTextDocument *doc, QTextOption::WrapMode mode)
{
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(mode);
    doc->setDefaultTextOption(option);
}

} // namespace

void LongRunWrap::attach(QTextDocument *doc)
{
    if (doc && !doc->findChild<LongRunWrap *>(QString(), Qt::FindDirectChildrenOnly))
        new LongRunWrap(doc);
}

LongRunWrap::LongRunWrap(QTextDocument *doc) : QObject(doc), m_doc(doc)
{
    // Told before the document's layout sees the change.
    connect(doc, &QTextDocument::contentsChange, this, &LongRunWrap::check);
    check(0, 0, doc->characterCount());
}

void LongRunWrap::check(int from, int, int added)
{
    const QTextOption::WrapMode mode = m_doc->defaultTextOption().wrapMode();
    bool longRun = documentHasLongRun(m_doc->findBlock(from), from + added);
    // Only a whole look can tell that the last long run has gone.
    if (!longRun && m_breakAnywhere)
        longRun = documentHasLongRun(m_doc->begin(), -1);
    // Only word-boundary wrapping is slow; a box that wraps otherwise keeps its way.
    if (longRun && mode == QTextOption::WrapAtWordBoundaryOrAnywhere) {
        m_breakAnywhere = true;
        setWrapMode(m_doc, QTextOption::WrapAnywhere);
    } else if (!longRun && m_breakAnywhere) {
        m_breakAnywhere = false;
        if (mode == QTextOption::WrapAnywhere)
            setWrapMode(m_doc, QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
}

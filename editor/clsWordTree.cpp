/*
 * Add creates a missing bucket through operator[]; a pointer from GetCodeNode may dangle after a
 * later Add.
 */
#include "editor/clsWordTree.h"

void clsWordTree::Add(const QString &strCode, const QString &strWord)
{
    Root[strCode].append(strWord);
}

const QStringList *clsWordTree::GetCodeNode(const QString &strCode) const
{
    const auto it = Root.constFind(strCode);
    return it == Root.constEnd() ? nullptr : &it.value();
}

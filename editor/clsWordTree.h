#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The spell checker's index: words in buckets keyed by their sound code,
// each bucket in the order its words were added.
class clsWordTree {
public:
    // Appends one entry, creating the bucket when the code has none.
    void Add(const QString &strCode, const QString &strWord);
    // The bucket of a code, or nullptr when there is none.
    const QStringList *GetCodeNode(const QString &strCode) const;
    // The number of buckets.
    int Count() const { return static_cast<int>(Root.size()); }

private:
    QHash<QString, QStringList> Root;
};

#pragma once

#include <QVariant>

// One cell of a table being built; its contents are written as text.
class clsCell {
public:
    QVariant Contents() const { return m_contents; }
    void setContents(const QVariant &contents) { m_contents = contents; }

private:
    QVariant m_contents;
};

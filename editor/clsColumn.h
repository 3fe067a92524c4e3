#pragma once

#include <QtGlobal>

// One column of a table being built.
class clsColumn {
public:
    // The column's width in twips.
    qint32 xWidth() const { return m_xWidth; }
    void setXWidth(qint32 twips) { m_xWidth = twips; }

private:
    qint32 m_xWidth = 1600;
};

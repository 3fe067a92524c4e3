/*
 * Carries a shortcut's fields as plain values and packs or unpacks its 16-bit hot key. The
 * constructor stores texts whole; the getters cut them through beforeNul at each reading.
 */
#include "app/clsShortcut.h"

namespace {
QString beforeNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}
} // namespace

clsShortcut::clsShortcut(const QString &exeName, const QString &exeArgs, const QString &workingDir,
                         const QString &description, const QString &iconFile, qint32 iconIndex,
                         qint32 showCommand, qint16 hotKey)
    : m_ExeName(exeName), m_ExeArgs(exeArgs), m_WorkingDir(workingDir), m_Description(description),
      m_IconFile(iconFile), m_IconIndex(iconIndex), m_ShowCommand(showCommand), m_HotKey(hotKey)
{
}

QString clsShortcut::ExeName() const { return beforeNul(m_ExeName); }
QString clsShortcut::ExeArgs() const { return beforeNul(m_ExeArgs); }
QString clsShortcut::WorkingDir() const { return beforeNul(m_WorkingDir); }
QString clsShortcut::Description() const { return beforeNul(m_Description); }
QString clsShortcut::IconFile() const { return beforeNul(m_IconFile); }

void clsShortcut::GetHotKeyInfo(quint8 &modifier, quint8 &key) const
{
    // Read as unsigned, a stored -32703 is 0x8041 and splits into modifier 0x80 and key 0x41.
    const quint16 bits = quint16(m_HotKey);
    modifier = quint8(bits >> 8);
    key = quint8(bits & 0xFF);
}

// The mask drops key bits above the low byte, so they cannot spill into the modifier: modifier 2
// with key 0x141 gives 0x0241.
qint16 clsShortcut::MakeHotKey(quint8 modifier, qint32 key)
{
    // A modifier from 128 up fills the sign bit of the 16-bit value.
    return qint16(quint16((quint16(modifier) << 8) | quint16(key & 0xFF)));
}

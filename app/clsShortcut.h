#pragma once

#include <QString>

// The fields of a shell shortcut. Texts read back up to their first NUL, as
// they would from fixed buffers filled by the system.
class clsShortcut {
public:
    clsShortcut() = default;
    clsShortcut(const QString &exeName, const QString &exeArgs, const QString &workingDir,
                const QString &description, const QString &iconFile, qint32 iconIndex, qint32 showCommand,
                qint16 hotKey);

    QString ExeName() const;
    QString ExeArgs() const;
    QString WorkingDir() const;
    QString Description() const;
    QString IconFile() const;
    qint32 IconIndex() const { return m_IconIndex; }
    qint32 ShowCommand() const { return m_ShowCommand; }

    // The hot key holds the modifier in its high byte and the key code in
    // its low byte.
    void GetHotKeyInfo(quint8 &modifier, quint8 &key) const;
    static qint16 MakeHotKey(quint8 modifier, qint32 key);

private:
    QString m_ExeName, m_ExeArgs, m_WorkingDir, m_Description, m_IconFile;
    qint32 m_IconIndex = 0;
    qint32 m_ShowCommand = 0;
    qint16 m_HotKey = 0;
};

#pragma once

#include "app/cInifile.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// File paths, the most recently used first, kept in "Recent Files.ini" of
// the data folder, section [Recent file list].
class cRecentFiles : private cInifile {
public:
    // Position 1 is the most recent; outside the list raises error 6001.
    QString FileName(int position) const;
    void EnumerateCurSection(QStringList &names, int &count);
    // The last entry, or an empty QVariant when the file lists none.
    QVariant LoadRecentFromFile();
    // False when the path already was the first entry; else the list and
    // the file are changed and the result is True.
    bool Propose(const QString &filePath);
    void WriteToIni(const QString &filePath, qint16 count);
    void DeleteSectionIniFile();

    // The settings-store members, except that a failing value write reaches
    // the caller.
    using cInifile::LastReturnCode;
    using cInifile::success;
    using cInifile::Default;
    using cInifile::setDefault;
    using cInifile::Path;
    using cInifile::setPath;
    using cInifile::Key;
    using cInifile::setKey;
    using cInifile::Section;
    using cInifile::setSection;
    using cInifile::value;
    void setValue(const QString &text) { storeValue(text); }
    using cInifile::DeleteKey;
    using cInifile::DeleteSection;
    using cInifile::IniSection;
    using cInifile::setIniSection;
    using cInifile::Sections;
    void EnumAllSections(QStringList &names, int &count) const { EnumerateAllSections(names, count); }
    int CLngDfault(const QString &text, int defaultValue) const { return CLngDefault(text, defaultValue); }

    // File k of the menu's 1-based numbering is list()[k - 1].
    const QStringList &list() const { return m_list; }

private:
    void WriteToReg();

    QStringList m_list;
    qint16 m_writeCounter = 0;
};

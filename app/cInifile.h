#pragma once

#include "platform/files/privateprofile.h"

#include <QString>
#include <QStringList>

class QWidget;

// The settings store: one entry of one INI file per call, straight to the
// file with nothing cached. Set Path, Section and Key (and Default before a
// read), then read or assign value.
class cInifile {
public:
    int LastReturnCode() const { return m_LastReturnCode; }
    bool success() const { return m_LastReturnCode != 0; }

    QString Default() const { return m_Default; }
    void setDefault(const QString &text) { m_Default = text; }
    QString Path() const { return m_Path; }
    void setPath(const QString &text) { m_Path = text; }
    QString Key() const { return m_Key; }
    void setKey(const QString &text) { m_Key = text; }
    QString Section() const { return m_Section; }
    void setSection(const QString &text) { m_Section = text; }

    // At most 254 characters; Default when the key is missing.
    QString value() const;
    void setValue(const QString &text);

    void DeleteKey();
    void DeleteSection();
    // Key names of Section, each followed by NUL. Assigning anything removes
    // the section; the text is not stored.
    QString IniSection() const;
    void setIniSection(const QString &text);
    // Section names of the file, each followed by NUL.
    QString Sections() const;

    // Element k of the 1-based section list the callers count in is names[k - 1].
    void EnumerateCurrentSection(QStringList &names, int &count) const;
    void EnumerateAllSections(QStringList &names, int &count) const;

    // Positions and sizes are stored in twips.
    void SaveFormPosition(QWidget *window);
    void LoadFormPosition(QWidget *window, int minWidth, int minHeight);

    int CLngDefault(const QString &text, int defaultValue) const;

    // Says that the file at path holds lines the program cannot read (the
    // first few of lines are named) and that they stay in the file as they
    // are: once in a run for each file, however often it is read.
    static void TellUnreadableLines(const QString &path, const QStringList &lines, const QString &procedure);
    // Names, as TellUnreadableLines does, the lines of the settings file at
    // path that no read reaches (a line before its first section, a line
    // without "=", a tab typed for it too, and a section name that lost its
    // "["), and says that their settings take their defaults.
    static void TellStrayLines(const QString &path, const QString &procedure);
    // Says, once in a run for each file, what is wrong with the file at path
    // and what comes of it: text follows the file's name.
    static void TellDamagedFile(const QString &path, const QString &text, const QString &procedure);
    // Says, once in a run for each file, that the file at path is there but
    // cannot be read, why, and that it is kept as it is. Nothing when it is
    // missing or can be read.
    static void TellUnreadableFile(const QString &path, const QString &procedure);
    // Says, once in a run for each file, that the settings file at path
    // holds bytes that are no text of its encoding, where, and what comes of
    // them: a UTF-16 file that cannot be written back byte for byte is read
    // and never written; a UTF-8 file keeps such bytes through every change.
    static void TellBytesNoText(const QString &path, const QString &procedure);
    // A line of a file, in quotes, as a message can show it: a tab as a
    // blank, another control byte (which would end or garble the message)
    // and a byte that is no text as a replacement mark. A line longer than a
    // box can show is named by its place and length, with its first words.
    static QString QuotedLine(const privateprofile::SectionLine &line);
    // A name from a file (a section's) as a message can show it: one longer
    // than a box can show by its first words.
    static QString ShortName(const QString &name);
    // The first few of lines joined for a message, the rest counted.
    static QString FewNamed(const QStringList &lines);
    // Whether the settings file at path holds any letter (UTF-8 or UTF-16,
    // as an editor saved it), so that its boxes may take any; false for the
    // code page, in which the program makes a missing file.
    static bool HoldsAnyLetter(const QString &path);

protected:
    // Stores the text with its NULs removed; a failure is thrown.
    void storeValue(const QString &text);
    // For writes that reach the file later, at the end of a transaction.
    void setLastReturnCode(int code) { m_LastReturnCode = code; }

private:
    QString m_Path;
    QString m_Key;
    QString m_Section;
    QString m_Default;
    int m_LastReturnCode = 0;
};

#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Reads and writes INI entries named in each call, values and lists of any
// length. A non-empty section or file argument also becomes the default for
// later calls.
class clsRecentIni : public QObject {
    Q_OBJECT
public:
    explicit clsRecentIni(QObject *parent = nullptr);
    ~clsRecentIni() override;

    QString FileName() const { return m_FileName; }
    void setFileName(const QString &path) { m_FileName = path; }
    QString Section() const { return m_Section; }
    void setSection(const QString &name) { m_Section = name; }
    bool StripComments() const { return m_StripComments; }
    void setStripComments(bool on) { m_StripComments = on; }

    bool EntryClear(const QString &entry, const QString &section = {}, const QString &file = {});
    bool EntryDelete(const QString &entry, const QString &section = {}, const QString &file = {});
    QString EntryRead(const QString &entry, const QString &defaultValue = {},
                      const QString &section = {}, const QString &file = {});
    void EntryWrite(const QString &entry, const QString &entryValue, const QString &section = {},
                    const QString &file = {});
    void EnumSectionEntries(const QString &section = {}, const QString &file = {});
    void EnumSections(const QString &file = {});
    void Flush(const QString &file = {});
    bool SectionDelete(const QString &section = {}, const QString &file = {});
    // A QStringList (index 0 first), or an empty QVariant when there is nothing.
    QVariant SectionRead(bool includeValues = false, const QString &section = {},
                         const QString &file = {});

    bool ToBoolean(const QString &text) const;
    double ToDouble(const QString &text) const;
    int ToLong(const QString &text) const;

signals:
    // Connect directly: a listener sets cancel to stop the listing.
    void EnumIniSection(const QString &sectionName, const QString &fileName, bool &cancel);
    void EnumIniSectionEntry(const QString &entryName, const QString &sectionName,
                             const QString &fileName, bool &cancel);

private:
    enum class List { Keys, Lines, Sections };
    void apply(const QString &section, const QString &file);
    QStringList readList(List kind) const;

    QString m_FileName;
    QString m_Section;
    bool m_StripComments = true;
};

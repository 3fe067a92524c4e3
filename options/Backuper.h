#pragma once

#include <QString>

// The file copier the estimate window carries: copies one file from an
// input folder to the same relative place under an output folder.
class Backuper {
public:
    // Each folder is given a trailing "/" when it lacks one.
    void SetFolders(const QString &InF, const QString &OutF);
    // Copies fname, when it exists, to the output folder under its path
    // relative to the input folder, making missing folders and replacing an
    // older copy. A file outside the input folder is not copied: that is
    // reported. Failures are reported here and go no further.
    void BackupOneFile(const QString &fname);

    QString inputFolder() const { return m_in; }
    QString outputFolder() const { return m_out; }

private:
    QString m_in;
    QString m_out;
};

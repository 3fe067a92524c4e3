#pragma once

// Settings files in a throwaway folder for tests that compare their bytes.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What fileBytes gives for a file that is not there.
inline const QByteArray kMissing("<missing>");

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : kMissing;
}

inline void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A fresh empty folder for each test function: call reset() from init().
class TempFolder {
public:
    bool reset()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid();
    }
    QString path() const { return m_dir->path(); }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

#pragma once

// The program's start as a test's child program runs it: on a data folder
// of its own, not the first start, its boxes scripted, up to the estimate
// window; and what the start left mapped, read from this process's map.

#include "app/modText.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "platform/system/msgbox.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

class StartInScratch {
public:
    explicit StartInScratch(const QString &componentsFolder) : m_components(componentsFolder) {}

    // The estimate window once the start came to it; nullptr when the
    // settings could not be written or the start refused.
    QWidget *run()
    {
        QDir().mkpath(m_scratch.filePath(QStringLiteral("prog")));
        QDir().mkpath(m_scratch.filePath(QStringLiteral("home/Documents/Tegwell/AppFolder")));
        QFile settings(m_scratch.filePath(QStringLiteral("home/Documents/Tegwell/AppFolder/Appsettings.ini")));
        if (!settings.open(QIODevice::WriteOnly) || settings.write("[Options]\r\nAutoCheckForUpdates=False\r\n") < 0)
            return nullptr;
        settings.close();
        m_folders = std::make_unique<Folders::FakeFolders>(m_scratch.filePath(QStringLiteral("prog")),
                                                           m_scratch.filePath(QStringLiteral("home/Documents")),
                                                           m_scratch.path());
        components::setFolder(m_components);
        if (!Main())
            return nullptr;
        return Forms::find(QStringLiteral("TEGDESK"));
    }

    const ScriptedMessageBoxes &boxes() const { return m_boxes; }

    // The lines of this process's memory map that name any of the files.
    static QStringList mapped(const QByteArrayList &names)
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return {QStringLiteral("/proc/self/maps unreadable")};
        QStringList found;
        for (const QByteArray &line : maps.readAll().split('\n'))
            if (std::any_of(names.begin(), names.end(), [&](const QByteArray &n) { return line.contains(n); }))
                found << QString::fromLatin1(line);
        return found;
    }

private:
    QString m_components;
    QTemporaryDir m_scratch;
    std::unique_ptr<Folders::FakeFolders> m_folders;
    ScriptedMessageBoxes m_boxes;
};

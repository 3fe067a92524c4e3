#pragma once

// A data folder with the default files the estimate window reads, and the
// replaceable handlers its start would otherwise reach for.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/system/net.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class DeskFixture {
public:
    DeskFixture()
    {
        gMyPath = m_dir.path();
        for (const char *name : {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat", "Paragraphs.rtf"})
            for (const auto &file : basNewFileName::DefaultDataFiles())
                if (file.name == QLatin1String(name))
                    basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
        gFirstRun = false;
        gSaveByMode = 1;
        gDetailPricingMode = false;
        gToolTipsOn = false;
        gColorScheme = QStringLiteral("NormalColor");
        TEGDESK::setModalRunner([](QDialog *) {});
    }
    ~DeskFixture()
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TEGDESK::setModalRunner({});
    }
    DeskFixture(const DeskFixture &) = delete;
    DeskFixture &operator=(const DeskFixture &) = delete;

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QByteArray bytes(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    Net::FakeConnectionProbe m_offline{false};
};

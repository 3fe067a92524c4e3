/*
 * Points the program's global folder and settings at a temporary folder, so that the estimate
 * window runs on known files and no modal dialog waits for a user. The globals are set in the
 * constructor, so the fixture has to exist before the window is opened. Tests then exchange files
 * with the window by bare name.
 */
#pragma once

// A data folder with the default files the estimate window reads, and the
// replaceable handlers its start would otherwise reach for.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/forms.h"
#include "platform/system/net.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class DeskFixture {
public:
    DeskFixture()
    {
        gMyPath = m_dir.path();
        // The unpack call is given no folder, so gMyPath is set before it.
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
        // Windows go first, while the runner that returns at once is still in place; with no event
        // loop running, their deferred deletes are delivered by hand.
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
        // A file that cannot be opened reads the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    // A small saved job in a jobs folder of its own (the root folder), under
    // the name a save gives it.
    QString smallJob(const QString &rtf)
    {
        gDataRoot = path(QStringLiteral("jobs"));
        QDir().mkpath(gDataRoot);
        // The name is LastName and Address joined by a space, so change it together with those
        // fields below.
        const QString job = gDataRoot + QStringLiteral("/Small 2 Short Rd.bid");
        basRtfRandom::BidRecord r;
        r.LayoutMark = QStringLiteral("10");
        r.LastName = QStringLiteral("Small");
        r.FirstName = QStringLiteral("Job");
        r.Address = QStringLiteral("2 Short Rd");
        r.ProposalSaved = true;
        r.SaveByMode = 1;
        basRtfRandom::WriteJobFileStrings(job, r, QString(), rtf, QString());
        return job;
    }

private:
    // Outlives the destructor's body, so the folder is removed only after the windows are
    // unloaded.
    QTemporaryDir m_dir;
    Net::FakeConnectionProbe m_offline{false};
};

#pragma once

// The program's data folder, with its own folder inside, in a test's
// throwaway folder; the shipped files named are unpacked into it as the
// first run unpacks them.

#include "app/basNewFileName.h"
#include "app/globals.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QStringList>

// False when no fresh folder could be made.
inline bool useAppFolder(TempFolder &dir, const QStringList &shipped)
{
    if (!dir.reset())
        return false;
    gDataRoot = dir.path();
    gMyPath = dir.path() + QStringLiteral("/AppFolder");
    QDir().mkpath(gMyPath);
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (shipped.contains(file.name))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    return true;
}

// The labour and Misc/Other lists as a user who has saved none has them.
inline void emptyLaborAndMiscLists()
{
    putFile(gMyPath + "/LaborData.dat", QByteArray());
    putFile(gMyPath + "/MiscOther.dat", QByteArray());
}

// A run with the detail costing as its pricing: past the first start, jobs
// saved by the customer's last name, no job loaded, no copies to a flash
// drive on their own and the price list as read.
inline void startInDetailPricing()
{
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = true;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gPriceListChanged = false;
}

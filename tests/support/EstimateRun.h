#pragma once
// An estimate test's run: its own data folder, a fixed clock, no network and
// any unscripted box answered; ended with every window unloaded unasked.

#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/AppFolder.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <memory>

struct EstimateRun {
    std::unique_ptr<Clock::FixedClock> clock;
    std::unique_ptr<Net::FakeConnectionProbe> offline;
    std::unique_ptr<ScriptedMessageBoxes> unexpected;

    bool start(TempFolder &dir)
    {
        if (!useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat"}))
            return false;
        clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        offline = std::make_unique<Net::FakeConnectionProbe>(false);
        unexpected = std::make_unique<ScriptedMessageBoxes>();
        return true;
    }

    void end()
    {
        if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
            d->mIsDirty = false;
        unloadAllAnsweringNo();
        unexpected.reset();
        offline.reset();
        clock.reset();
    }
};

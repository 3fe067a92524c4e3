// The estimate window's settings in Appsettings.ini: panel places, pitch,
// save-by choice, template, pricing method and one editor option.
#include "estimate/TEGDESK.h"

#include "app/mBasVistaPaths.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "platform/files/ProfileTransaction.h"
#include "app/globals.h"
#include "app/modText.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QDir>

#include <cmath>
#include <functional>

namespace {

QString settingsFile()
{
    return DataFile(QStringLiteral("Appsettings.ini"));
}

// A list index read from the file: past the end means the last entry, and a
// list without entries takes none.
int clampedIndex(int index, int count)
{
    if (count == 0 || index < 0)
        return -1;
    return std::min(index, count - 1);
}

QString twipsText(int twips)
{
    return QString::number(twips);
}

} // namespace

void TEGDESK::FormStartSettings()
{
    mIni = std::make_unique<cInifile>();
    mIni->setPath(settingsFile());
    cInifile::TellStrayLines(settingsFile(), QStringLiteral("Sub FormStartSettings"));
    // The key read last: a failure names it, whatever step it came from.
    QString lastSection;
    QString lastKey;
    auto read = [&, this](const char *section, const char *key, const char *def) {
        lastSection = QLatin1String(section);
        lastKey = QLatin1String(key);
        mIni->setSection(QLatin1String(section));
        mIni->setKey(QLatin1String(key));
        if (def)
            mIni->setDefault(QLatin1String(def));
        return mIni->value();
    };
    auto number = [](const QString &text) { return int(std::lround(CSng(text))); };
    // Each key is read on its own: a bad value keeps that control as laid out,
    // the rest still apply, and the first failure is reported once.
    bool reported = false;
    int step = 0;
    auto apply = [&](int line, const std::function<void()> &body) {
        step = line;
        try {
            body();
        } catch (const AppError &e) {
            if (!reported) {
                reported = true;
                // A damaged file is named, so the user knows which one and what came of it.
                const QString description =
                    QStringLiteral("The settings file \"%1\" holds a value for %2 in section [%3] that cannot be "
                                   "used (%4). The window keeps its own value for it.")
                        .arg(QDir::toNativeSeparators(settingsFile()), lastKey, lastSection, e.description());
                ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub FormStartSettings"),
                            step, e.number(), description);
                LogError(e.number(), description, QStringLiteral("Sub FormStartSettings"), step);
            }
        }
    };
    auto movePanel = [&](QWidget *panel, int left, int top) {
        place(panel, left, top, Width(panel), Height(panel));
    };

    apply(20, [&] { movePanel(PicQuickBid, Left(PicQuickBid), number(read("PicQuickBidTop", "Top", "500"))); });
    apply(30, [&] { movePanel(PicQuickBid, number(read("PicQuickBidLeft", "Left", "500")), Top(PicQuickBid)); });
    apply(40, [&] { ckPitch->setValue(CInt(CDbl(read("CkPitch", "Checked", "0")))); });
    auto pitchIndex = [&] { return clampedIndex(CInt(read("Pitch", "cboPitch", "0")), cboPitch->count()); };
    apply(50, [&] {
        cboPitch->setListIndex(pitchIndex());
        if (ckPitch->Value() == 0)
            cboPitch->setEditText(QStringLiteral("Select pitch"));
    });
    apply(60, [&] {
        if (CInt(CDbl(read("SaveBy", "OptionSavedBy", "1"))) == 1) {
            optLastName->setValue(true);
            gSaveByMode = 1;
        } else {
            optCompany->setValue(true);
            gSaveByMode = 0;
        }
    });
    apply(70, [&] {
        movePanel(PicDisplayPPs, number(read("PicDisplayPPs", "PicDisplayPPsLeft", "500")), Top(PicDisplayPPs));
    });
    apply(80, [&] {
        movePanel(PicDisplayPPs, Left(PicDisplayPPs), number(read("PicDisplayPPs", "PicDisplayPPsTop", "500")));
    });
    apply(90, [&] { cboPitch->setListIndex(pitchIndex()); });
    apply(100, [&] {
        if (CboTemplates->count() > 0)
            CboTemplates->setListIndex(
                clampedIndex(CInt(read("CboTemplatesIndex", "Selection", "2")), CboTemplates->count()));
    });
    // The template choice reads JCGrid.ini through the window's INI object:
    // point it back at this file before the remaining keys.
    if (!mIni)
        mIni = std::make_unique<cInifile>();
    mIni->setPath(settingsFile());
    apply(110, [&] {
        movePanel(PicFloatRoofPlan, Left(PicFloatRoofPlan),
                  number(read("PicFloatRoofPlan", "PicFloatRoofPlanTop", "500")));
    });
    apply(120, [&] {
        movePanel(PicFloatRoofPlan, number(read("PicFloatRoofPlan", "PicFloatRoofPlanLeft", "500")),
                  Top(PicFloatRoofPlan));
    });
    apply(130, [&] {
        movePanel(PicCreateDocuments, number(read("PicCreateDocuments", "PicCreateDocumentsLeft", "1340")),
                  Top(PicCreateDocuments));
    });
    apply(140, [&] {
        movePanel(PicCreateDocuments, Left(PicCreateDocuments),
                  number(read("PicCreateDocuments", "PicCreateDocumentsTop", "5000")));
    });
    apply(150, [&] {
        ckKeepVisible->setValue(CInt(read("PicCreateDocuments", "KeepVisible", "0")));
        PicCreateDocuments->setVisible(ckKeepVisible->Value() != 0);
    });
    apply(160, [&] {
        // A missing key reads as "0": no default of its own.
        if (modText::ReadBoolean(read("CostingMode", "DetailCostingMode", "0")))
            OptDetailCost->setValue(true);
        else
            OptPerSqPricing->setValue(true);
        if (OptDetailCost->Value())
            OptDetailCost_Click();
        else
            OptPerSqPricing_Click();
    });
    apply(170, [&] {
        if (gDetailPricingMode) {
            gProfitRate = CCur(Val(read("DetailCost", "Profit", "False")));
            gOverheadRate = CCur(Val(read("DetailCost", "OverHead", "False")));
        }
    });
    apply(180, [&] { gSentencesToCursor = modText::ReadBoolean(read("MyRTF1", "SentencesToCursor", "True")); });
    // Restored panels come back where the user can reach them.
    for (QWidget *panel : panels())
        keepPanelWithinLimits(panel);
}

void TEGDESK::FormUnloadSettings()
{
    int line = 0;
    try {
        line = 10;
        mIni = std::make_unique<cInifile>();
        mIni->setPath(settingsFile());
        ProfileTransaction batch(mIni->Path());
        auto write = [this](const char *section, const char *key, const QString &text) {
            mIni->setSection(QLatin1String(section));
            mIni->setKey(QLatin1String(key));
            mIni->setValue(text);
        };
        line = 20;
        // With no roof type chosen (none listed, or a new name typed) the
        // choice of the last run stands.
        if (CboTemplates->ListIndex() >= 0)
            write("CboTemplatesIndex", "Selection", QString::number(CboTemplates->ListIndex()));
        line = 30;
        write("PicQuickBidTop", "Top", twipsText(Top(PicQuickBid)));
        write("PicQuickBidLeft", "Left", twipsText(Left(PicQuickBid)));
        line = 40;
        write("CkPitch", "Checked", QString::number(ckPitch->Value()));
        line = 50;
        // An empty box (a roof type without its numbers) is no number to keep.
        if (!txtRidgePerSq->text().isEmpty())
            write("RidgePerSquare", "Bundles", txtRidgePerSq->text());
        if (!txtStarterPerSq->text().isEmpty())
            write("StarterPerSquare", "Rolls", txtStarterPerSq->text());
        line = 60;
        write("Ridge on Rakes", "RidgeOnRakes", QString::number(ckRidgeOnRakes->Value()));
        write("Roll starter on Rakes", "StarterOnakes", QString::number(ckStarterOnRakes->Value()));
        line = 70;
        write("SaveBy", "OptionSavedBy", optLastName->Value() ? QStringLiteral("1") : QStringLiteral("0"));
        line = 80;
        write("Pitch", "cboPitch", QString::number(cboPitch->ListIndex()));
        line = 90;
        write("PicDisplayPPs", "PicDisplayPPsLeft", twipsText(Left(PicDisplayPPs)));
        write("PicDisplayPPs", "PicDisplayPPsTop", twipsText(Top(PicDisplayPPs)));
        write("PicFloatRoofPlan", "PicFloatRoofPlanTop", twipsText(Top(PicFloatRoofPlan)));
        write("PicFloatRoofPlan", "PicFloatRoofPlanLeft", twipsText(Left(PicFloatRoofPlan)));
        write("PicCreateDocuments", "PicCreateDocumentsLeft", twipsText(Left(PicCreateDocuments)));
        write("PicCreateDocuments", "PicCreateDocumentsTop", twipsText(Top(PicCreateDocuments)));
        write("PicCreateDocuments", "KeepVisible", QString::number(ckKeepVisible->Value()));
        line = 100;
        write("CostingMode", "DetailCostingMode", OptDetailCost->Value() ? QStringLiteral("True") : QStringLiteral("False"));
        line = 110;
        write("MyRTF1", "SentencesToCursor", gSentencesToCursor ? QStringLiteral("True") : QStringLiteral("False"));
        line = 120;
        // The run ends either way; the user learns that the places and
        // choices of this window will not be there next time.
        savefile::Failure failure;
        if (!batch.commit(failure))
            MsgBox(savefile::failureText(mIni->Path(), failure)
                       + QStringLiteral("\r\n\r\nThe estimate window's settings were not saved."),
                   MsgBoxStyle::vbExclamation, QStringLiteral("Settings not saved"));
        // mIni stays: routines that run after the settings (an update's
        // questions) still reach the files through it.
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Form_QueryUnload"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Form_QueryUnload"), line);
    }
}

// Settings put back: a save the settings file refused counts for nothing,
// and a change the user declined leaves no value of it in force.
#include "options/frmOptions.h"

#include "app/globals.h"
#include "app/cInifile.h"
#include "app/mBasVistaPaths.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/files/EncodedFile.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "platform/system/msgbox.h"
#include "ui/basMapWeather.h"

#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <utility>

// Writes option changes to the settings file as one batch, and takes them out of force in memory
// when the file refuses them. saveAsOneRewrite runs the caller's steps inside the batch; on
// failure it restores the globals and marks, and the follow methods refresh what was worked out
// from them. saveOnLeaving goes through it too, recording per topic what a save replaced, so that
// the save can later be undone, kept or marked for the close. The option globals, st and
// mLeaveSaves are the state they share.
bool frmOptions::saveAsOneRewrite(const std::function<void()> &steps)
{
    // A save started inside another joins the open batch. True here means only that the steps ran;
    // the outer call's commit decides whether they reach the file.
    if (mBatchOpen) {
        steps();
        return true;
    }
    // Both copies must be taken before the steps run, since the steps may change the globals and
    // the marks.
    const OptionValues values = OptionValues::take();
    const State marks = st;
    const QString path = DataFile(QStringLiteral("Appsettings.ini"));
    // A file whose encoding its bytes did not tell is asked about first; No
    // writes nothing and the window keeps what was typed.
    if (!privateprofile::MayWrite(path, QStringLiteral("your options")))
        return false;
    savefile::Failure failure;
    bool written = false;
    bool declined = false;
    mWriting.clear();
    mWritingFile.clear();
    {
        // The block ends the batch before the copy of the settings or a message box follows.
        ProfileTransaction batch(path);
        // Asked after every other question of the save, with the file free
        // for the other program meanwhile.
        batch.setAsker([path](const QList<ProfileTransaction::KeyChange> &clashes) {
            QStringList names;
            for (const ProfileTransaction::KeyChange &c : clashes)
                names << u'"' + c.key + u'"';
            return EncodedFile::mayWriteOverChange(
                path, QStringLiteral("your options were read"),
                QStringLiteral(", and what you changed in %1 was changed there too. Yes writes your changes over "
                               "those and keeps the file's other changes.")
                    .arg(cInifile::FewNamed(names)),
                QStringLiteral("your options"));
        });
        mCopyDue = false;
        mBatchOpen = true;
        // Lowers the flag if the steps throw. On the normal path it is lowered by hand, before the
        // commit, so that a save begun during the commit does not count as nested.
        auto closeBatch = qScopeGuard([this] { mBatchOpen = false; });
        steps();
        closeBatch.dismiss();
        mBatchOpen = false;
        written = batch.commit(failure);
        declined = batch.declined();
    }
    if (written) {
        // What the steps noted as written becomes what was last read, but only now that the file
        // holds it. The exchange also empties the notes for the next save.
        mRead.insert(std::exchange(mWriting, {}));
        mFileRead.insert(std::exchange(mWritingFile, {}));
        if (std::exchange(mCopyDue, false))
            settingsCopy();
        return true;
    }
    mWriting.clear();
    mWritingFile.clear();
    // Taken before the values go back, so that followPutBack can tell what differs from the
    // refused ones.
    const OptionValues refused = OptionValues::take();
    values.putBack();
    // Must come before putBackUnsaved, which reads the saved copies out of st.
    st = marks;
    putBackUnsaved();
    followPutBack(refused);
    // No to writing over the other program's change, or Cancel while it held
    // the file: the window keeps what the user chose, to save again or leave.
    if (declined)
        return false;
    MsgBox(savefile::failureText(path, failure)
               + QStringLiteral("\r\n\r\nYour options were not saved. They stay in this window: "
                                "once the file can be written, save them again."),
           MsgBoxStyle::vbExclamation, QStringLiteral("Options not saved"));
    return false;
}

// Resets the options that have a saved copy in st, so a choice not yet saved is no longer in
// force. The controls are not touched and still show that choice.
void frmOptions::putBackUnsaved()
{
    gAddSalesTax = st.mSavedAddSalesTax;
    gRoundUpMaterials = st.mSavedRoundUpMaterials;
    gRoundUpBidPrice = st.mSavedRoundUpBidPrice;
    gRoundUpSquares = st.mSavedRoundUpSquares;
    gAddForValleyWaste = st.mSavedAddForValleyWaste;
    gAddForHipWaste = st.mSavedAddForHipWaste;
    gAddForRakeWaste = st.mSavedAddForRakeWaste;
    gRakeWaste = st.mSavedRakeWaste;
    gMapProvider = st.mSavedMapProvider;
    gWeatherProvider = st.mSavedWeatherProvider;
    gDefaultCity = st.mSavedDefaultCity;
    gMapStateText = st.mSavedMapStateText;
    gAutoFlashBidUpdates = st.mSavedAutoFlashBid;
    gAutoFlashDataUpdates = st.mSavedAutoFlashData;
    gAutoCheckForUpdates = st.mSavedAutoCheck;
    gFixedWidthFontName = st.mSavedFixedFontName;
}

// The argument holds the values in force before they were put back; the captions are redone only
// if the map or weather choice differs.
void frmOptions::followPutBack(const OptionValues &before)
{
    const OptionValues now = OptionValues::take();
    followEstimate(before);
    followCosting(before);
    if (!now.sameMapWeather(before)) {
        SetToolBarMapCaptions();
        SetToolBarWeatherCaptions();
    }
}

// Compares with two earlier states, because the estimate may have last been counted under values
// older than the ones just replaced. If rounding was off at that count and is on both before and
// now, only the second comparison asks for a recount.
void frmOptions::followEstimate(const OptionValues &before)
{
    const OptionValues now = OptionValues::take();
    const OptionValues &shown = mShownWith;
    TEGDESK *desk = IsFormLoaded(QStringLiteral("TEGDESK")) ? Forms::get<TEGDESK>() : nullptr;
    const bool squares = !now.sameSquares(before) || !now.sameSquares(shown);
    const bool materials = now.roundUpMaterials != before.roundUpMaterials
                           || now.roundUpMaterials != shown.roundUpMaterials;
    const bool bid = now.roundUpBidPrice != before.roundUpBidPrice || now.roundUpBidPrice != shown.roundUpBidPrice;
    if (desk && (squares || materials || bid))
        desk->recountEstimate();
    // Comes last, because shown refers to this same member and would otherwise compare equal.
    mShownWith = now;
}

// An open costing window redoes its own totals; with none loaded, just the profit and overhead
// rates are passed on.
void frmOptions::followCosting(const OptionValues &before)
{
    if (OptionValues::take().sameCosting(before))
        return;
    if (IsFormLoaded(QStringLiteral("frmDetailCost"))) {
        frmDetailCost *costing = Forms::get<frmDetailCost>();
        costing->DisplayRightGridTotalRows();
        costing->DisplayLaborGridTotalRows();
        costing->CalcJobCostTotal();
    } else {
        recapRate(5, gProfitRate);
        recapRate(6, gOverheadRate);
    }
}

void frmOptions::forgetTaxes()
{
    const OptionValues before = OptionValues::take();
    gAddSalesTax = st.mSavedAddSalesTax;
    // Raised around showTaxes so that filling the controls can be told from the user's typing. The
    // changed marks are cleared afterwards, which also removes any the filling set.
    mLoading = true;
    showTaxes();
    mLoading = false;
    st.mSalesTaxRateChanged = st.mSalesTaxChanged = false;
    st.mPayrollTaxRateChanged = st.mPayrollTaxChanged = false;
    // The estimate follows once the close has asked about the rest.
    followCosting(before);
}

// Keeps one record per topic, holding the values from before its first save. Later saves of that
// topic add keys to the same record, so undoing goes back to the start.
void frmOptions::saveOnLeaving(LeaveTopic topic, const std::function<void()> &steps)
{
    auto it = std::find_if(mLeaveSaves.begin(), mLeaveSaves.end(),
                           [topic](const LeaveSave &l) { return l.topic == topic; });
    const bool first = it == mLeaveSaves.end();
    if (first) {
        mLeaveSaves.append({topic, OptionValues::take(), st.mSavedAddSalesTax, {}});
    }
    const int index = first ? int(mLeaveSaves.size()) - 1 : int(it - mLeaveSaves.begin());
    // Tells recordKeyBefore which record to fill while the steps write; -1 means none.
    mRecordingLeave = index;
    auto stopRecording = qScopeGuard([this] { mRecordingLeave = -1; });
    const bool written = saveAsOneRewrite(steps);
    // A save the file refused changed nothing to put back.
    if (!written && first)
        mLeaveSaves.removeAt(index);
}

void frmOptions::recordKeyBefore(const QString &section, const QString &key)
{
    if (mRecordingLeave < 0 || mRecordingLeave >= mLeaveSaves.size())
        return;
    QList<KeyWas> &keys = mLeaveSaves[mRecordingLeave].keys;
    // The first value recorded for a key wins: if a rate goes from 5 to 6 and then to 7, the
    // record keeps 5. Case is ignored in both names.
    for (const KeyWas &k : keys)
        if (k.section.compare(section, Qt::CaseInsensitive) == 0 && k.key.compare(key, Qt::CaseInsensitive) == 0)
            return;
    // A value no key can hold tells a missing key from an empty one.
    const QString missing(QChar(1));
    // Uncut, so that putting it back does not shorten a long value.
    const QString was = privateprofile::GetPrivateProfileString(section, key, missing,
                                                                std::numeric_limits<int>::max(),
                                                                DataFile(QStringLiteral("Appsettings.ini")));
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    QStringList sections;
    int count = 0;
    ini.EnumerateAllSections(sections, count);
    const bool sectionHad = sections.contains(section, Qt::CaseInsensitive);
    keys.append({section, key, was != missing, was, sectionHad});
}

// Each pass removes the record it puts back, so the loop comes to an end.
void frmOptions::putBackLeaveSaves()
{
    while (!mLeaveSaves.isEmpty())
        putBackLeaveSave(mLeaveSaves.first().topic);
}

void frmOptions::putBackLeaveSave(LeaveTopic topic)
{
    const auto it = std::find_if(mLeaveSaves.begin(), mLeaveSaves.end(),
                                 [topic](const LeaveSave &l) { return l.topic == topic; });
    if (it == mLeaveSaves.end())
        return;
    // Copied before the erase, which would leave the iterator pointing at nothing.
    const LeaveSave saved = *it;
    mLeaveSaves.erase(it);
    const OptionValues before = OptionValues::take();
    saveAsOneRewrite([&] {
        for (const KeyWas &k : saved.keys) {
            if (k.had) {
                writeSetting(k.section, k.key, k.value);
                continue;
            }
            ProfileTransaction::readEarlier(DataFile(QStringLiteral("Appsettings.ini")), k.section, k.key,
                                            fileReadValue(k.section, k.key));
            // The two empty values stand for a key that will no longer be there.
            noteWriting(k.section, k.key, std::nullopt, std::nullopt);
            cInifile ini;
            ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
            ini.setSection(k.section);
            ini.setKey(k.key);
            ini.DeleteKey();
            // A section that the save itself created is removed again along with its key.
            if (!k.sectionHad)
                ini.DeleteSection();
        }
    });
    const OptionValues &was = saved.before;
    // A tick box sets its switch at once, before the box is left: the switch
    // goes back to its saved copy, not to what the leaving found.
    switch (topic) {
    case LeaveTopic::SalesTax:
        gAddSalesTax = saved.savedAdd;
        gSalesTaxAmount = was.salesTaxAmount;
        // The saved copy has to match the switch again, or putBackUnsaved would later bring back
        // the undone value.
        st.mSavedAddSalesTax = saved.savedAdd;
        break;
    case LeaveTopic::Payroll:
        // The file holds the switch saved before again.
        gAddPayRollTax = was.addPayRollTax;
        gPayRollTaxAmount = was.payRollTaxAmount;
        break;
    case LeaveTopic::Personal:
        gCompanyFirstName = was.companyFirstName;
        gCompanyLastName = was.companyLastName;
        gCompanyName = was.companyName;
        gCompanyStreet = was.companyStreet;
        gCompanyCity = was.companyCity;
        gCompanyState = was.companyState;
        gCompanyZip = was.companyZip;
        gFromEmail = was.fromEmail;
        break;
    }
    followPutBack(before);
}

// Drops the record without touching file or globals, so the save stands and putBackLeaveSaves
// passes over it.
void frmOptions::keepLeaveSave(LeaveTopic topic)
{
    mLeaveSaves.removeIf([topic](const LeaveSave &l) { return l.topic == topic; });
}

// Sets the changed marks again for topics already saved on leaving, so the close treats them as
// changes. The records stay, and can still be put back.
void frmOptions::markLeaveSavesForClosing()
{
    for (const LeaveSave &l : std::as_const(mLeaveSaves)) {
        switch (l.topic) {
        case LeaveTopic::SalesTax:
            st.mSalesTaxRateChanged = true;
            break;
        case LeaveTopic::Payroll:
            st.mPayrollTaxRateChanged = true;
            st.mPayrollSaved = false;
            break;
        case LeaveTopic::Personal:
            st.mPersonalInfoChanged = true;
            break;
        }
    }
}

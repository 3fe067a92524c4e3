// Job-cost templates: the roof types of JCGrid.ini in CboTemplates, loaded
// into the grid's material rows and saved, renamed and deleted from there.
#include "estimate/TEGDESK.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "estimate/JobCostTemplateFile.h"
#include "estimate/cNumber.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "estimate/RowsChangedElsewhere.h"
#include "platform/files/FileLock.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/RegularFile.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbstring.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/basFadeMessagePic.h"
#include "ui/frmMessTemplate.h"

#include <QDir>
#include <QHash>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

const QString kModule = QStringLiteral("TEGDESK");
const QString kCrLf = QStringLiteral("\r\n");

// A template row as the grid shows it: as the job file keeps it (a file
// from an earlier version may hold more), so the screen, the printed page
// and the reopened job read the same. The template file keeps its own text.
QStringList shownTemplateRow(const QStringList &fields, int materialLength, int descriptionLength)
{
    return {JobCostTemplateFile::cutWhole(fields.value(0), materialLength), fields.value(1),
            JobCostTemplateFile::cutWhole(fields.value(2), descriptionLength)};
}

// Why a roof type was not saved or deleted, naming the file, then what
// came of it.
QString notChangedText(const QString &path, savefile::Failure failure, const QString &outcome)
{
    if (failure.reason.isEmpty())
        failure.reason = privateprofile::UnreadableReason(path);
    if (failure.reason.isEmpty())
        failure.reason = QStringLiteral("it cannot be changed");
    return savefile::failureText(path, failure) + QStringLiteral(". ") + outcome;
}

} // namespace

void TEGDESK::FillTemplateCombo()
{
    CboTemplates->Clear();
    try {
        QStringList names;
        int count = 0;
        mIni->EnumerateAllSections(names, count);
        for (const QString &name : names)
            CboTemplates->AddItem(name);
    } catch (const AppError &) {
    }
    tellDamagedTemplateFile();
}

// A roof type whose name line is damaged is listed no more, an empty file
// lists none and a file cut short after a name shows that roof type empty:
// the user is told which file, once.
void TEGDESK::tellDamagedTemplateFile()
{
    const QString procedure = QStringLiteral("Sub FillTemplateCombo");
    cInifile::TellBytesNoText(mJobCostIniPath, procedure);
    const QStringList stray = JobCostTemplateFile::strayLines(mJobCostIniPath);
    if (!stray.isEmpty()) {
        cInifile::TellUnreadableLines(mJobCostIniPath, stray, procedure);
        return;
    }
    if (RegularFile::kindOf(mJobCostIniPath) != RegularFile::Kind::Regular
        || !privateprofile::UnreadableReason(mJobCostIniPath).isEmpty())
        return;
    if (CboTemplates->ListCount() == 0) {
        cInifile::TellDamagedFile(mJobCostIniPath,
                                  QStringLiteral("holds no roof type: it is empty. It is kept as it is; a name typed "
                                                 "into Roof Types and saved adds the grid to it as a roof type."),
                                  procedure);
        return;
    }
    QStringList empty = JobCostTemplateFile::emptyRoofTypes(mJobCostIniPath);
    if (empty.isEmpty()) {
        int held = 0;
        const QString cut = JobCostTemplateFile::cutRoofType(mJobCostIniPath, held);
        if (!cut.isEmpty())
            cInifile::TellDamagedFile(mJobCostIniPath,
                                      QStringLiteral("holds only %1 of the 12 lines of the roof type \"%2\", as if "
                                                     "the file had been cut short. Its missing rows show empty and "
                                                     "its missing options their defaults, and the file is kept as it "
                                                     "is until that roof type is saved.")
                                          .arg(held)
                                          .arg(cInifile::ShortName(cut)),
                                      procedure);
        return;
    }
    // The first few by name, the rest counted: a box naming thousands would
    // not fit a screen.
    constexpr qsizetype kNamed = 5;
    const qsizetype more = empty.size() - kNamed;
    empty = empty.mid(0, kNamed);
    for (QString &name : empty)
        name = u'"' + cInifile::ShortName(name) + u'"';
    if (more > 0)
        empty.last() += QStringLiteral(" and %L1 more").arg(more);
    const bool one = empty.size() == 1;
    cInifile::TellDamagedFile(mJobCostIniPath,
                              QStringLiteral("holds nothing under the roof type%1 %2, as if the file had been cut "
                                             "short. %3 listed with empty rows, and the file is kept as it is until "
                                             "%4 saved.")
                                  .arg(one ? QString() : QStringLiteral("s"), empty.join(QStringLiteral(", ")),
                                       one ? QStringLiteral("It is") : QStringLiteral("They are"),
                                       one ? QStringLiteral("that roof type is") : QStringLiteral("they are")),
                              procedure);
}

void TEGDESK::newTemplateStore()
{
    mIni = std::make_unique<cInifile>();
    mIni->setPath(mJobCostIniPath);
}

namespace {

// A check box's key and value as a message names them; a value past what a
// box shows goes by its length, as every quoted line does.
QString shownOption(const QString &key, const QString &value)
{
    const QString line = key + u'=' + value;
    return line.size() > 200 ? cInifile::QuotedLine({privateprofile::SectionLine::Kind::Key, key, value}) : line;
}

} // namespace

void TEGDESK::PopulateTemplate(const QString &sSection)
{
    try {
        newTemplateStore();
        ClearTemplateRows();
        QHash<QString, QString> options; // as read, for naming a value that is no state
        const QStringList unread = JobCostTemplateFile::load(
            *mIni, sSection,
            [this](int row, const QStringList &fields) {
                const QStringList shown = shownTemplateRow(fields, txtOne->MaxLength(), txtColFour->MaxLength());
                Grid->setTextMatrix(row, 1, shown[0]);
                Grid->setTextMatrix(row, 3, shown[1]);
                Grid->setTextMatrix(row, 4, shown[2]);
            },
            [this, &sSection, &options](const QString &key, const QString &value) {
                options.insert(key, value);
                SectionsAdded(sSection, key);
            },
            &mTemplateRead);
        QStringList named;
        for (const QString &key : unread) {
            if (JobCostTemplateFile::isCheckKey(key))
                named << QStringLiteral("%1 of the roof type \"%2\", whose box is shown unchecked")
                             .arg(shownOption(key, options.value(key)), sSection);
            else
                named << QStringLiteral("%1 of the roof type \"%2\"").arg(key, sSection);
        }
        cInifile::TellUnreadableLines(mJobCostIniPath, named, QStringLiteral("Sub PopulateTemplate(ByVal sSection)"));
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("Sub PopulateTemplate(ByVal sSection)");
        ReportError(gSystemInfoText, kModule, heading, 0, e.number(), e.description());
        LogError(e.number(), e.description(), heading, 0);
    }
}

// A check-box value that is no state shows the box's default; the load
// names it.
void TEGDESK::SectionsAdded(const QString &section, const QString &key)
{
    mIni->setSection(section);
    mIni->setKey(key);
    const QString value = mIni->value();
    const auto is = [&key](const char *name) { return privateprofile::SameName(key, QString::fromLatin1(name)); };
    if (is("RPerSq"))
        txtRidgePerSq->setText(value);
    else if (is("StPerSq"))
        txtStarterPerSq->setText(value);
    else if (is("ROnRake"))
        ckRidgeOnRakes->setValue(JobCostTemplateFile::readCheckState(value).value_or(0));
    else if (is("SOnRake"))
        ckStarterOnRakes->setValue(JobCostTemplateFile::readCheckState(value).value_or(0));
}

bool TEGDESK::SaveTemplate(const QString &sSection, const QString &renamedFrom)
{
    try {
        if (!mayCompleteCutRoofType(sSection))
            return false;
        newTemplateStore();
        QList<QStringList> rows;
        for (int r = 1; r <= 8; ++r)
            rows.append({Grid->TextMatrix(r, 1), Grid->TextMatrix(r, 3), Grid->TextMatrix(r, 4)});
        const JobCostTemplateFile::Options options{txtRidgePerSq->Text(), txtStarterPerSq->Text(),
                                                   ckRidgeOnRakes->Value(), ckStarterOnRakes->Value()};
        const auto shown = [this](const QStringList &fields) {
            return shownTemplateRow(fields, txtOne->MaxLength(), txtColFour->MaxLength());
        };
        // Saved in place over the roof type the rows were read from, or
        // under its new name: what another writer changed there since stays.
        const QString from = renamedFrom.isEmpty() ? sSection : renamedFrom;
        const JobCostTemplateFile::Read *read =
            mTemplateRead.known && mTemplateRead.section == from ? &mTemplateRead : nullptr;
        RowsChangedElsewhere::SaveOverAnswer answer;
        for (;;) {
            // The compare with the file and the write are one step under the
            // file's lock: another copy's save lands before it, and is
            // merged, or after it. The lock is let go while the user is
            // asked, and the step starts again.
            std::optional<savefile::FileLock> turn;
            try {
                turn.emplace(mJobCostIniPath);
            } catch (const savefile::LockCancelled &) {
                return false; // the busy file let be: nothing written
            }
            // One rewrite: a file that cannot be written keeps every byte,
            // and the user learns which file it is.
            ProfileTransaction batch(mJobCostIniPath);
            const EncodedFile::Version version = RowsChangedElsewhere::versionRead(mJobCostIniPath);
            const JobCostTemplateFile::Plan plan =
                JobCostTemplateFile::plan(mJobCostIniPath, sSection, rows, options, shown, read);
            if (answer.needed(mJobCostIniPath, plan.clashes)) {
                batch.commit(); // nothing changed: nothing written
                turn.reset();
                if (!answer.ask(mJobCostIniPath, version,
                                QStringLiteral("the roof type \"%1\"").arg(cInifile::ShortName(from)), plan.clashes))
                    return false;
                continue;
            }
            // The old name goes in the same write, first: a name that
            // differs only in case is the same section.
            bool saved = true;
            if (!renamedFrom.isEmpty()) {
                mIni->setSection(renamedFrom);
                mIni->DeleteSection();
                saved = mIni->success();
            }
            saved = saved && JobCostTemplateFile::write(*mIni, sSection, plan);
            savefile::Failure failure;
            if (!batch.commit(failure) || !saved)
                Raise(savefile::errorNumber(failure),
                      notChangedText(mJobCostIniPath, failure,
                                     QStringLiteral("The roof type \"%1\" was not saved; the grid keeps it.").arg(sSection)));
            // What the grid shows is saved: the next save compares with it.
            ProfileTransaction written(mJobCostIniPath);
            mTemplateRead = {true, sSection, RowsChangedElsewhere::versionRead(mJobCostIniPath), plan.shown};
            break;
        }
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("JCGrid.ini"));
        ShowNoticePicture(this, picBtmMsg, CboTemplates->Text() + QStringLiteral(" Saved "), true);
        return true;
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("SaveTemplate(ByVal sSection)");
        ReportError(QStringLiteral("Error"), kModule, heading, 0, e.number(), e.description());
        LogError(e.number(), e.description(), heading, 0);
        return false;
    }
}

// The roof type the file was cut inside gets its missing lines only on the
// user's word: the start said the file is kept as it is.
bool TEGDESK::mayCompleteCutRoofType(const QString &sSection)
{
    int held = 0;
    const QString cut = JobCostTemplateFile::cutRoofType(mJobCostIniPath, held);
    if (cut.isEmpty() || cut.compare(sSection, Qt::CaseInsensitive) != 0)
        return true;
    const QString prompt =
        QStringLiteral("The roof type \"%1\" in \"%2\" holds only %3 of its 12 lines, as if the file had been cut "
                       "short. Saving adds the missing lines as the grid shows them.\r\n\r\nSave the roof type "
                       "anyway?")
            .arg(cInifile::ShortName(cut), QDir::toNativeSeparators(mJobCostIniPath))
            .arg(held);
    return MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2,
                  App::Title())
        == MsgBoxResult::Yes;
}

bool TEGDESK::DeleteTemplate(const QString &sSection)
{
    try {
        ProfileTransaction batch(mJobCostIniPath);
        mIni->setSection(sSection);
        mIni->DeleteSection();
        savefile::Failure failure;
        if (!batch.commit(failure) || !mIni->success())
            Raise(savefile::errorNumber(failure),
                  notChangedText(mJobCostIniPath, failure,
                                 QStringLiteral("The roof type \"%1\" was not deleted.").arg(sSection)));
        return true;
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("DeleteTemplate(ByVal sSection)");
        ReportError(QStringLiteral("Error"), kModule, heading, 0, e.number(), e.description());
        LogError(e.number(), e.description(), heading, 0);
        return false;
    }
}

void TEGDESK::ClearTemplateRows()
{
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 4; ++c)
            Grid->setTextMatrix(r, c, QString());
}

void TEGDESK::MakeCompCurrentInCbo()
{
    int found = -1;
    for (int i = 0; i < CboTemplates->ListCount(); ++i)
        if (CboTemplates->List(i) == QLatin1String("35yr Certainteed with OSB"))
            found = i;
    if (found >= 0)
        CboTemplates->setListIndex(found);
}

void TEGDESK::CboTemplates_Click()
{
    try {
        txtOne->setVisible(false);
        // Typing a name leaves no entry chosen; that loads nothing.
        if (CboTemplates->ListIndex() < 0)
            return;
        mTemplateIndex = CboTemplates->ListIndex();
        {
            QScopedValueRollback picking(mPickingRoofType, true);
            PopulateTemplate(CboTemplates->List(mTemplateIndex));
        }
        CheckArrayStatus();
        RefreshJobCostGrid();
        UpdateArrayToClass();
        CalculateTotalSquares();
        UpDateFloatGrid();
        mNumbers->CheckifClassHasValue();
        if (gRoundUpMaterials)
            RoundUnitsUp();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub CboTemplates_Click"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub CboTemplates_Click"), 0);
    }
}

// An opened job's roof type: the list shows its name and Save grid saves,
// renames or removes that roof type; the grid keeps the job's own rows.
void TEGDESK::showJobTemplate(const QString &name)
{
    mTemplateRead = {}; // the rows are the job's, not a read of the roof type
    CboTemplates->setText(name);
    if (CboTemplates->ListIndex() >= 0)
        mTemplateIndex = CboTemplates->ListIndex();
}

void TEGDESK::CboTemplates_Change()
{
    cmdSaveGrid->setEnabled(true);
}

void TEGDESK::CboTemplates_KeyPress(int &KeyAscii)
{
    (void)KeyAscii;
    if (!mJobCostGridDirty)
        mNameMarkedGrid = true;
    mJobCostGridDirty = true;
}

// The list index of a listed name, compared without case as the file
// compares its sections; -1 when none.
int TEGDESK::templateIndexOf(const QString &name, int skip) const
{
    for (int i = 0; i < CboTemplates->ListCount(); ++i)
        if (i != skip && CboTemplates->List(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TEGDESK::confirmReplaceTemplate(const QString &name)
{
    return MsgBox(QStringLiteral("A roof type named ") + name + QStringLiteral(" already exists.") + kCrLf
                      + QStringLiteral("Do you want to replace it?"),
                  MsgBoxStyle::vbYesNo | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbDefaultButton2)
        == MsgBoxResult::Yes;
}

void TEGDESK::cmdSaveGrid_Click()
{
    mIni->setPath(mJobCostIniPath);
    // What no save can write is named, with nothing offered that must fail.
    const QString refused = RegularFile::writeRefusal(mJobCostIniPath);
    if (!refused.isEmpty()) {
        MsgBox(refused + kCrLf + kCrLf + QStringLiteral("No roof type can be saved into it; the grid keeps what it shows."),
               MsgBoxStyle::vbExclamation | MsgBoxStyle::vbOKOnly, App::Title());
        return;
    }
    if (!privateprofile::MayWrite(mJobCostIniPath, QStringLiteral("your roof types")))
        return;
    const QString oldName = mTemplateIndex >= 0 && mTemplateIndex < CboTemplates->ListCount()
        ? vbstring::Trim(CboTemplates->List(mTemplateIndex)) : QString();
    const QString newName = vbstring::Trim(CboTemplates->Text());
    if (newName.contains(u'[') || newName.contains(u']')) {
        MsgBox(QStringLiteral("A roof type name cannot contain [ or ]"), MsgBoxStyle::vbExclamation);
        return;
    }
    if (newName.isEmpty() && CboTemplates->ListCount() == 0) {
        MsgBox(QStringLiteral("There is no roof type to save or delete.") + kCrLf
                   + QStringLiteral("Type a name into Roof Types, then click Save to keep the grid under that name."),
               MsgBoxStyle::vbExclamation | MsgBoxStyle::vbOKOnly, App::Title());
        return;
    }
    if (newName.isEmpty()) {
        deleteCurrentTemplate(oldName);
        return;
    }
    if (newName == oldName) {
        if (SaveTemplate(newName))
            mJobCostGridDirty = false;
        return;
    }
    if (CboTemplates->ListCount() == 0) {
        if (!SaveTemplate(newName))
            return;
        CboTemplates->AddItem(newName);
        CboTemplates->setListIndex(CboTemplates->ListCount() - 1);
        mJobCostGridDirty = false;
        return;
    }
    frmMessTemplate::gOldName = oldName;
    frmMessTemplate::gNewName = newName;
    frmMessTemplate::mCalledFrom = QString();
    frmMessTemplate::ShowModal();
    const QString response = frmMessTemplate::Response().value_or(QStringLiteral("Cancel"));
    if (response == QLatin1String("Yes"))
        renameTemplate(oldName, newName);
    else if (response == QLatin1String("No"))
        addTemplate(newName);
}

// A roof type another writer changed since this window read it goes, with
// that change, only on the user's word.
bool TEGDESK::mayDeleteChangedTemplate(const QString &name)
{
    if (!mTemplateRead.known || mTemplateRead.section.compare(name, Qt::CaseInsensitive) != 0
        || !JobCostTemplateFile::changedSince(mJobCostIniPath, mTemplateRead))
        return true;
    const QString prompt =
        QStringLiteral("The roof type \"%1\" has changed in the file \"%2\" since it was read (another program may "
                       "have saved it). Deleting it deletes that change too.\r\n\r\nDelete the roof type anyway? No "
                       "leaves the file as it is.")
            .arg(cInifile::ShortName(name), QDir::toNativeSeparators(mJobCostIniPath));
    return MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2,
                  App::Title())
        == MsgBoxResult::Yes;
}

void TEGDESK::deleteCurrentTemplate(const QString &oldName)
{
    if (CboTemplates->ListCount() < 2) {
        MsgBox(QStringLiteral("You cannot delete the last Template") + kCrLf
                   + QStringLiteral("You must keep one Template on the list  "),
               MsgBoxStyle::vbExclamation | MsgBoxStyle::vbOKOnly, App::Title());
        return;
    }
    const auto answer = MsgBox(QStringLiteral("Do you want to really delete ") + oldName + QStringLiteral(" ?"),
                               MsgBoxStyle::vbQuestion | MsgBoxStyle::vbYesNo | MsgBoxStyle::vbDefaultButton2,
                               QStringLiteral("Confirm Template Removal"));
    if (answer != MsgBoxResult::Yes) {
        keepGridAfterRefusedRemoval();
        return;
    }
    if (!mayDeleteChangedTemplate(oldName) || !DeleteTemplate(oldName)) {
        // The roof type stays in the file, the list and the grid: the box
        // shows it again.
        keepGridAfterRefusedRemoval();
        return;
    }
    CboTemplates->RemoveItem(mTemplateIndex);
    if (CboTemplates->ListCount() == 0)
        ClearTemplateRows();
    else
        CboTemplates->setListIndex(qMin(mTemplateIndex, CboTemplates->ListCount() - 1));
    mJobCostGridDirty = false;
}

// The rows may be the open job's own, read from its file: reloading the
// template would replace them. The list shows the roof type again and the
// grid stays as shown; only the typed name's mark goes.
void TEGDESK::keepGridAfterRefusedRemoval()
{
    CboTemplates->setText(CboTemplates->List(mTemplateIndex));
    if (mNameMarkedGrid)
        mJobCostGridDirty = false;
    mNameMarkedGrid = false;
}

void TEGDESK::renameTemplate(const QString &oldName, const QString &newName)
{
    const int other = templateIndexOf(newName, mTemplateIndex);
    if (other >= 0 && !confirmReplaceTemplate(newName))
        return;
    // Saved and the old one gone in one write, so a failed save loses nothing.
    if (!SaveTemplate(newName, oldName))
        return;
    if (other >= 0) {
        CboTemplates->RemoveItem(mTemplateIndex);
        CboTemplates->setListIndex(other > mTemplateIndex ? other - 1 : other);
    } else {
        CboTemplates->setList(mTemplateIndex, newName);
        CboTemplates->setListIndex(mTemplateIndex);
    }
    mJobCostGridDirty = false;
}

void TEGDESK::addTemplate(const QString &newName)
{
    const int listed = templateIndexOf(newName, -1);
    if (listed >= 0 && !confirmReplaceTemplate(newName))
        return;
    if (!SaveTemplate(newName))
        return;
    if (listed < 0) {
        CboTemplates->AddItem(newName);
        CboTemplates->setListIndex(CboTemplates->ListCount() - 1);
    } else {
        CboTemplates->setListIndex(listed);
    }
    mJobCostGridDirty = false;
}

// Moving onto the save button first stores the open cell edit, so that what
// is saved is what the grid shows.
void TEGDESK::cmdSaveGrid_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    if (txtOne->isVisible())
        storeEditor(txtOne);
    else if (txtColTwo->isVisible())
        storeEditor(txtColTwo);
    else if (txtColFour->isVisible())
        storeEditor(txtColFour);
    if (gToolTipsOn && !mTipShown)
        ShowToolTip(QStringLiteral("Save Job Cost Grid Settings"), cmdSaveGrid, QStringLiteral("Information"));
}

void TEGDESK::cmdHelpCbo1_Click()
{
    if (gIsVista) {
        GetHelp(11);
        return;
    }
    mTooltip->setDelayTime(20);
    mTooltip->setVisibleTime(14000);
    ShowToolTip(QStringLiteral("Add your roof types names here and configure the Job Cost Grid for each roof type")
                    + kCrLf + QStringLiteral("You can rename, delete or add new types.") + kCrLf
                    + QStringLiteral("Click the Templates combobox Press F1 for detailed help."),
                cmdHelpCbo1, QStringLiteral("Edit Job Cost Items"));
}

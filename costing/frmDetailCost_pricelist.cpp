// The material price lists of PriceList.ini: choosing, reading, saving,
// renaming and deleting a list, and the lines that transfers took out of view.
#include "costing/frmDetailCost.h"

#include "app/cInifile.h"
#include "app/globals.h"
#include "costing/PriceListSections.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"
#include "ui/frmMessTemplate.h"

using PriceListSections::IsAllMaterials;

namespace {

constexpr int kHelpPriceList = 122;

} // namespace

PriceListSections::View frmDetailCost::priceListView()
{
    return PriceListSections::View{*LeftGrid, *mPriceListIni, *this, gPriceListChanged, [this](const QString &text) {
                                       try {
                                           ShowNoticePicture(this, picBtmMsg, text, true);
                                       } catch (const AppError &) {
                                       }
                                   }};
}

void frmDetailCost::LoadPriceListNames()
{
    QStringList names;
    int count = 0;
    mPriceListIni->EnumerateAllSections(names, count);
    mSwitchingView = true;
    CboTemplates->Clear();
    for (const QString &name : names)
        CboTemplates->AddItem(name);
    mSwitchingView = false;
}

// Sets the list index without the questions and reloading of a user's choice.
void frmDetailCost::selectListQuietly(int index)
{
    const bool was = mSwitchingView;
    mSwitchingView = true;
    CboTemplates->setListIndex(index);
    mSwitchingView = was;
}

void frmDetailCost::CboTemplates_Click()
{
    if (mSwitchingView)
        return;
    ClickLeftGrid();
}

void frmDetailCost::CboTemplates_Change()
{
    if (!RetainGrid)
        cmdSaveGrid->setEnabled(true);
}

void frmDetailCost::ClickLeftGrid()
{
    const int index = CboTemplates->ListIndex();
    // Leaving an edited list asks first, as closing does.
    if (gPriceListChanged && !mSwitchingView && !RetainGrid && mLastTemplateIndex >= 0 && mLastTemplateIndex < CboTemplates->ListCount()
        && index != mLastTemplateIndex) {
        const MsgBoxResult a = MsgBox(QStringLiteral("Changes have been made to your Price List.\r\nDo you want to save changes? "),
                                      MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion,
                                      QStringLiteral("Save changes to your Price List ? "));
        if (a == MsgBoxResult::Cancel) {
            selectListQuietly(mLastTemplateIndex);
            return;
        }
        if (a == MsgBoxResult::Yes) {
            if (txtLeftGrid->isVisible())
                ProcessLeftGrid(QStringLiteral("LostFocus"));
            if (!WritePriceListSection(CboTemplates->List(mLastTemplateIndex).trimmed())) {
                reportListNotSaved();
                selectListQuietly(mLastTemplateIndex);
                return;
            }
        }
        gPriceListChanged = false;
    }
    ExistingRows = 0;
    LeftGrid->raise();
    const bool all = CboTemplates->Text() == PriceListSections::kAllMaterials && !mLoading;
    RetainGrid = all;
    cmdSaveGrid->setEnabled(!all);
    txtLeftGrid->setText(QString());
    txtLeftGrid->hide();
    mTakenLines.clear();
    if (!all) {
        mLastTemplateIndex = index;
        if (index >= 0)
            ReadPriceListSection(CboTemplates->List(index));
        else
            BlankLeftGrid();
    } else {
        for (int k = 0; k < CboTemplates->ListCount(); ++k)
            if (CboTemplates->List(k) != PriceListSections::kAllMaterials)
                ReadPriceListSection(CboTemplates->List(k));
    }
    if (LeftGrid->Rows() > 18) {
        PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/111")));
        PicPriceListUpDown->show();
        mLeftGridArrowExpands = false;
        mPriceListExpanded = false;
    } else {
        PicPriceListUpDown->hide();
    }
    CompressLeftGrid();
    if (LeftGrid->Rows() < 29) {
        MakeLeftGridHeightMatchRows();
    } else {
        // shown at the design height: the arrow's next click expands
        PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/112")));
        mLeftGridArrowExpands = true;
    }
}

void frmDetailCost::MakeLeftGridHeightMatchRows()
{
    place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid),
          LeftGrid->RowHeight(LeftGrid->Rows() - 1) * LeftGrid->Rows() + 90);
}

void frmDetailCost::ReadPriceListSection(const QString &name)
{
    PriceListSections::View view = priceListView();
    PriceListSections::ReadPriceListSection(view, name);
    txtLeftGrid->setText(QString());
}

bool frmDetailCost::WritePriceListSection(const QString &name)
{
    PriceListSections::View view = priceListView();
    return PriceListSections::WritePriceListSection(view, name, priceListLines());
}

bool frmDetailCost::DeletePriceListSection(const QString &name)
{
    PriceListSections::View view = priceListView();
    return PriceListSections::DeletePriceListSection(view, name);
}

QString frmDetailCost::ReturnNonAlpha(const QString &s)
{
    return PriceListSections::ReturnNonAlpha(s);
}

void frmDetailCost::BlankLeftGrid()
{
    PriceListSections::BlankLeftGrid(*LeftGrid);
}

void frmDetailCost::reportListNotSaved()
{
    MsgBox(QStringLiteral("Your price list could not be saved to PriceList.ini.\r\n")
               + QStringLiteral("Check that the file can be written and try again."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price List not saved"));
}

// Names that would break the file's sections, or write into "All Materials".
bool frmDetailCost::refusedListName(const QString &name)
{
    if (!name.contains(u'[') && !name.contains(u']') && !name.startsWith(u';') && !IsAllMaterials(name))
        return false;
    MsgBox(QStringLiteral("A price list name cannot hold \"[\" or \"]\", begin with \";\" or be \"All Materials\".\r\n")
               + QStringLiteral("Type another name."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("Price list name"));
    return true;
}

// Another list of that name (sections ignore case) may be replaced on Yes.
bool frmDetailCost::confirmReplace(const QString &name, int &existing)
{
    existing = -1;
    for (int k = 0; k < CboTemplates->ListCount(); ++k)
        if (k != mLastTemplateIndex && CboTemplates->List(k).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            existing = k;
    if (existing < 0)
        return true;
    return MsgBox(QStringLiteral("A price list named ") + name + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                  MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2)
        == MsgBoxResult::Yes;
}

void frmDetailCost::cmdSaveGrid_Click()
{
    if (RetainGrid)
        return; // "All Materials" is never written
    if (txtLeftGrid->isVisible())
        ProcessLeftGrid(QStringLiteral("LostFocus"));
    if (CboTemplates->ListCount() == 2)
        SaveLeftGrid2();
    else
        SaveLeftGrid();
}

// Rename (the section keeps its place in the file) or a new list.
void frmDetailCost::saveUnderNewName(const QString &oldName, const QString &newName, bool rename)
{
    int existing = -1;
    if (!confirmReplace(newName, existing))
        return;
    const QString path = mPriceListIni->Path();
    if (rename) {
        if (existing >= 0) {
            if (!DeletePriceListSection(oldName)) {
                reportListNotSaved();
                return;
            }
        } else if (!privateprofile::RenamePrivateProfileSection(oldName, newName, path)) {
            // a list that was never saved has no section to rename
            mPriceListIni->setSection(oldName);
            if (!mPriceListIni->IniSection().isEmpty()) {
                reportListNotSaved();
                return;
            }
        }
    }
    if (!WritePriceListSection(newName)) {
        reportListNotSaved();
        return;
    }
    mSectionNamesChanged = false;
    int select = existing;
    if (rename) {
        if (existing >= 0) {
            CboTemplates->RemoveItem(mLastTemplateIndex);
            if (existing > mLastTemplateIndex)
                --select;
            CboTemplates->setList(select, newName);
        } else {
            CboTemplates->setList(mLastTemplateIndex, newName);
            select = mLastTemplateIndex;
        }
    } else if (existing >= 0) {
        CboTemplates->setList(existing, newName);
    } else {
        CboTemplates->AddItem(newName);
        select = CboTemplates->ListCount() - 1;
    }
    CboTemplates->setListIndex(select);
}

void frmDetailCost::SaveLeftGrid()
{
    const QString oldName = mLastTemplateIndex >= 0 && mLastTemplateIndex < CboTemplates->ListCount()
        ? CboTemplates->List(mLastTemplateIndex).trimmed()
        : QString();
    const QString newName = CboTemplates->Text().trimmed();
    if (newName.isEmpty()) {
        if (oldName.isEmpty())
            return;
        const MsgBoxResult a = MsgBox(QStringLiteral("Confirm Section Removal"),
                                      MsgBoxStyle::vbYesNo | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton,
                                      QString(), gHelpFile, kHelpPriceList);
        if (a != MsgBoxResult::Yes)
            return;
        if (!DeletePriceListSection(oldName)) {
            reportListNotSaved();
            return;
        }
        CboTemplates->RemoveItem(mLastTemplateIndex);
        if (CboTemplates->ListCount() == 0) {
            BlankLeftGrid();
            mTakenLines.clear();
        } else if (mLastTemplateIndex > CboTemplates->ListCount() - 1) {
            CboTemplates->setListIndex(CboTemplates->ListCount() - 1);
        } else {
            CboTemplates->setListIndex(mLastTemplateIndex);
        }
        return;
    }
    if (refusedListName(newName))
        return;
    if (newName == oldName) {
        if (!WritePriceListSection(newName))
            reportListNotSaved();
        return;
    }
    if (CboTemplates->ListCount() == 0 || oldName.isEmpty()) {
        int existing = -1;
        if (!confirmReplace(newName, existing))
            return;
        if (!WritePriceListSection(newName)) {
            reportListNotSaved();
            return;
        }
        if (existing < 0) {
            CboTemplates->AddItem(newName);
            existing = CboTemplates->ListCount() - 1;
        }
        CboTemplates->setListIndex(existing);
        return;
    }
    frmMessTemplate::mCalledFrom = QStringLiteral("Not Templates");
    frmMessTemplate::gOldName = oldName;
    frmMessTemplate::gNewName = newName;
    frmMessTemplate::ShowModal();
    const QString answer = frmMessTemplate::Response().value_or(QStringLiteral("Cancel"));
    if (answer == QLatin1String("Yes"))
        saveUnderNewName(oldName, newName, true);
    else if (answer == QLatin1String("No"))
        saveUnderNewName(oldName, newName, false);
}

void frmDetailCost::SaveLeftGrid2()
{
    const QString oldName = mLastTemplateIndex >= 0 && mLastTemplateIndex < CboTemplates->ListCount()
        ? CboTemplates->List(mLastTemplateIndex).trimmed()
        : QString();
    const QString newName = CboTemplates->Text().trimmed();
    if (newName.isEmpty()) {
        MsgBox(QStringLiteral("You cannot delete this section, Type a new name"),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, QString(),
               gHelpFile, kHelpPriceList);
        return;
    }
    if (refusedListName(newName))
        return;
    if (newName == oldName || oldName.isEmpty()) {
        if (!WritePriceListSection(newName))
            reportListNotSaved();
        return;
    }
    const MsgBoxResult a =
        MsgBox(QStringLiteral("Do you want to \r\n\t1) Rename the section from ") + oldName + QStringLiteral(" to ") + newName
                   + QStringLiteral(" (Yes)\r\n\t2) Create a new template named ") + newName
                   + QStringLiteral(" (No)\r\n\t3) Abort current operation (Cancel)?          "),
               MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbMsgBoxHelpButton, QString(),
               gHelpFile, kHelpPriceList);
    if (a == MsgBoxResult::Yes)
        saveUnderNewName(oldName, newName, true);
    else if (a == MsgBoxResult::No)
        saveUnderNewName(oldName, newName, false);
}

void frmDetailCost::GetLastSavedIndex()
{
    cInifile ini;
    ini.setPath(gMyPath + QStringLiteral("/Appsettings.ini"));
    ini.setSection(QStringLiteral("PriceList"));
    ini.setKey(QStringLiteral("PriceListIndex"));
    ini.setDefault(QStringLiteral("0"));
    int index = 0;
    try {
        index = CInt(Val(ini.value()));
    } catch (const AppError &) {
        index = 0;
    }
    if (index < -1 || index >= CboTemplates->ListCount())
        index = CboTemplates->ListCount() > 0 ? 0 : -1; // lists deleted since
    CboTemplates->setListIndex(index);
}

void frmDetailCost::ManageLeftGridArrow()
{
    if (LeftGrid->Rows() < 18)
        return;
    CompressLeftGrid();
    PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/112")));
    PicPriceListUpDown->show();
    mLeftGridArrowExpands = true;
}

// The whole list: the view's rows with the taken lines merged back.
QList<QStringList> frmDetailCost::priceListLines() const
{
    const QList<QStringList> shown = PriceListSections::GridLines(*LeftGrid);
    QList<QStringList> lines;
    int next = 0;
    auto taken = mTakenLines.begin();
    const int total = int(shown.size() + mTakenLines.size());
    for (int place = 1; place <= total; ++place) {
        if (taken != mTakenLines.end() && taken->place == place)
            lines.append((taken++)->fields);
        else if (next < shown.size())
            lines.append(shown[next++]);
    }
    for (; taken != mTakenLines.end(); ++taken)
        lines.append(taken->fields);
    return lines;
}

int frmDetailCost::placeOfViewRow(int row) const
{
    int place = row;
    for (const TakenLine &t : mTakenLines) // ordered by place
        if (t.place <= place)
            ++place;
    return place;
}

void frmDetailCost::takeViewRow(int row)
{
    const int place = placeOfViewRow(row);
    TakenLine line{place, {LeftGrid->TextMatrix(row, 1), LeftGrid->TextMatrix(row, 2), LeftGrid->TextMatrix(row, 3)}};
    auto at = std::find_if(mTakenLines.begin(), mTakenLines.end(), [&](const TakenLine &t) { return t.place > place; });
    mTakenLines.insert(at, line);
}

void frmDetailCost::viewRowRemoved(int row)
{
    const int place = placeOfViewRow(row);
    for (TakenLine &t : mTakenLines)
        if (t.place > place)
            --t.place;
}

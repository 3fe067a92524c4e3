// The designer's template sections: the list, loading one and saving it back.
#include "editor/frmHeadFoot.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "documents/LibraryFile.h"
#include "platform/files/RegularFile.h"
#include "app/basFlashPluggedIn.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"
#include "ui/modComboBoxToolTips.h"

#include <QFileInfo>

namespace {

const QString kEnd = QStringLiteral("xxEnd");
const QString kEndOf = QStringLiteral("xxEnd of ");
const QString crlf = QStringLiteral("\r\n");
constexpr int kNoHighlight = RichTextBox::rtfNoHighlight;

// Where the paragraph holding position p ends (its break, or the end of text).
int paragraphEnd(const QString &text, int p)
{
    for (int i = p; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            return i;
    }
    return int(text.size());
}

bool onlyBlanks(const QString &name)
{
    for (QChar c : name) {
        if (c != u' ')
            return false;
    }
    return true;
}

// Clears a flag however the block that set it ends.
struct FlagScope {
    bool &flag;
    explicit FlagScope(bool &f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace

void frmHeadFoot::buildSectionControls()
{
    TextHidden = new RichTextBox(centralWidget());
    TextHidden->setObjectName(QStringLiteral("TextHidden"));
    TextHidden->hide();
    picBtmMsg = basFadeMessagePic::makeNoticePanel(centralWidget(), 60, 4800);
    cmdSave->setEnabled(false);
    connect(cboHeader, &ComboBox::Click, this, &frmHeadFoot::cboHeader_Click);
    connect(cboHeader, &ComboBox::KeyPress, this, &frmHeadFoot::cboHeader_KeyPress);
}

void frmHeadFoot::LoadTemplates()
{
    int line = 0;
    try {
        line = 10;
        mHeadingsPath = DataFile(QStringLiteral("Headings.rtf"));
        // An empty file holds nothing to lose: it gets the default as a missing one does.
        // Something that is no file is named once, by the load below.
        const RegularFile::Kind kind = RegularFile::kindOf(mHeadingsPath);
        if (kind == RegularFile::Kind::Missing
            || (kind == RegularFile::Kind::Regular && QFileInfo(mHeadingsPath).size() == 0))
            UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
        line = 20;
        // A damaged file lists nothing, so nothing can be saved over it.
        cboHeader->Clear();
        if (!LibraryFile::load(TextHidden, mHeadingsPath, QStringLiteral("templates file"),
                               QStringLiteral("Sub LoadTemplates"), &mHeadingsVersion)) {
            cmdSave->setEnabled(false);
            return;
        }
        line = 30;
        FillSectionList();
    } catch (const AppError &e) {
        // The list stays empty, so nothing can be saved over the file.
        cboHeader->Clear();
        TextHidden->setText(QString());
        ReportError(gSystemInfoText, QStringLiteral("frmHeadFoot"), QStringLiteral("Form load"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Form load"), line);
    }
    cmdSave->setEnabled(false);
}

void frmHeadFoot::FillSectionList()
{
    cboHeader->Clear();
    mLoadedSection = -1;
    int unnamed = 0;
    for (int hit = TextHidden->Find(kEnd, 2, -1, kNoHighlight); hit >= 0;
         hit = TextHidden->Find(kEnd, hit + 2, -1, kNoHighlight)) {
        const QString text = TextHidden->Text();
        const int end = paragraphEnd(text, hit);
        const QString line = text.mid(hit, end - hit);
        const int of = int(line.indexOf(kEndOf, 0, Qt::CaseInsensitive));
        QString name = of >= 0 ? line.mid(of + kEndOf.size()) : line.mid(8);
        if (name.startsWith(u' '))
            name.remove(0, 1);
        if (onlyBlanks(name)) {
            name = QStringLiteral("Section ") + QString::number(unnamed++);
            TextHidden->setSelStart(hit);
            TextHidden->setSelLength(end - hit);
            TextHidden->setSelText(kEndOf + name);
        }
        cboHeader->AddItem(name);
    }
    TextHidden->setSelStart(0);
    rftHeaderFooter->setSelStart(0);
    cmdSave->setEnabled(false);
}

// Markers are matched only where a marker line ends, and each after the
// one before it, so a name that begins another ("Roof", "Roof 2") or
// repeats it still finds its own section.
int frmHeadFoot::FindSectionEnd(int index)
{
    int from = 0;
    int found = -1;
    for (int j = 0; j <= index && j < cboHeader->ListCount(); ++j) {
        const QString marker = kEndOf + cboHeader->List(j);
        const QString text = TextHidden->Text();
        found = -1;
        for (int p = TextHidden->Find(marker, from, -1, kNoHighlight); p >= 0;
             p = TextHidden->Find(marker, p + 1, -1, kNoHighlight)) {
            if (paragraphEnd(text, p) == p + marker.size()) {
                found = p;
                break;
            }
        }
        if (found >= 0)
            from = found + 1;
    }
    return found;
}

void frmHeadFoot::cboHeader_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 27) // the window's own key: it closes the designer
        return;
    KeyAscii = 0;
    MsgBox(QStringLiteral("Cannot be changed"), MsgBoxStyle::vbExclamation, App::Title());
}

void frmHeadFoot::cboHeader_Click()
{
    const int index = cboHeader->ListIndex();
    if (index < 0 || mSaving || mShowingLoaded)
        return;
    if (mTextChanged && !rftHeaderFooter->Text().isEmpty()) {
        const MsgBoxResult answer = MsgBox(QStringLiteral("Do you want to save changes?"),
                                           MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbDefaultButton2
                                               + MsgBoxStyle::vbInformation,
                                           App::Title());
        if (answer == MsgBoxResult::Cancel) {
            showLoadedSection();
            return;
        }
        if (answer == MsgBoxResult::Yes) {
            // The save shows the picked section afterwards; a refused or
            // failed save keeps the edits in the editor, and their name.
            cmdSave_Click();
            if (mTextChanged)
                showLoadedSection();
            return;
        }
        mTextChanged = false;
    }
    LoadSection(index);
}

void frmHeadFoot::showLoadedSection()
{
    FlagScope showing(mShowingLoaded);
    cboHeader->setListIndex(mLoadedSection);
}

QString frmHeadFoot::loadedSectionName() const
{
    return mLoadedSection >= 0 ? cboHeader->List(mLoadedSection) : cboHeader->Text();
}

void frmHeadFoot::LoadSection(int index)
{
    FlagScope placing(mSuppressSelChange);
    try {
        rftHeaderFooter->setText(QString());
        mLoadedSection = -1;
        cmdSave->setEnabled(false);
        cboHeader->setProperty("Tag", QString());
        int start = 0;
        if (index > 0) {
            const int previous = FindSectionEnd(index - 1);
            if (previous < 0)
                Raise(ErrNo::InvalidPropertyValue, QStringLiteral("The end marker \"") + kEndOf
                                                       + cboHeader->List(index - 1)
                                                       + QStringLiteral("\" is missing from Headings.rtf"));
            start = previous + int(kEndOf.size() + cboHeader->List(index - 1).size()) + 2;
        }
        const int length = int(TextHidden->Text().size());
        start = std::min(start, length);
        int end = FindSectionEnd(index);
        if (end < 0)
            end = length;
        mLoadedSection = index;
        cboHeader->setProperty("Tag", cboHeader->List(index));
        TextHidden->setSelStart(start);
        TextHidden->setSelLength(std::max(0, end - start));
        rftHeaderFooter->setSelRTFParagraphs(TextHidden->SelRTF());
        mOtherSectionsPictureBytes = TextHidden->pictureBytes() - rftHeaderFooter->pictureBytes();
        cmdSave->setEnabled(true);
        rftHeaderFooter->setSelStart(0);
        TextHidden->setSelStart(0);
    } catch (const AppError &e) {
        MsgBox(e.description(), MsgBoxStyle::vbOKOnly, App::Title());
    }
    mTextChanged = false;
}

void frmHeadFoot::cmdSave_Click()
{
    if (mSaving)
        return;
    const int k = mLoadedSection;
    int line = 0;
    try {
        line = 10;
        if (k < 0 || k >= cboHeader->ListCount())
            Raise(ErrNo::InvalidPropertyArrayIndex, QStringLiteral("No document has been loaded to save"));
        const QString name = cboHeader->List(k);
        const QString marker = kEndOf + name;
        if (rftHeaderFooter->Text().contains(kEnd, Qt::CaseInsensitive)) {
            MsgBox(QStringLiteral("A document cannot hold the text \"xxEnd\": it marks where each document "
                                  "ends in the template file.") + crlf + QStringLiteral("Change it, then save again."),
                   MsgBoxStyle::vbExclamation, App::Title());
            return;
        }
        line = 20;
        const int end = FindSectionEnd(k);
        const int previous = k > 0 ? FindSectionEnd(k - 1) : 0;
        if (end < 0 || previous < 0) {
            MsgBox(QStringLiteral("The end marker \"") + (end < 0 ? marker : kEndOf + cboHeader->List(k - 1))
                       + QStringLiteral("\" is missing from Headings.rtf, so ") + name
                       + QStringLiteral(" cannot be saved.") + crlf + QStringLiteral("Nothing was written."),
                   MsgBoxStyle::vbExclamation, App::Title());
            return;
        }
        FlagScope saving(mSaving);
        RichTextBox::PaintLock frozen(rftHeaderFooter);
        line = 30;
        // The section is replaced from the line after the previous marker,
        // which keeps its own paragraph format; the file's text comes out as
        // if that marker had been written back too. The marker goes after a
        // copy, so a failure leaves the editor as it was.
        const int start =
            k > 0 ? std::min(previous + int(kEndOf.size() + cboHeader->List(k - 1).size()) + 2, end) : 0;
        RichTextBox section;
        section.setTextRTFBytes(rftHeaderFooter->TextRTFBytes());
        section.setSelStart(int(section.Text().size()));
        section.setSelText(marker);
        line = 40;
        const QByteArray before = TextHidden->TextRTFBytes();
        try {
            TextHidden->setSelStart(start);
            TextHidden->setSelLength(end - start + int(marker.size()));
            rftHeaderFooter->setSelStart(0);
            TextHidden->setSelRTFParagraphs(section.TextRTF());
            line = 50;
            const std::optional<EncodedFile::Version> written =
                LibraryFile::save(TextHidden, mHeadingsPath, mHeadingsVersion, QStringLiteral("the templates"));
            // No to writing over another program's change: the edit stays
            // in the editor, unsaved, so that a close asks about it again.
            if (!written) {
                TextHidden->setTextRTFBytes(before);
                return;
            }
            mHeadingsVersion = *written;
        } catch (const AppError &) {
            TextHidden->setTextRTFBytes(before);
            throw;
        }
        line = 60;
        mTextChanged = false;
        if (cboHeader->ListIndex() >= 0)
            LoadSection(cboHeader->ListIndex());
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmHeadFoot"), QStringLiteral("Public Sub cmdSave_Click"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Public Sub cmdSave_Click"), line);
        return;
    }
    ShowNoticePicture(this, picBtmMsg, cboHeader->List(k) + QStringLiteral(" has been saved "), true);
    try {
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("Headings.rtf"));
    } catch (const AppError &) {
        // The copy on the drive is a convenience; the file itself is saved.
    }
}

void frmHeadFoot::LoadToolTips()
{
    try {
        const QString key = QStringLiteral("frmHeadFoot");
        // A designer unloaded without its closing left its tips behind.
        for (ComboBox *combo : {cboFont, cboSize, cboHeader})
            DeleteComboBoxToolTips(combo, key);
        CreateComboBoxToolTip(cboFont, key, QStringLiteral("Information"),
                              QStringLiteral("Click to select the a font on your system"));
        CreateComboBoxToolTip(cboSize, key, QStringLiteral("Information"), QStringLiteral("Click to change the font size"));
        CreateComboBoxToolTip(cboHeader, key, QStringLiteral("Items cannot be changed"),
                              QStringLiteral("Click to select a documnet to create/edit") + crlf
                                  + QStringLiteral("These names cannot be changed") + crlf
                                  + QStringLiteral("To get detailed help on any item, select the item then press F1 "
                                                   "on your keyboard"));
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmHeadFoot"), QStringLiteral("Sub LoadToolTips"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub LoadToolTips"), 0);
    }
}

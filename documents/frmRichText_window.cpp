// The writer's library panel and its life as the documents window.
#include "editor/frmRichText.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/richtext/RichTextBox.h"

namespace {

RichTextBox *hiddenBox(QWidget *parent, const char *name)
{
    auto *box = new RichTextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->hide();
    return box;
}

template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

void frmRichText::buildLibraryPanel()
{
    rtbLoadHeadings = hiddenBox(this, "rtbLoadHeadings");
    rtfHide = hiddenBox(this, "rtfHide");
    rtbHide2 = hiddenBox(this, "rtbHide2");
    Rtb1 = hiddenBox(this, "Rtb1");

    picComboHolder = named(new PictureBox(centralWidget()), QStringLiteral("picComboHolder"));
    Frame1 = named(new Frame(picComboHolder, QStringLiteral("Paragraphs")), QStringLiteral("Frame1"));
    cboProposal = named(new ComboBox(Frame1), QStringLiteral("cboProposal"));
    cboHelp2 = named(new ClikpadButton(Frame1, QStringLiteral("?")), QStringLiteral("cboHelp2"));
    cmdSave = named(new ClikpadButton(Frame1, QStringLiteral("Save")), QStringLiteral("cmdSave"));
    Frame2 = named(new Frame(picComboHolder, QStringLiteral("Sentences ")), QStringLiteral("Frame2"));
    ckAddToCursor = named(new CheckBox(Frame2, QStringLiteral("Add sentences to cursor location")),
                          QStringLiteral("ckAddToCursor"));
    Combo1 = named(new ComboBox(Frame2), QStringLiteral("Combo1"));
    Option1 = {named(new OptionButton(Frame2, QStringLiteral("Edit")), QStringLiteral("Option1(0)")),
               named(new OptionButton(Frame2, QStringLiteral("Insert")), QStringLiteral("Option1(1)"))};
    cmdHelpCbo = named(new ClikpadButton(Frame2, QStringLiteral("?")), QStringLiteral("cmdHelpCbo"));
    cmdRefresh = named(new ClikpadButton(Frame2, QStringLiteral("Refresh")), QStringLiteral("cmdRefresh"));
    cmdSaveWords = named(new ClikpadButton(Frame2, QStringLiteral("Save")), QStringLiteral("cmdSaveWords"));

    picBtmMsg = named(new PictureBox(this), QStringLiteral("picBtmMsg"));
    lblMsg = named(new Label(picBtmMsg), QStringLiteral("lblMsg"));
    picBtmMsg->hide();
    PicWait = named(new PictureBox(this), QStringLiteral("PicWait"));
    PicWait->hide();
}

void frmRichText::formerFormLoad() {}

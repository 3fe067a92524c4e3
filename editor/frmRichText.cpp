#include "editor/frmRichText.h"

#include "app/ModIniSettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

frmRichText::frmRichText(QWidget *parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmRichText"));
    setAttribute(Qt::WA_DeleteOnClose);
    picSideRuler->hide();
    myrtf1 = new RichTextBox(centralWidget());
    myrtf1->setObjectName(QStringLiteral("myrtf1"));
    setBox(myrtf1);
    rtbRoof = new RichTextBox(this);
    rtbRoof->setObjectName(QStringLiteral("rtbRoof"));
    rtbRoof->hide();
    buildLibraryPanel();

    sideRulerMenu->setTitle(QStringLiteral("Sider Ruler Measurment"));
    rulerMenu->setTitle(QStringLiteral("Ruler Measurement"));
    xxMnuSideRuler->setChecked(false);
    connect(xxMnuSideRuler, &QAction::triggered, this, [this] {
        gShowSideRuler = !gShowSideRuler;
        picSideRuler->setVisible(gShowSideRuler);
        xxMnuSideRuler->setChecked(gShowSideRuler);
    });
    xxmnuUnderlineTyping = formatMenu->addAction(QStringLiteral("Underline Typing"));
    xxmnuUnderlineTyping->setObjectName(QStringLiteral("xxmnuUnderlineTyping"));
    xxmnuUnderlineTyping->setCheckable(true);
    connect(xxmnuCopyToClipBoard, &QAction::triggered, this, [this] { setCaptureChoice(true); });
    connect(xxMnuCaptionToDocument, &QAction::triggered, this, [this] { setCaptureChoice(false); });
    Form_Load();
}

frmRichText::~frmRichText() = default;

void frmRichText::cmdToolButton_Click(int Index)
{
    // The writer asks about its changed document before it goes back; until
    // that question is here, Esc and the main-window button leave it open.
    if (Index == 0)
        return;
    EditorFrame::cmdToolButton_Click(Index);
}

void frmRichText::setCaptureChoice(bool toClipboard)
{
    m_captureToClipboard = toClipboard;
    xxmnuCopyToClipBoard->setChecked(toClipboard);
    xxMnuCaptionToDocument->setChecked(!toClipboard);
}

void frmRichText::Form_Load()
{
    try {
        gEditorFormName = QStringLiteral("frmRichText");
        FillLists();
        // Arial where the desktop names it so; fontconfig may only substitute it.
        cboFont->setListIndex(std::max(0, cboFont->findText(QStringLiteral("Arial"))));
        cboSize->setText(QStringLiteral("10"));
        LoadSharedSettings();
        ModIniSettings::GetRichTextSettings(*this);
        gSideRulerInches = xxmnuSideInches->isChecked();
        ApplySwitches();
        QFont f(cboFont->currentText());
        f.setPointSize(cboSize->currentText().toInt());
        f.setBold(gRichTextFontBold);
        myrtf1->setCurrentFont(f);
        FinishLoading();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmRichText"), QStringLiteral("Sub Form_Load"), 0,
                    e.number(), e.description());
    }
}

void frmRichText::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    EditorFrame::closeEvent(event);
}

void frmRichText::Form_Unload()
{
    gEditorFormName = QStringLiteral("frmRichText");
    ModIniSettings::SaveRichTextSettings(*this);
    ModIniSettings::SaveEditorOptionsMyrtf1();
    myrtf1->clear();
    if (QWidget *desk = Forms::find(QStringLiteral("TEGDESK")))
        static_cast<TEGDESK *>(desk)->Show();
}

#include "editor/frmHeadFoot.h"

#include "app/ModIniSettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QTextEdit>

frmHeadFoot::frmHeadFoot(QWidget *parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmHeadFoot"));
    setAttribute(Qt::WA_DeleteOnClose);
    rftHeaderFooter = new QTextEdit(centralWidget());
    rftHeaderFooter->setObjectName(QStringLiteral("rftHeaderFooter"));
    centralWidget()->layout()->addWidget(rftHeaderFooter);
    documentBox = rftHeaderFooter;
    PicMarkers = new QFrame(this);
    PicMarkers->setObjectName(QStringLiteral("PicMarkers"));
    PicMarkers->setFrameShape(QFrame::Box);
    place(PicMarkers, 3720, 1230, 2400, 1800);

    QMenu *capture = insertMenu->addMenu(QStringLiteral("Capture"));
    xxmnuCopyToClipboard = capture->addAction(QStringLiteral("Copy to Clipboard"));
    xxmnuCopyToClipboard->setObjectName(QStringLiteral("xxmnuCopyToClipboard"));
    xxmnuCopyToClipboard->setCheckable(true);
    xxmnuCopyToClipboard->setChecked(true);
    xxMnuCaptionToDocument = capture->addAction(QStringLiteral("Insert into Document"));
    xxMnuCaptionToDocument->setObjectName(QStringLiteral("xxMnuCaptionToDocument"));
    xxMnuCaptionToDocument->setCheckable(true);
    auto *choice = new QActionGroup(this);
    choice->addAction(xxmnuCopyToClipboard);
    choice->addAction(xxMnuCaptionToDocument);
    Form_Load();
}

void frmHeadFoot::Form_Load()
{
    try {
        gEditorFormName = QStringLiteral("frmHeadFoot");
        GetThemeColorName();
        FillLists();
        cboSize->setListIndex(0);
        LoadSharedSettings();
        ModIniSettings::LoadHeadFootSettings(*this);
        ApplySwitches();
        rftHeaderFooter->setTextColor(Qt::black);
        QFont f(cboFont->currentText());
        f.setPointSize(cboSize->currentText().toInt());
        f.setBold(gHeadFootFontBold);
        rftHeaderFooter->setCurrentFont(f);
        FinishLoading();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmHeadFoot"), QStringLiteral("Sub Form_Load"), 0,
                    e.number(), e.description());
    }
}

void frmHeadFoot::closeEvent(QCloseEvent *event)
{
    rftHeaderFooter->clear();
    ModIniSettings::SaveEditorOptions();
    ModIniSettings::SaveHeadFootSettings(*this);
    if (QWidget *desk = Forms::find(QStringLiteral("TEGDESK")))
        static_cast<TEGDESK *>(desk)->Show();
    EditorFrame::closeEvent(event);
}

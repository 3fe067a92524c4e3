/*
 * Shows a "please wait" window whose text and closing behaviour come from two static fields set
 * beforehand. The constructor builds the window, lets waiting events run and then puts in mMsg.
 * The destructor runs Form_Unload, which hides the window and, unless mDoNotOpenMessage is set,
 * shows frmMessageBox2 and unloads it again.
 */
#include "ui/frmWorking.h"

#include "platform/runtime/NestedWait.h"
#include "ui/basCenterForm.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "ui/basFadeMessagePic.h"
#include "ui/frmMessageBox2.h"

#include <QApplication>
#include <QStyle>

frmWorking::frmWorking(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmWorking"));
    setWindowTitle(QStringLiteral("Processing..."));
    setAutoFillBackground(true);
    setBackColor(this, Qt::white);
    setFixedSize(twipsToPixels(6120), twipsToPixels(2445));
    CenterForm(this);

    cmdInfo = new ClikpadButton(this);
    cmdInfo->setObjectName(QStringLiteral("cmdInfo"));
    cmdInfo->setPicture(InformationIcon(this, 32));
    cmdInfo->setFocusPolicy(Qt::NoFocus);
    place(cmdInfo, 510, 270, 720, 600);
    lblWorking = new Label(this, QStringLiteral("Processing Please Wait..."));
    lblWorking->setObjectName(QStringLiteral("lblWorking"));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(20.25);
    f.setBold(true);
    lblWorking->setFont(f);
    lblWorking->setStyleSheet(QStringLiteral("color: blue"));
    place(lblWorking, 570, 1140, 0, 0);
    lblWorking->adjustSize();

    // Form_Load
    {
        const NestedWait wait;
        QCoreApplication::processEvents();
    }
    // Shorter texts leave the standard caption in place: "Saving" (6 characters) is ignored,
    // "Saving..." (9) is shown. mMsg is not cleared, so it also applies to the next window.
    if (mMsg.size() >= 9) {
        lblWorking->setCaption(mMsg);
        lblWorking->adjustSize();
        repaint();
    }
}

frmWorking::~frmWorking()
{
    Form_Unload();
}

void frmWorking::Form_Unload()
{
    hide();
    if (!mDoNotOpenMessage) {
        auto *box = Forms::get<frmMessageBox2>();
        box->show();
        Forms::unload(box);
        const NestedWait wait;
        QCoreApplication::processEvents();
    }
    // The flag holds for one window only and has to be set again for the next.
    mDoNotOpenMessage = false;
}

// Job files of the estimate window: saving and opening wait for their
// routines; closing already keeps the window's settings.
#include "estimate/TEGDESK.h"

#include "app/globals.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"

#include <QCloseEvent>

void TEGDESK::mnuSave()
{
    gLastSaveSucceeded = false;
}

void TEGDESK::mnuSaveAs_Click() {}
void TEGDESK::mnuOpen() {}

void TEGDESK::FileOpen(const QString &FileName)
{
    Q_UNUSED(FileName)
}

void TEGDESK::optLastName_Click()
{
    gSaveByMode = 1;
    lblCustomerInfo[2]->setCaption(QStringLiteral("Address"));
}

void TEGDESK::optCompany_Click()
{
    gSaveByMode = 0;
    lblCustomerInfo[2]->setCaption(QStringLiteral("Company Address"));
}

void TEGDESK::closeEvent(QCloseEvent *event)
{
    FormUnloadSettings();
    mUnLoadPPS = true;
    for (QWidget *w : Forms::loaded())
        if (w != this)
            Forms::unload(w);
    TEGDESKUnload();
    event->accept();
}

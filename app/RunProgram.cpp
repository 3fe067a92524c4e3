#include "app/RunProgram.h"

#include "app/DeploySettings.h"
#include "app/TegwellApplication.h"
#include "app/modText.h"
#include "mail/basEmailAttacments.h"
#include "platform/controls/forms.h"
#include "platform/help/helpviewer.h"
#include "printing/PrintCommands.h"

#include <QApplication>

namespace {

// Whatever ended the run, every window still loaded runs its unload code.
void endRun()
{
    Forms::endRun([](const std::exception &e) {
        TegwellApplication::reportEscaped(QStringLiteral("Form_Unload"), 51, QString::fromLocal8Bit(e.what()));
    });
}

} // namespace

int RunProgram()
{
    DeploySettings::Load();
    InstallPrintCommands();
    // A box shown before the estimate window loads has a working Help button too.
    HelpViewer::OpenBoxHelpHere();
    // Before any window that mails is built: they read their hooks then.
    basEmailAttacments::InstallEmailOpeners();
    if (!Main()) {
        Forms::unloadAll();
        endRun();
        return 1;
    }
    const int code = QApplication::exec();
    endRun();
    return code;
}

#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/TegwellApplication.h"
#include "app/modText.h"
#include "mail/basEmailAttacments.h"
#include "platform/controls/forms.h"
#include "printing/PrintCommands.h"

#include <QLocale>

namespace {

// Whatever ended the run, every window still loaded runs its unload code.
void endRun()
{
    Forms::endRun([](const std::exception &e) {
        TegwellApplication::reportEscaped(QStringLiteral("Form_Unload"), 51, QString::fromLocal8Bit(e.what()));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    TegwellApplication app(argc, argv);
    QApplication::setApplicationName(App::Title());
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(App::Major).arg(App::Minor).arg(App::Revision));
    // Figures are shown the way the program was designed to show them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DeploySettings::Load();
    InstallPrintCommands();
    // Before any window that mails is built: they read their hooks then.
    basEmailAttacments::InstallEmailOpeners();
    if (!Main()) {
        // The start failed: nothing is left to show.
        Forms::unloadAll();
        endRun();
        return 1;
    }
    const int code = app.exec();
    endRun();
    return code;
}

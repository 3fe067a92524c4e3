#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/modText.h"
#include "mail/basEmailAttacments.h"
#include "platform/controls/forms.h"
#include "printing/PrintCommands.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
        return 1;
    }
    return app.exec();
}

#include "app/App.h"
#include "app/RunProgram.h"
#include "app/TegwellApplication.h"

#include <QLocale>

int main(int argc, char *argv[])
{
    TegwellApplication app(argc, argv);
    QApplication::setApplicationName(App::Title());
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(App::Major).arg(App::Minor).arg(App::Revision));
    // Figures are shown the way the program was designed to show them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RunProgram();
}

#include "app/App.h"
#include "app/RunProgram.h"
#include "app/TegwellApplication.h"
#include "platform/controls/DesignFonts.h"
#include "platform/system/SessionBusAhead.h"

#include <QLocale>

#if defined(__SANITIZE_ADDRESS__)
#define TEGWELL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEGWELL_LEAK_CHECKED 1
#endif
#endif

#ifdef TEGWELL_LEAK_CHECKED
#include "LsanSuppressions.h"

// Read by the leak checker at the end of a sanitized run, however started.
extern "C" const char *__lsan_default_suppressions()
{
    return kLsanSuppressions;
}
#endif

int main(int argc, char *argv[])
{
    const auto bus = SessionBusAhead::start();
    DesignFonts::loadAhead();
    TegwellApplication app(argc, argv);
    QApplication::setApplicationName(App::Title());
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(App::Major).arg(App::Minor).arg(App::Revision));
    // Figures are shown in US English, as the program shows them everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RunProgram();
}

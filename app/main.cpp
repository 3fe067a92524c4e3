#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tegwell"));
    QApplication::setApplicationVersion(QStringLiteral("10.8.329"));
    // Figures are shown the way the program was designed to show them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return app.exec();
}

// The floor of the start-up benchmark: a Qt window with a menu and six boxes,
// built from Qt alone, shown as soon as the application exists.
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("&Save"));
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    auto *boxes = new QWidget;
    auto *form = new QFormLayout(boxes);
    for (int i = 1; i <= 6; ++i)
        form->addRow(QStringLiteral("Box %1").arg(i), new QLineEdit);
    window.setCentralWidget(boxes);
    window.resize(480, 320);
    window.show();
    return app.exec();
}

// The application's style makes the extension arrow of a menu bar or a
// toolbar only when it shows: the start to the estimate window loads no
// picture-format plugin, and every arrow, icon and control looks exactly
// as the application's own style draws it.
#include "app/TegwellApplication.h"
#include "app/modText.h"
#include "platform/controls/DeferredIconEngine.h"
#include "platform/controls/DeferredIconStyle.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "platform/system/msgbox.h"
#include "support/ChildProgram.h"
#include "support/StartInScratch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Most checks compare pixels: what the application's style shows against what the style beneath
// it, or an icon made directly, gives for the same request. The start is checked in a child
// process, because a plugin loaded earlier in this one could still be mapped.
class tst_DeferredIconStyle : public QObject {
    Q_OBJECT
private slots:
    void startToEstimateWindowLoadsNoPictureFormat();
    void iconIsMadeWhenFirstAskedAndAnswersAsItsOwn();
    void extensionArrowShowsAsTheStyleDrawsIt_data();
    void extensionArrowShowsAsTheStyleDrawsIt();
    void everythingElseIsTheStyleOwn();
};

namespace {

// Passed to the child by the test and compared in main(), so both sides must use this one text.
constexpr char kStartRole[] = "start to the estimate window";

// The child's part: the program's start on a data folder of its own, not
// the first start, up to the estimate window shown and before anything of
// it is painted; it prints what of the picture formats is mapped by then.
int startToEstimateWindow()
{
    StartInScratch start(QStringLiteral(TEGWELL_COMPONENTS_DIR));
    const QWidget *desk = start.run();
    QTextStream out(stdout);
    // The first line tells whether the window came up; a null window counts as not shown. Without
    // it, an empty list of mapped files could also mean that the start failed.
    out << (desk && desk->isVisible() ? "shown" : "not shown") << '\n';
    for (const QString &line : StartInScratch::mapped({"imageformats"}))
        out << line << '\n';
    // Marks the end of the list for the reader, and flushes the stream so that the parent gets it.
    out << "end" << Qt::endl;
    return 0;
}

// Each picture has a colour of its own: 16 pixels red, 32 blue, and 16 green for the On state. A
// wrong choice of size or state thus shows in the pixels.
QIcon pictures()
{
    QIcon icon;
    for (const auto &[side, colour] : {std::pair{16, Qt::red}, std::pair{32, Qt::blue}}) {
        QPixmap pixmap(side, side);
        pixmap.fill(colour);
        icon.addPixmap(pixmap);
    }
    QPixmap off(16, 16);
    off.fill(Qt::green);
    icon.addPixmap(off, QIcon::Normal, QIcon::On);
    return icon;
}

// Goes through QIcon::paint() rather than pixmap(). The offset of 3, 5 and the disabled mode show
// whether the engine passes on the place and the mode it is given.
QImage painted(const QIcon &icon, const QSize &size)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(3, 5), size), Qt::AlignCenter, QIcon::Disabled);
    return image;
}

// A window too narrow for what its menu bar or toolbar holds.
std::unique_ptr<QMainWindow> crowdedWindow(const QString &bar, QStyle *style)
{
    auto window = std::make_unique<QMainWindow>();
    // A null style leaves the window on the application's. setStyle() does not take ownership, so
    // the caller must keep the style alive longer than the window.
    if (style)
        window->setStyle(style);
    window->setCentralWidget(new QWidget);
    if (bar == QLatin1String("menu bar")) {
        for (int k = 1; k <= 12; ++k)
            window->menuBar()->addMenu(QStringLiteral("Menu %1").arg(k))->addAction(QStringLiteral("Item"));
        window->resize(180, 200);
    } else {
        auto *toolBar = new QToolBar;
        toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (int k = 1; k <= 12; ++k)
            toolBar->addAction(QStringLiteral("Tool %1").arg(k));
        // A bar across the top is crowded by the width of 180, one down the left side by the
        // height of 140.
        const bool across = bar == QLatin1String("toolbar");
        window->addToolBar(across ? Qt::TopToolBarArea : Qt::LeftToolBarArea, toolBar);
        window->resize(across ? QSize(180, 200) : QSize(300, 140));
    }
    window->show();
    return window;
}

QWidget *barOf(QMainWindow &window, const QString &bar)
{
    // menuBar() makes a menu bar for a window that has none, so it is called only for the menu bar
    // row.
    if (bar == QLatin1String("menu bar"))
        return window.menuBar();
    return window.findChild<QToolBar *>();
}

// Finds the arrow by the object names Qt gives it in a menu bar and in a toolbar; null if the bar
// has neither.
QToolButton *extensionButton(QWidget *bar)
{
    for (const char *name : {"qt_menubar_ext_button", "qt_toolbar_ext_button"})
        if (auto *button = bar->findChild<QToolButton *>(QLatin1String(name)))
            return button;
    return nullptr;
}

// A style of the kind the application's style stands over, of its own.
std::unique_ptr<QStyle> plainStyle()
{
    // Made afresh by name, so that the caller owns it and the application's own base style is left
    // alone. Null if the application's style is no proxy style.
    auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    return std::unique_ptr<QStyle>(style ? QStyleFactory::create(style->baseStyle()->name()) : nullptr);
}

} // namespace

// On the old code the menu bar's arrow read Qt's picture files while the
// estimate window was made, which loaded every picture-format plugin.
void tst_DeferredIconStyle::startToEstimateWindowLoadsNoPictureFormat()
{
    ChildProgram start(QString::fromLatin1(kStartRole), {});
    QCOMPARE(start.readLine(), QByteArray("shown"));
    QByteArray mapped;
    // An empty line stops the loop as "end" does. All other lines are gathered, so a failure
    // prints which files were mapped.
    for (QByteArray line = start.readLine(); !line.isEmpty() && line != "end"; line = start.readLine())
        mapped += line + '\n';
    QCOMPARE(mapped, QByteArray());
}

void tst_DeferredIconStyle::iconIsMadeWhenFirstAskedAndAnswersAsItsOwn()
{
    // Counts the calls of the maker. It is declared before the icons because their engine keeps a
    // reference to it.
    int made = 0;
    const QIcon own = pictures();
    const QIcon deferred(new DeferredIconEngine([&] {
        ++made;
        return pictures();
    }));
    QIcon copy = deferred;
    // Neither wrapping the maker in an icon nor copying that icon has called it.
    QCOMPARE(made, 0);

    // The first question asked of the icon, even one as small as this, has to make it: the answer
    // depends on what the maker returns.
    QCOMPARE(deferred.isNull(), false);
    QCOMPARE(made, 1);
    QCOMPARE(deferred.availableSizes(), own.availableSizes());
    // No picture has a side of 24, so the engine has to settle on a size just as the plain icon
    // does.
    QCOMPARE(deferred.actualSize(QSize(24, 24)), own.actualSize(QSize(24, 24)));
    QCOMPARE(deferred.pixmap(24).toImage(), own.pixmap(24).toImage());
    // No picture was added for disabled and On together; the fallback must be the same too.
    QCOMPARE(deferred.pixmap(16, QIcon::Disabled, QIcon::On).toImage(),
             own.pixmap(16, QIcon::Disabled, QIcon::On).toImage());
    const QPixmap sharp = deferred.pixmap(QSize(16, 16), 2.0);
    QCOMPARE(sharp.toImage(), own.pixmap(QSize(16, 16), 2.0).toImage());
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(painted(deferred, QSize(20, 30)), painted(own, QSize(20, 30)));
    // Still one after all these questions: the icon made first is kept and used again.
    QCOMPARE(made, 1);

    // A copy changed is changed alone.
    QPixmap big(48, 48);
    big.fill(Qt::yellow);
    // The copy came from the deferred icon before it was made. Adding a picture must give the copy
    // an engine of its own, or the first icon would gain the size as well.
    copy.addPixmap(big);
    QCOMPARE(copy.availableSizes().size(), own.availableSizes().size() + 1);
    QCOMPARE(deferred.availableSizes(), own.availableSizes());

    // A maker that returns an empty icon makes the deferred one null too.
    QVERIFY(QIcon(new DeferredIconEngine([] { return QIcon(); })).isNull());
}

void tst_DeferredIconStyle::extensionArrowShowsAsTheStyleDrawsIt_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("arrow");
    QTest::newRow("menu bar") << "menu bar" << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("toolbar") << "toolbar" << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    // A vertical bar runs out of room downwards and so has the other arrow; the two bars that lie
    // across share one.
    QTest::newRow("vertical toolbar") << "vertical toolbar" << int(QStyle::SP_ToolBarVerticalExtensionButton);
}

void tst_DeferredIconStyle::extensionArrowShowsAsTheStyleDrawsIt()
{
    QFETCH(QString, bar);
    QFETCH(int, arrow);
    auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    // Fails here if the application runs under another style, before the pointer is used below.
    QVERIFY(qobject_cast<DeferredIconStyle *>(style));

    const auto window = crowdedWindow(bar, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QToolButton *button = extensionButton(barOf(*window, bar));
    QVERIFY(button);
    // The button can exist before the bar's layout shows it, so its visibility is waited for.
    QTRY_VERIFY(button->isVisible());
    const QSize side = button->iconSize();
    // Icons can't be compared themselves, so both are drawn at the button's own icon size and the
    // images compared.
    QCOMPARE(button->icon().pixmap(side).toImage(),
             style->baseStyle()->standardIcon(QStyle::StandardPixmap(arrow), nullptr, button).pixmap(side).toImage());

    // The whole bar, arrow and all, as under the style itself.
    const auto plain = plainStyle();
    // The style is declared before this window and so is destroyed after it.
    const auto asBefore = crowdedWindow(bar, plain.get());
    QVERIFY(QTest::qWaitForWindowExposed(asBefore.get()));
    QTRY_VERIFY(extensionButton(barOf(*asBefore, bar))->isVisible());
    QCOMPARE(barOf(*window, bar)->grab().toImage(), barOf(*asBefore, bar)->grab().toImage());
}

// Palette, metrics, drawing, icons asked at once and style sheets are the
// style's own.
void tst_DeferredIconStyle::everythingElseIsTheStyleOwn()
{
    // Builds the same form for either style, so that any difference in the two images comes from
    // the style.
    const auto form = [](QStyle *style) {
        auto w = std::make_unique<QWidget>();
        if (style)
            w->setStyle(style);
        auto *layout = new QVBoxLayout(w.get());
        layout->addWidget(new QPushButton(QStringLiteral("&Save")));
        layout->addWidget(new QCheckBox(QStringLiteral("Add sales tax")));
        auto *combo = new QComboBox;
        combo->setEditable(true);
        combo->addItem(QStringLiteral("Laminated shingles"));
        layout->addWidget(combo);
        layout->addWidget(new QLineEdit(QStringLiteral("$12.50")));
        layout->addWidget(new QSpinBox);
        auto *group = new QGroupBox(QStringLiteral("Customer"));
        group->setLayout(new QVBoxLayout);
        group->layout()->addWidget(new QLabel(QStringLiteral("Name")));
        layout->addWidget(group);
        auto *warning = new QLabel;
        // Turned into a pixmap while the form is being built: the case of an icon needed at once,
        // with nothing to put off.
        warning->setPixmap(w->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32));
        layout->addWidget(warning);
        auto *sheet = new QLabel(QStringLiteral("Notice"));
        sheet->setStyleSheet(QStringLiteral("color: red; border: 2px solid blue; padding: 3px"));
        layout->addWidget(sheet);
        w->resize(260, 360);
        w->show();
        return w;
    };
    const auto shown = form(nullptr);
    const auto plain = plainStyle();
    // With a null style the second form would fall back on the application's, and the comparison
    // would pass without testing anything.
    QVERIFY(plain);
    const auto asBefore = form(plain.get());
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QVERIFY(QTest::qWaitForWindowExposed(asBefore.get()));
    QCOMPARE(shown->grab().toImage(), asBefore->grab().toImage());
    QCOMPARE(QApplication::palette(), plain->standardPalette());
}

int main(int argc, char **argv)
{
    // The child is this same program, told apart by its role. It must branch off before the tests,
    // or it would run them instead of the start.
    if (ChildProgram::role() == QLatin1String(kStartRole)) {
        TegwellApplication app(argc, argv);
        return startToEstimateWindow();
    }
    TegwellApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_DeferredIconStyle t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_DeferredIconStyle.moc"

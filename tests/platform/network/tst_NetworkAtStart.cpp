// The start to the estimate window maps no network code: neither Qt
// Network with the libraries it brings (Kerberos, proxy, resolver) nor the
// program's or the Wirebox component's network parts. The component is
// still found and its objects made at the start.
#include "app/TegwellApplication.h"
#include "app/globals.h"
#include "app/modText.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "platform/system/msgbox.h"
#include "support/ChildProgram.h"
#include "support/StartInScratch.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_NetworkAtStart : public QObject {
    Q_OBJECT
private slots:
    void startToEstimateWindowMapsNoNetwork();
};

namespace {

constexpr char kStartRole[] = "start to the estimate window";

// The child's part: the program's start on a data folder of its own, not
// the first start, up to the estimate window shown; it prints whether the
// component's objects were made, then what network code is mapped.
int startToEstimateWindow()
{
    StartInScratch start(QStringLiteral(TEGWELL_COMPONENTS_DIR));
    const QWidget *desk = start.run();
    QTextStream out(stdout);
    out << (desk && desk->isVisible() ? "shown" : "not shown") << '\n';
    out << (gErrorMail && gSimpleHTTP ? "components made" : "components missing") << '\n';
    for (const QString &line : StartInScratch::mapped({"libQt6Network", "krb5", "gssapi", "libproxy", "libresolv",
                                                                  "wirebox_net", "tegwell_net"}))
        out << line << '\n';
    out << "end" << Qt::endl;
    return 0;
}

} // namespace

// On the old code the core library and the Wirebox plugin both linked Qt
// Network, so it was mapped before the first window.
void tst_NetworkAtStart::startToEstimateWindowMapsNoNetwork()
{
    ChildProgram start(QString::fromLatin1(kStartRole), {});
    QCOMPARE(start.readLine(), QByteArray("shown"));
    QCOMPARE(start.readLine(), QByteArray("components made"));
    QByteArray mapped;
    for (QByteArray line = start.readLine(); !line.isEmpty() && line != "end"; line = start.readLine())
        mapped += line + '\n';
    QCOMPARE(mapped, QByteArray());
}

int main(int argc, char **argv)
{
    TegwellApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kStartRole))
        return startToEstimateWindow();
    QTEST_SET_MAIN_SOURCE_PATH
    tst_NetworkAtStart t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_NetworkAtStart.moc"

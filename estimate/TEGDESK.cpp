#include "estimate/TEGDESK.h"

#include "app/App.h"
#include "app/basSysInfo.h"
#include "app/cInifile.h"
#include "app/cRecentFiles.h"
#include "app/frmCopyright.h"
#include "app/frmLicenseAgreement.h"
#include "app/frmQuickStart.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "ui/HTMLHelp.h"
#include "ui/basMapWeather.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace {

TEGDESK::ModalRunner &modalRunner()
{
    static TEGDESK::ModalRunner runner;
    return runner;
}

TextBox *textBox(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *t = new TextBox(parent);
    t->setObjectName(QLatin1String(name));
    place(t, left, top, width, 315);
    return t;
}

void caption(QWidget *parent, const QString &text, int left, int top)
{
    auto *l = new Label(parent, text);
    l->move(twipsToPixels(left), twipsToPixels(top));
    l->adjustSize();
}

const QString kFirstTemplate = QStringLiteral("35yr Certainteed with OSB");

} // namespace

TEGDESK::TEGDESK(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TEGDESK"));
    Form_Initialize();
    Form_Load();
}

TEGDESK::~TEGDESK() = default;

void TEGDESK::setModalRunner(ModalRunner runner)
{
    modalRunner() = std::move(runner);
}

void TEGDESK::runModal(QDialog *dialog)
{
    if (modalRunner())
        modalRunner()(dialog);
    else
        dialog->exec();
}

void TEGDESK::Form_Initialize()
{
    setWindowTitle(App::Title());
}

void TEGDESK::Form_Load()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("picMain"));
    setCentralWidget(area);
    resize(twipsToPixels(12000), twipsToPixels(8400));
    buildMenus();

    caption(area, QStringLiteral("Customer"), 240, 240);
    txtAddress = textBox(area, "txtAddress", 240, 600, 3600);
    txtCity = textBox(area, "txtCity", 240, 960, 2400);
    txtState = textBox(area, "txtState", 2760, 960, 1080);
    caption(area, QStringLiteral("Job"), 4200, 240);
    txtJobAddress = textBox(area, "txtJobAddress", 4200, 600, 3600);
    txtJobCity = textBox(area, "txtJobCity", 4200, 960, 2400);
    txtJobState = textBox(area, "txtJobState", 6720, 960, 1080);

    caption(area, QStringLiteral("Template"), 240, 1500);
    CboTemplates = new ComboBox(area, false);
    CboTemplates->setObjectName(QStringLiteral("CboTemplates"));
    place(CboTemplates, 240, 1800, 3600, 315);
    cInifile templates;
    templates.setPath(gMyPath + QStringLiteral("/JCGrid.ini"));
    QStringList names;
    int count = 0;
    templates.EnumerateAllSections(names, count);
    for (int i = 0; i < count && i < names.size(); ++i)
        CboTemplates->AddItem(names[i]);

    cmdToolBar = QList<ClikpadButton *>(11, nullptr);
    auto *map = new ClikpadButton(area, QStringLiteral("Map"));
    map->setObjectName(QStringLiteral("cmdToolBar(10)"));
    place(map, 4200, 1800, 1095, 315);
    connect(map, &ClikpadButton::Click, this, [this] { cmdToolBar_Click(10); });
    cmdToolBar[10] = map;

    buildNoticePanel(area);
    m_recentFiles = std::make_unique<cRecentFiles>();
    mHelp = std::make_unique<HTMLHelp>();
    if (gFirstRun)
        MakeCompCurrentInCbo();
}

void TEGDESK::buildMenus()
{
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    xxmnuSysInformation = tools->addAction(QStringLiteral("System Information..."));
    xxmnuSysInformation->setObjectName(QStringLiteral("xxmnuSysInformation"));
    connect(xxmnuSysInformation, &QAction::triggered, this, &TEGDESK::xxmnuSysInformation_Click);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    xxmnuHelpIndex = help->addAction(QStringLiteral("Help Index"));
    xxmnuHelpIndex->setObjectName(QStringLiteral("xxmnuHelpIndex"));
    connect(xxmnuHelpIndex, &QAction::triggered, this, &TEGDESK::xxmnuHelpIndex_Click);
    xxmnuSearhHelp = help->addAction(QStringLiteral("Search Help"));
    xxmnuSearhHelp->setObjectName(QStringLiteral("xxmnuSearhHelp"));
    connect(xxmnuSearhHelp, &QAction::triggered, this, &TEGDESK::xxmnuSearhHelp_Click);
    help->addSeparator();
    xxmnuQuickStart = help->addAction(QStringLiteral("Quick Start"));
    xxmnuQuickStart->setObjectName(QStringLiteral("xxmnuQuickStart"));
    connect(xxmnuQuickStart, &QAction::triggered, this, &TEGDESK::xxmnuQuickStart_Click);
    xxmnuLicenseAgreement = help->addAction(QStringLiteral("License Agreement"));
    xxmnuLicenseAgreement->setObjectName(QStringLiteral("xxmnuLicenseAgreement"));
    connect(xxmnuLicenseAgreement, &QAction::triggered, this, &TEGDESK::xxmnuLicenseAgreement_Click);
    help->addSeparator();
    xxmnuAbout = help->addAction(QStringLiteral("About Tegwell"));
    xxmnuAbout->setObjectName(QStringLiteral("xxmnuAbout"));
    connect(xxmnuAbout, &QAction::triggered, this, &TEGDESK::xxmnuAbout_Click);
}

void TEGDESK::buildNoticePanel(QWidget *area)
{
    picBtmMsg = new QFrame(area);
    picBtmMsg->setObjectName(QStringLiteral("picBtmMsg"));
    picBtmMsg->setFrameShape(QFrame::Box);
    picBtmMsg->setAutoFillBackground(true);
    QPalette pal = picBtmMsg->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    picBtmMsg->setPalette(pal);
    place(picBtmMsg, 240, 6600, 5595, 1395);

    picTipBorder = new QFrame(picBtmMsg);
    picTipBorder->setObjectName(QStringLiteral("picTipBorder"));
    picTipBorder->setAutoFillBackground(true);
    QPalette strip = picTipBorder->palette();
    strip.setColor(QPalette::Window, Qt::gray);
    picTipBorder->setPalette(strip);
    place(picTipBorder, 0, 0, 5595, 135);

    auto *icon = new QLabel(picBtmMsg);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    place(icon, 120, 255, 480, 480);
    auto *title = new QLabel(QStringLiteral("Information"), picBtmMsg);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->move(twipsToPixels(720), twipsToPixels(300));
    title->adjustSize();

    lblMsg = new Label(picBtmMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    place(lblMsg, 720, 600, 4700, 600);
    picBtmMsg->hide();
}

void TEGDESK::MakeCompCurrentInCbo()
{
    for (int i = 0; i < CboTemplates->count(); ++i) {
        if (CboTemplates->List(i) == kFirstTemplate) {
            CboTemplates->setListIndex(i);
            return;
        }
    }
}

void TEGDESK::Show()
{
    if (!isVisible())
        setVisible(true);
    raise();
    activateWindow();
}

void TEGDESK::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (gFirstRun && !m_firstStartDone) {
        m_firstStartDone = true;
        // After the window has come up, as the first start does.
        QTimer::singleShot(0, this, &TEGDESK::FirstStart);
    }
}

void TEGDESK::FirstStart()
{
    m_firstStartDone = true;
    hide();
    if (QPointer<frmQuickStart> guide = frmQuickStart::Load()) {
        runModal(guide);
        if (guide)
            Forms::unload(guide);
    }
    Show();
}

void TEGDESK::cmdToolBar_Click(int index)
{
    if (index == 10)
        OpenMap();
}

void TEGDESK::xxmnuHelpIndex_Click()
{
    showHelpPage(false);
}

void TEGDESK::xxmnuSearhHelp_Click()
{
    showHelpPage(true);
}

void TEGDESK::showHelpPage(bool search)
{
    // The help window must be able to come in front of this one.
    if (windowFlags() & Qt::WindowStaysOnTopHint) {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();
    }
    if (!mHelp)
        mHelp = std::make_unique<HTMLHelp>();
    mHelp->setCHMFile(gHelpFile);
    mHelp->setHHWindow(QString());
    if (search)
        mHelp->HHDisplaySearch(nullptr);
    else
        mHelp->HHDisplayIndex(nullptr);
}

void TEGDESK::xxmnuAbout_Click()
{
    Forms::get<frmCopyright>()->show();
}

void TEGDESK::xxmnuLicenseAgreement_Click()
{
    frmLicenseAgreement *w = Forms::get<frmLicenseAgreement>();
    w->mNotOnFormLoad = true;
    w->show();
}

void TEGDESK::xxmnuQuickStart_Click()
{
    if (frmQuickStart *w = frmQuickStart::Load())
        w->show();
}

void TEGDESK::xxmnuSysInformation_Click()
{
    RunSystemInformation();
}

// The estimate window's menus and the wiring of its controls' events.
#include "estimate/TEGDESK.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>

namespace {

// Builds the estimate window's menu bar and connects its controls to their handlers. buildMenus
// creates the menus through two helpers that add and name an action, then ties the actions to
// member functions with a table; those commands all pass through menuCommand. wireControls
// connects buttons, options and the template list, calls further wiring methods for the other
// areas, and puts the window's event filter on shortcut actions and line edits. buildMenus has to
// run first, because wireControls finds the actions by searching the window's children.
QAction *entry(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // An action without a shortcut is left alone here, and wireControls later puts no event filter
    // on it.
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // Menu keys work wherever the focus is in the window, text boxes included.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

QAction *separator(QMenu *menu, const char *name)
{
    // Qt represents a separator as an action too, so it can be named, found and hidden like any
    // entry.
    QAction *a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

void TEGDESK::buildMenus()
{
    // Entries appear in the order they are added, so moving a line moves the entry in the menu.
    xxmnuFile = menuBar()->addMenu(QStringLiteral("File"));
    xxmnuFile->setObjectName(QStringLiteral("xxmnuFile"));
    // Each key may be given only once in the window: when two enabled actions share a shortcut, Qt
    // treats it as ambiguous and triggers neither.
    xxmnuNew = entry(xxmnuFile, "xxmnuNew", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    xxmnuOpen = entry(xxmnuFile, "xxmnuOpen", QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    xxmnuSave = entry(xxmnuFile, "xxmnuSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    xxmnuSaveAs = entry(xxmnuFile, "xxmnuSaveAs", QStringLiteral("Save As"), QKeySequence(Qt::CTRL | Qt::Key_A));
    xxmnuSeperator1 = separator(xxmnuFile, "xxmnuSeperator1");
    xxmnuLocalEmail = entry(xxmnuFile, "xxmnuLocalEmail", QStringLiteral("Local Email"),
                            QKeySequence(Qt::CTRL | Qt::Key_L));
    xxmnurint = entry(xxmnuFile, "xxmnurint", QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
    xxmnuChoosePrinter = entry(xxmnuFile, "xxmnuChoosePrinter", QStringLiteral("Choose Printer..."),
                               QKeySequence(Qt::Key_F4));
    // The 55 spaces push Esc over to where the other entries show their keys. It is caption text
    // only: no shortcut is set, so pressing Esc doesn't trigger this action.
    xxmnuExit = entry(xxmnuFile, "xxmnuExit", QStringLiteral("Exit") + QString(55, QLatin1Char(' ')) + QStringLiteral("Esc"));
    xxmnuSeperator2 = separator(xxmnuFile, "xxmnuSeperator2");
    xxmnuRFilesRecent = xxmnuFile->addMenu(QStringLiteral("Recent Files"));
    xxmnuRFilesRecent->setObjectName(QStringLiteral("xxmnuRFilesRecent"));
    // Nine slots for the indexes 0 to 8, with nine empty strings beside them in mRecentList. Both
    // are sized before the loop, which assigns by index.
    mnuRecentFiles.assign(9, nullptr);
    mRecentList = QStringList(9);
    for (int i = 0; i <= 8; ++i) {
        // Captions 2 to 8 are placeholders such as RecentFiles2, to be replaced before the entry
        // is shown.
        const QString caption = i == 0 ? QStringLiteral("Do not show")
            : i == 1                   ? QStringLiteral("(Empty)")
                                       : QStringLiteral("RecentFiles%1").arg(i);
        QAction *a = xxmnuRFilesRecent->addAction(caption);
        a->setObjectName(QStringLiteral("mnuRecentFiles(%1)").arg(i));
        // At the start only the (Empty) entry is visible.
        a->setVisible(i == 1);
        // Entry 2 starts disabled as well as hidden, so code that shows it must also enable it
        // before it can be chosen.
        a->setEnabled(i != 2);
        // The index is captured by value, so each entry passes its own number to the handler after
        // the loop variable is gone. These entries bypass menuCommand.
        connect(a, &QAction::triggered, this, [this, i] { mnuRecentFiles_Click(i); });
        mnuRecentFiles[i] = a;
    }

    xxmnuTools = menuBar()->addMenu(QStringLiteral("Tools"));
    xxmnuTools->setObjectName(QStringLiteral("xxmnuTools"));
    xxmnuSysInformation = entry(xxmnuTools, "xxmnuSysInformation", QStringLiteral("System Information..."));
    xxmnuFloatCamera = entry(xxmnuTools, "xxmnuFloatCamera", QStringLiteral("Float Camera..."));
    xxmnuCheckForUpdates = entry(xxmnuTools, "xxmnuCheckForUpdates", QStringLiteral("Check for Updates"));
    xxmnuOptions = entry(xxmnuTools, "xxmnuOptions", QStringLiteral("Options"));
    xxmnuWishList = entry(xxmnuTools, "xxmnuWishList", QStringLiteral("Ideas-Recommendations"));

    xxmnuView = menuBar()->addMenu(QStringLiteral("View"));
    xxmnuView->setObjectName(QStringLiteral("xxmnuView"));
    xxmnuAddressBook = entry(xxmnuView, "xxmnuAddressBook", QStringLiteral("Address Book"), QKeySequence(Qt::CTRL | Qt::Key_B));
    xxmnuDocumentDesigner = entry(xxmnuView, "xxmnuDocumentDesigner", QStringLiteral("Document Designer"),
                                  QKeySequence(Qt::CTRL | Qt::Key_D));
    xxmnuParagraphSentences = entry(xxmnuView, "xxmnuParagraphSentences", QStringLiteral("Paragraph and Sentences"),
                                    QKeySequence(Qt::CTRL | Qt::Key_Z));
    xxmnuCalculator = entry(xxmnuView, "xxmnuCalculator", QStringLiteral("Calculator"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    xxmnuQuickSqs = entry(xxmnuView, "xxmnuQuickSqs", QStringLiteral("Quick Squares"), QKeySequence(Qt::CTRL | Qt::Key_U));
    xxmnuNumberDetails = entry(xxmnuView, "xxmnuNumberDetails", QStringLiteral("Number Details..."),
                               QKeySequence(Qt::CTRL | Qt::Key_I));
    xxmnuCalculationDetails = entry(xxmnuView, "xxmnuCalculationDetails", QStringLiteral("Calculation Details..."),
                                    QKeySequence(Qt::CTRL | Qt::Key_J));
    xxmnuQuickBid = entry(xxmnuView, "xxmnuQuickBid", QStringLiteral("Quick Bid"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    xxmnuDocumentManager = entry(xxmnuView, "xxmnuDocumentManager", QStringLiteral("Document Manager"),
                                 QKeySequence(Qt::CTRL | Qt::Key_G));
    xxmnuPricePerSq = entry(xxmnuView, "xxmnuPricePerSq", QStringLiteral("Price Per Square..."), QKeySequence(Qt::Key_F5));
    xxmnuMap = entry(xxmnuView, "xxmnuMap", QStringLiteral("Get an online Map"), QKeySequence(Qt::CTRL | Qt::Key_M));
    xxmnuWeather = entry(xxmnuView, "xxmnuWeather", QStringLiteral("Get an online weather report"),
                         QKeySequence(Qt::CTRL | Qt::Key_W));
    xxmnuDetaiCosting = entry(xxmnuView, "xxmnuDetaiCosting", QStringLiteral("Detail Pricing"), QKeySequence(Qt::Key_F6));
    mnuWriteEmail = entry(xxmnuView, "mnuWriteEmail", QStringLiteral("Write Email"), QKeySequence(Qt::Key_F11));
    xxCalendar = entry(xxmnuView, "xxCalendar", QStringLiteral("Calendar.."), QKeySequence(Qt::CTRL | Qt::Key_F2));

    xxmnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    xxmnuHelp->setObjectName(QStringLiteral("xxmnuHelp"));
    // As with Esc in the File menu, F1 is only part of the caption and this action has no
    // shortcut.
    xxmnuHelpContents = entry(xxmnuHelp, "xxmnuHelpContents",
                              QStringLiteral("Help Contents") + QString(38, QLatin1Char(' ')) + QStringLiteral("F1"));
    xxmnuHelpIndex = entry(xxmnuHelp, "xxmnuHelpIndex", QStringLiteral("Help Index"));
    xxmnuSearhHelp = entry(xxmnuHelp, "xxmnuSearhHelp", QStringLiteral("Search Help"));
    xxmnuAbout = entry(xxmnuHelp, "xxmnuAbout", QStringLiteral("About Tegwell"));
    xxmnuLicenseAgreement = entry(xxmnuHelp, "xxmnuLicenseAgreement", QStringLiteral("License Agreement"));
    xxmnuQuickStart = entry(xxmnuHelp, "xxmnuQuickStart", QStringLiteral("Quick Start"));

    // The action pointers are copied into the table here, so every action listed must have been
    // created above. A new menu entry needs a row too, or choosing it does nothing. The recent
    // files are missing from it because their handler takes an index.
    const std::pair<QAction *, void (TEGDESK::*)()> handlers[] = {
        {xxmnuNew, &TEGDESK::xxmnuNew_Click},
        {xxmnuOpen, &TEGDESK::xxmnuOpen_Click},
        {xxmnuSave, &TEGDESK::xxmnuSave_Click},
        {xxmnuSaveAs, &TEGDESK::xxmnuSaveAs_Click},
        {xxmnuLocalEmail, &TEGDESK::xxmnuLocalEmail_Click},
        {xxmnurint, &TEGDESK::xxmnurint_Click},
        {xxmnuChoosePrinter, &TEGDESK::xxmnuChoosePrinter_Click},
        {xxmnuExit, &TEGDESK::xxmnuExit_Click},
        {xxmnuSysInformation, &TEGDESK::xxmnuSysInformation_Click},
        {xxmnuFloatCamera, &TEGDESK::xxmnuFloatCamera_Click},
        {xxmnuCheckForUpdates, &TEGDESK::xxmnuCheckForUpdates_Click},
        {xxmnuOptions, &TEGDESK::xxmnuOptions_Click},
        {xxmnuWishList, &TEGDESK::xxmnuWishList_Click},
        {xxmnuAddressBook, &TEGDESK::xxmnuAddressBook_Click},
        {xxmnuDocumentDesigner, &TEGDESK::xxmnuDocumentDesigner_Click},
        {xxmnuParagraphSentences, &TEGDESK::xxmnuParagraphSentences_Click},
        {xxmnuCalculator, &TEGDESK::xxmnuCalculator_Click},
        {xxmnuQuickSqs, &TEGDESK::xxmnuQuickSqs_Click},
        {xxmnuNumberDetails, &TEGDESK::xxmnuNumberDetails_Click},
        {xxmnuCalculationDetails, &TEGDESK::xxmnuCalculationDetails_Click},
        {xxmnuQuickBid, &TEGDESK::xxmnuQuickBid_Click},
        {xxmnuDocumentManager, &TEGDESK::xxmnuDocumentManager_Click},
        {xxmnuPricePerSq, &TEGDESK::xxmnuPricePerSq_Click},
        {xxmnuMap, &TEGDESK::xxmnuMap_Click},
        {xxmnuWeather, &TEGDESK::xxmnuWeather_Click},
        {xxmnuDetaiCosting, &TEGDESK::xxmnuDetaiCosting_Click},
        {mnuWriteEmail, &TEGDESK::mnuWriteEmail_Click},
        {xxCalendar, &TEGDESK::xxCalendar_Click},
        {xxmnuHelpContents, &TEGDESK::xxmnuHelpContents_Click},
        {xxmnuHelpIndex, &TEGDESK::xxmnuHelpIndex_Click},
        {xxmnuSearhHelp, &TEGDESK::xxmnuSearhHelp_Click},
        {xxmnuAbout, &TEGDESK::xxmnuAbout_Click},
        {xxmnuLicenseAgreement, &TEGDESK::xxmnuLicenseAgreement_Click},
        {xxmnuQuickStart, &TEGDESK::xxmnuQuickStart_Click},
    };
    // The loop variable hides the helper function entry within this loop. The handler is copied
    // into the lambda because the table is local and gone by the time a menu is used.
    for (const auto &entry : handlers)
        connect(entry.first, &QAction::triggered, this,
                [this, handler = entry.second] { menuCommand(handler); });
}

// Must run once, after the controls and menus exist. A second run would add a second connection to
// each signal, so one click would run its handler twice; a control that is still null gets no
// connection.
void TEGDESK::wireControls()
{
    connect(cmdViewNumberColumns, &ClikpadButton::Click, this, &TEGDESK::cmdViewNumberColumns_Click);
    connect(cmdViewMeasurments, &ClikpadButton::Click, this, &TEGDESK::cmdViewMeasurments_Click);
    connect(cmdExpandGrid, &ClikpadButton::Click, this, &TEGDESK::cmdExpandGrid_Click);
    connect(cmdPricingMethod, &ClikpadButton::Click, this, &TEGDESK::cmdPricingMethod_Click);
    connect(Command2, &ClikpadButton::Click, this, &TEGDESK::Command2_Click);
    connect(Command3, &ClikpadButton::Click, this, &TEGDESK::Command3_Click);
    connect(CmdClearAll, &ClikpadButton::Click, this, &TEGDESK::cmdClearAll_Click);
    connect(CmdCalc, &ClikpadButton::Click, this, &TEGDESK::cmdCalc_Click);
    connect(CmdNext, &ClikpadButton::Click, this, &TEGDESK::CmdNext_Click);
    connect(CmdCe, &ClikpadButton::Click, this, &TEGDESK::CmdCe_Click);
    connect(CmdRecall, &ClikpadButton::Click, this, &TEGDESK::CmdRecall_Click);
    // The six measuring kinds. Their handlers also run without a click: the ridge and starter
    // boxes call OptRake_Click directly and OpenTimesStrings calls OptField_Click, so they can't
    // rely on a signal having been sent.
    connect(OptField, &OptionButton::Click, this, &TEGDESK::OptField_Click);
    connect(OptHip, &OptionButton::Click, this, &TEGDESK::OptHip_Click);
    connect(OptRidge, &OptionButton::Click, this, &TEGDESK::OptRidge_Click);
    connect(OptRake, &OptionButton::Click, this, &TEGDESK::OptRake_Click);
    connect(OptEave, &OptionButton::Click, this, &TEGDESK::OptEave_Click);
    connect(OptValley, &OptionButton::Click, this, &TEGDESK::OptValley_Click);
    connect(OptDetailCost, &OptionButton::Click, this, &TEGDESK::OptDetailCost_Click);
    connect(OptPerSqPricing, &OptionButton::Click, this, &TEGDESK::OptPerSqPricing_Click);
    connect(optLastName, &OptionButton::Click, this, &TEGDESK::optLastName_Click);
    connect(optCompany, &OptionButton::Click, this, &TEGDESK::optCompany_Click);
    connect(CboTemplates, &ComboBox::Click, this, &TEGDESK::CboTemplates_Click);
    connect(cmdRefreshQuickGrid, &ClikpadButton::Click, this, &TEGDESK::cmdRefreshQuickGrid_Click);
    connect(cmdCloseDocManager, &ClikpadButton::Click, this, &TEGDESK::cmdCloseDocManager_Click);
    connect(cmdHidePicDisplayPPs, &ClikpadButton::Click, this, &TEGDESK::cmdHidePicDisplayPPs_Click);
    connect(cmdCloseFloatRoofPlan, &ClikpadButton::Click, this, &TEGDESK::cmdCloseFloatRoofPlan_Click);
    connect(cmdHideQuickBid, &ClikpadButton::Click, this, &TEGDESK::cmdHideQuickBid_Click);
    // These calls come before the searches below, so any action or line edit that exists once they
    // return is found as well.
    wireCustomerBlock();
    wirePanels();
    wireJobCost();
    wireDocGrid();
    // A pressed shortcut reaches its QAction as an event, and the filter lets this window see it
    // first and hold it back if need be. The search goes through the whole child tree but finds
    // only what exists now: an action added later, or given its key later, goes without the
    // filter.
    for (QAction *a : findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            a->installEventFilter(this);
    // A focused line edit claims editing keys such as Ctrl+A and Ctrl+Z ahead of the menus, where
    // they stand for Save As and Paragraph and Sentences. The filter gives the window a look at
    // such keys before the box handles them. Line edits created later have to be given the filter
    // separately.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    // Kept after the loops: Qt calls the filter installed last first, so moving this call could
    // change the order in which filters on the same box run.
    wireMeasurement();
}

/*
 * Tells the user that the flash drive for automatic backups is full or missing, and lets them try
 * another. Two panels lie on top of each other, and the static state shared through state()
 * decides which one shows and which drive is measured. showFor fills that state before it asks for
 * the form, because the constructor builds both panels and then runs Form_Load, which reads it.
 * The ready button searches again, and a full drive found there can change the state and run
 * Form_Load once more. The change button hands over to the options window.
 */
#include "options/frmShowDriveInfo.h"

#include "app/globals.h"
#include "options/basAutoBackUp.h"
#include "options/basFlashUsbFunctions.h"
#include "options/frmOptions.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/files/volumes.h"
#include "platform/runtime/vbformat.h"
#include "platform/system/msgbox.h"
#include "ui/basGradientNew.h"

#include <QCloseEvent>
#include <cmath>

namespace {
// Layout figures are in twips, 1440 to the inch. place takes them as they are, while resize needs
// twipsToPixels first.
constexpr int kWidth = 6855;
constexpr int kFullHeight = 4095;
constexpr int kMissingHeight = 4155;
const QString kFileBackups = QStringLiteral("FileBackups");

// The label becomes a child of the panel, so Qt deletes it with the panel and callers need not
// free it.
Label *label(QWidget *panel, const QString &name, const QString &caption, int left, int top, int width,
             int height = 255)
{
    auto *l = new Label(panel, caption);
    l->setObjectName(name);
    place(l, left, top, width, height);
    return l;
}

void redBold(Label *l)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    l->setFont(f);
    setForeColor(l, Qt::red);
}
} // namespace

// The state lives in a function-level static and so outlasts the window, which is deleted on
// closing. It is created at the first call and shared by all later windows.
frmShowDriveInfo::State &frmShowDriveInfo::state()
{
    static State s;
    return s;
}

// Entry point for both cases: true shows the full drive's figures, false shows the missing-drive
// panel.
void frmShowDriveInfo::showFor(bool outOfSpace, const QString &drive)
{
    state().ShowDriveInfo = outOfSpace;
    // The drive is stored only for the full case. A missing-drive call leaves the earlier drive in
    // the state.
    if (outOfSpace)
        state().mDriveLetterToShow = drive;
    // The state has to be set before this call, since creating the form already runs Form_Load.
    Forms::get<frmShowDriveInfo>()->show();
}

frmShowDriveInfo::frmShowDriveInfo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmShowDriveInfo"));
    // Closing also deletes the object, so pointers to this window must not be kept past close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Drive Information"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setAutoFillBackground(true);
    setBackColor(this, Qt::white);
    resize(twipsToPixels(kWidth), twipsToPixels(kFullHeight + 500));
    // Both panels are built before Form_Load, which sets captions and hides buttons on each of
    // them whichever one is shown.
    buildFullPanel();
    buildMissingPanel();
    Form_Load();
    centerOnScreen(this);
}

// All buttons share one size, 1455 by 465 twips, so callers choose only the position.
ClikpadButton *frmShowDriveInfo::button(QWidget *panel, const QString &name, const QString &caption,
                                        const QString &tip, int left, int top)
{
    auto *b = new ClikpadButton(panel, caption);
    b->setObjectName(name);
    b->setTipTitle(QStringLiteral("Information"));
    b->setToolTipText(tip);
    place(b, left, top, 1455, 465);
    return b;
}

// Builds the panel with the drive's figures. The value labels start empty and are filled by
// GetDriveInfo.
void frmShowDriveInfo::buildFullPanel()
{
    picFlashFull = new PictureBox(this);
    picFlashFull->setObjectName(QStringLiteral("picFlashFull"));
    place(picFlashFull, 0, 0, kWidth, kFullHeight);
    Label3 = label(picFlashFull, "Label3", QStringLiteral("Flash Drive is out of usable space"), 240, 120, 6300, 315);
    redBold(Label3);
    Label2 = label(picFlashFull, "Label2", QStringLiteral("Volume:"), 600, 600, 1200);
    lblVolName = label(picFlashFull, "lblVolName", QString(), 1920, 600, 4200);
    const char *rowNames[3] = {"Free:", "Used:", "Total:"};
    // The array order is Free, Used, Total, but Total is shown on top: entry 2 sits at 960, entry
    // 0 at 1320 and entry 1 at 1680. The value labels below use the same three heights to line up
    // with their names.
    for (int k = 0; k < 3; ++k)
        Label1[k] = label(picFlashFull, QStringLiteral("Label1(%1)").arg(k), QString::fromLatin1(rowNames[k]), 600,
                          k == 2 ? 960 : 1320 + 360 * k, 1200);
    // Sizes and percentages are right-aligned in two columns, at 1920 and 3960, so that the
    // figures line up down the rows.
    auto sized = [&](const char *name, int top) {
        Label *l = label(picFlashFull, QString::fromLatin1(name), QString(), 1920, top, 1800);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto percent = [&](const char *name, int top) {
        Label *l = label(picFlashFull, QString::fromLatin1(name), QString(), 3960, top, 1500);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lblTotal = sized("lblTotal", 960);
    lblFree = sized("lblFree", 1320);
    lblUsed = sized("lblUsed", 1680);
    lblPercentTotal = percent("lblPercentTotal", 960);
    lblPercentFree = percent("lblPercentFree", 1320);
    lblPercentUsed = percent("lblPercentUsed", 1680);
    Label4 = label(picFlashFull, "Label4", QString(), 240, 2160, 6300, 600);
    redBold(Label4);
    new Line(picFlashFull, 120, 3000, kWidth - 120, 3000);
    // The four buttons start 1635 twips apart, which is the width of 1455 plus a gap of 180.
    cmdPieChart = button(picFlashFull, "cmdPieChart", QStringLiteral("View"), QStringLiteral("View Details"), 120, 3240);
    cmdChange = button(picFlashFull, "cmdChange", QStringLiteral("Change Settings"),
                       QStringLiteral("Change auto backup options"), 1755, 3240);
    cmdFlashReady2 = button(picFlashFull, "cmdFlashReady2", QStringLiteral("Flash Ready..."),
                            QStringLiteral("Click after you install Flash Drive"), 3390, 3240);
    Clikpad1 = button(picFlashFull, "Clikpad1", QStringLiteral("Exit"), QStringLiteral("Exit"), 5025, 3240);
    connect(cmdPieChart, &ClikpadButton::Click, this, &frmShowDriveInfo::cmdPieChart_Click);
    connect(cmdChange, &ClikpadButton::Click, this, &frmShowDriveInfo::cmdChange_Click);
    connect(cmdFlashReady2, &ClikpadButton::Click, this, &frmShowDriveInfo::cmdFlashReady2_Click);
    connect(Clikpad1, &ClikpadButton::Click, this, &frmShowDriveInfo::Clikpad1_Click);
}

// Builds the second panel at the same origin as the first. ShowWhichPicture must therefore hide
// one of them, or they would overlap.
void frmShowDriveInfo::buildMissingPanel()
{
    picFlashMissing = new PictureBox(this);
    picFlashMissing->setObjectName(QStringLiteral("picFlashMissing"));
    place(picFlashMissing, 0, 0, kWidth, kMissingHeight);
    Label6 = label(picFlashMissing, "Label6", QStringLiteral("Flash Drive is unplugged  ( Backup failed )"), 240, 120,
                   6300, 315);
    redBold(Label6);
    lblUnplugged = label(picFlashMissing, "lblUnplugged", QString(), 480, 600, 6000, 2280);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    lblUnplugged->setFont(f);
    lblUnplugged->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    new Line(picFlashMissing, 120, 3060, kWidth - 120, 3060);
    cmdChange2 = button(picFlashMissing, "cmdChange2", QStringLiteral("Change Settings"),
                        QStringLiteral("Change auto backup options"), 600, 3300);
    cmdFlashReady = button(picFlashMissing, "cmdFlashReady", QStringLiteral("Flash Ready"),
                           QStringLiteral("Click after you install Flash Drive"), 2700, 3300);
    Clikpad6 = button(picFlashMissing, "Clikpad6", QStringLiteral("Exit"), QStringLiteral("Exit"), 4800, 3300);
    connect(cmdChange2, &ClikpadButton::Click, this, &frmShowDriveInfo::cmdChange2_Click);
    connect(cmdFlashReady, &ClikpadButton::Click, this, &frmShowDriveInfo::cmdFlashReady_Click);
    connect(Clikpad6, &ClikpadButton::Click, this, &frmShowDriveInfo::Clikpad6_Click);
}

// Runs from the constructor and again when a new search finds a full drive, so each step here must
// bear being repeated.
void frmShowDriveInfo::Form_Load()
{
    ShowWhichPicture();
    Label4->setCaption(QStringLiteral("Files will not be backed up\r\nDelete some files or insert another flash drive"));
    bool flip = false;
    GradObj(this, flip);
    GetDriveInfo();
    // While gOptionsBackupRunning is set, the way into the options is hidden on both panels;
    // otherwise it is shown again, as an earlier run may have hidden it.
    if (gOptionsBackupRunning) {
        cmdChange->hide();
        cmdChange2->hide();
    } else {
        cmdChange->show();
        cmdChange2->show();
    }
    AlwaysOnTop();
}

// Shows one panel, hides the other and fits the window's height and title to the choice. The full
// case returns early, so the code below it serves the missing case alone.
void frmShowDriveInfo::ShowWhichPicture()
{
    bool flip = false;
    if (state().ShowDriveInfo) {
        picFlashFull->show();
        picFlashFull->raise();
        picFlashMissing->hide();
        resize(width(), twipsToPixels(kFullHeight + 500));
        GradObj(picFlashFull, flip);
        setWindowTitle(QStringLiteral(" Drive Information"));
        // ReCheckForValidUsbDrive reads this flag to decide whether a full drive should bring a
        // message and a refresh.
        gFlashFullShown = true;
        return;
    }
    lblUnplugged->setCaption(QStringLiteral("You have selected to automatically back-up files\r\n\r\n"
                                            "To change this option Select Change\r\nOr\r\n"
                                            "Plug in a flash drive and select Flash Ready\r\nOr\r\n"
                                            "select Exit (Files will not be backed up)"));
    picFlashFull->hide();
    picFlashMissing->show();
    picFlashMissing->raise();
    resize(width(), twipsToPixels(kMissingHeight + 500));
    GradObj(picFlashMissing, flip);
    setWindowTitle(QStringLiteral(" Flash Drive Missing"));
    gFlashMissingShown = true;
}

// Joins two 32-bit halves, the high one counting in steps of 2 to the power 32: low 5 and high 2
// give 8589934597. Beyond 2 to the power 53 a double can no longer hold every whole number.
double frmShowDriveInfo::LargeIntToDouble(quint32 low, quint32 high)
{
    return double(low) + double(high) * 4294967296.0;
}

// Keeps about three digits in view: 7.4506 becomes 7.45, 74.506 becomes 74.5 and 745.06 becomes
// 745.
QString frmShowDriveInfo::FormatSizeValue(double value)
{
    if (value >= 100)
        return QString::number(std::nearbyint(value), 'f', 0); // halves to even
    if (value >= 10)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'f', 2);
}

// Climbs through the units until the number is at most 999. For 8000000000 bytes, KB and MB are
// still too small, and dividing by 1024 three times gives 7.45 GB.
QString frmShowDriveInfo::SizeToText(double bytes)
{
    if (bytes <= 999)
        return QString::number(qint64(bytes)) + QStringLiteral(" bytes");
    static const char *units[] = {" KB", " MB", " GB", " TB", " PB", " EB", " ZB"};
    double divisor = 1;
    for (const char *unit : units) {
        divisor *= 1024;
        // The limit is 999 and not 1023, which avoids four-digit figures: 1000 bytes are shown as
        // 0.98 KB.
        if (bytes <= 999 * divisor)
            return FormatSizeValue(bytes / divisor) + QString::fromLatin1(unit);
    }
    // After the loop the divisor stands at ZB, so one more factor of 1024 is needed for YB.
    return FormatSizeValue(bytes / (divisor * 1024)) + QStringLiteral(" YB");
}

// Fills the figures for the drive in the state. If no volume is found, the name is blank and the
// sizes read "0 bytes".
void frmShowDriveInfo::GetDriveInfo()
{
    const QString root = state().mDriveLetterToShow;
    std::optional<Volume> v;
    if (!root.isEmpty())
        v = Volumes::holding(root);
    lblVolName->setCaption(v ? v->label : QString());
    const double total = v ? double(v->totalBytes) : 0;
    const double free = v ? double(v->freeBytes) : 0;
    lblTotal->setCaption(SizeToText(total));
    lblFree->setCaption(SizeToText(free));
    lblUsed->setCaption(SizeToText(total - free));
    // Without a total there is nothing to divide by, so the percentages are left blank.
    if (total <= 0) {
        lblPercentTotal->setCaption(QString());
        lblPercentFree->setCaption(QString());
        lblPercentUsed->setCaption(QString());
        return;
    }
    lblPercentTotal->setCaption(Format(1.0, QStringLiteral("Percent")));
    // Format's Percent multiplies by 100 itself, so it gets the plain fraction: 2 GB free of 8 GB
    // passes 0.25.
    lblPercentFree->setCaption(Format(free / total, QStringLiteral("Percent")));
    lblPercentUsed->setCaption(Format((total - free) / total, QStringLiteral("Percent")));
}

void frmShowDriveInfo::AlwaysOnTop()
{
    // Changing a window flag in Qt hides a visible window. The test keeps a repeated Form_Load
    // from hiding the window when the flag is already set.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Looks for a usable drive by giving FindBackupDrive a folder name and one callback for each kind
// of trouble, and returns its result unchanged. An empty string is treated by the caller as no
// drive.
QString frmShowDriveInfo::ReCheckForValidUsbDrive()
{
    basAutoBackUp::DriveSearch search;
    search.folder = kFileBackups;
    search.noCandidate = [] {
        MsgBox(QStringLiteral("No Flash Usb drives found, files will not be backed-up"), MsgBoxStyle::vbExclamation,
               QStringLiteral("Flash Drive not found"));
    };
    search.outOfSpace = [this](const QString &drive) {
        // The state is changed before the flag is tested, so the full drive is remembered even
        // when no message follows.
        state().mDriveLetterToShow = drive;
        state().ShowDriveInfo = true;
        if (!gFlashFullShown)
            return;
        MsgBox(QStringLiteral("Insert another flash drive, not enough usable space\r\n"), MsgBoxStyle::vbExclamation,
               QStringLiteral("Flash Drive is full"));
        // This window now describes the full drive.
        Form_Load();
    };
    search.severalHolders = [] {
        MsgBox(QStringLiteral("You have more than one flashdrives with the filebackup folder\r\n"
                              "You can only have one \r\nFile will not be backedup\r\nOr\r\n"
                              "Unselect automatic backups in Options"),
               MsgBoxStyle::vbExclamation, QStringLiteral("Unplug flashdrive(s)"));
    };
    return basAutoBackUp::FindBackupDrive(search);
}

void frmShowDriveInfo::cmdFlashReady_Click()
{
    // On failure the window stays open, and the user can plug in another drive and press the
    // button again.
    if (ReCheckForValidUsbDrive().isEmpty())
        return;
    MsgBox(QStringLiteral("Valid Flash drive found, backups enabled"), MsgBoxStyle::vbInformation,
           QStringLiteral("Ready for Backups"));
    close();
}

void frmShowDriveInfo::cmdChange_Click()
{
    frmOptions *options = Forms::get<frmOptions>();
    // The tab is chosen before the options window is shown, so it opens on the right page.
    options->ManagePics(QStringLiteral("picTab5"));
    options->show();
    options->raise();
    // Comes last because closing marks this window for deletion.
    close();
}

void frmShowDriveInfo::cmdPieChart_Click()
{
    // Uses the drive remembered in the state, the same one whose figures the panel displays.
    ShowDriveProperties(state().mDriveLetterToShow);
    show();
}

/*
 * Editor state, switches, page setup and dialog positions travel between widgets or globals and
 * Appsettings.ini. There are two routes: Section hands cInifile a default for each read, while
 * profile() gives nothing for a missing key so that the global keeps its value. Saves open a
 * ProfileTransaction on the same path, write, commit and then call flashCopy(), in that order.
 * Converting a stored value can throw AppError, and the loaders differ in whether that ends the
 * load, skips one value or yields a fallback.
 */
#include "app/ModIniSettings.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "app/modText.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "options/basAutoBackUp.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/system/msgbox.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "platform/controls/screen.h"
#include "platform/runtime/vbnum.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QTextEdit>
#include <cmath>
#include <optional>

namespace ModIniSettings {

namespace {

// A function-local static is built on first use, so it is ready however early it is asked for.
// nullopt means that no text was set, which an empty string could not tell apart.
std::optional<QString> &statusBarText()
{
    static std::optional<QString> text;
    return text;
}

// Both routes and the transactions take their path from here; they have to name the same file for
// a batch to cover its writes.
QString settingsPath()
{
    return DataFile(QStringLiteral("Appsettings.ini"));
}

// These words are read back by modText::ReadBoolean. Defaults are formed with them too, so a
// default passes through the same parser as a stored value.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Real numbers are stored with "." whatever the desktop's format.
QString realText(double value)
{
    // Fifteen digits keep the text short and stable: 1230.0 is stored as "1230" and 0.1 as "0.1",
    // without binary rounding digits.
    return QString::number(value, 'g', 15);
}

// Must follow the commit, or the copy would lack the values just saved. The drive is looked for
// only when the option is on.
void flashCopy()
{
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(QStringLiteral("Appsettings.ini"));
}

// One settings object on Appsettings.ini, one section.
struct Section {
    cInifile ini;
    QString lastKey; // the key read last, for a failure to name
    explicit Section(const char *name)
    {
        ini.setPath(settingsPath());
        ini.setSection(QLatin1String(name));
    }
    QString read(const char *key, const QString &def)
    {
        // Noted before the read, so a conversion that fails afterwards in whole() or real() still
        // finds the right key here. Writes leave it alone.
        lastKey = QLatin1String(key);
        ini.setKey(QLatin1String(key));
        ini.setDefault(def);
        return ini.value();
    }
    void write(const char *key, const QString &value)
    {
        ini.setKey(QLatin1String(key));
        ini.setValue(value);
    }
    // The default goes in as text and is converted like a stored value, so these three helpers
    // have a single path for both cases.
    int whole(const char *key, int def) { return CLng(read(key, QString::number(def))); }
    bool boolean(const char *key, bool def) { return modText::ReadBoolean(read(key, boolText(def))); }
    double real(const char *key, const QString &def) { return CDbl(read(key, def)); }
};

// A list position kept within the list: fonts may have been removed since
// the position was saved.
void selectClamped(ComboBox *list, int position)
{
    // An empty list must leave first: its upper bound would be -1, below the lower bound 0, which
    // std::clamp does not allow. In a list of 30 entries, a saved 40 selects 29 and a saved -1
    // selects 0.
    if (list->count() == 0)
        return;
    list->setListIndex(std::clamp(position, 0, int(list->count()) - 1));
}

int centred(int screen, int size)
{
    // Dividing by 2.0 keeps the half, which then rounds to the even neighbour in the default
    // rounding mode: 0.5 gives 0 and 1.5 gives 2. A window larger than the screen gives a negative
    // position.
    return static_cast<int>(std::nearbyint((screen - size) / 2.0));
}

// Position and size in twips; 32-bit, so a window on a second screen saves.
struct Geometry {
    int top, left, width, height;
};

// The braces fill Geometry by position, so this order must stay that of its fields: top, left,
// width, height.
Geometry geometryOf(const QWidget &w)
{
    return {Top(&w), Left(&w), Width(&w), Height(&w)};
}

void setSize(QWidget &w, double width, double height)
{
    // Fractions from the file are rounded to whole twips before the conversion. At 15 twips to a
    // pixel, 10620 becomes 708 pixels.
    w.resize(twipsToPixels(qRound(width)), twipsToPixels(qRound(height)));
}

void setPosition(QWidget &w, double top, double left)
{
    // move() takes the horizontal value first, the reverse of this function's own parameters.
    w.move(twipsToPixels(qRound(left)), twipsToPixels(qRound(top)));
}

// Runs each step on its own: a failing step is passed over.
template<typename F>
void skipOnFailure(F step)
{
    // Only AppError is swallowed; other exceptions go on to the caller. Whatever a step changed
    // before it threw stays changed, so callers put one value in each step.
    try {
        step();
    } catch (const AppError &) {
    }
}

// The profile read of the [Options] switches and the page settings: a key
// that gives nothing leaves its target alone.
std::optional<QString> profile(const char *section, const QByteArray &key)
{
    // The default doubles as the mark of a missing key. Only its eight characters are compared, so
    // a stored value that begins with "Not Used" counts as missing as well. An empty value does
    // too, and therefore cannot clear its target.
    const QString v = privateprofile::GetPrivateProfileString(QLatin1String(section), QString::fromLatin1(key),
                                                              QStringLiteral("Not Used"), 255, settingsPath());
    if (v.isEmpty() || v.left(8) == QLatin1String("Not Used"))
        return std::nullopt;
    return v;
}

void writeProfile(const char *section, const QByteArray &key, const std::optional<QString> &value)
{
    privateprofile::WritePrivateProfileString(QLatin1String(section), QString::fromLatin1(key), value,
                                              settingsPath());
}

} // namespace

std::optional<QString> StatusBarText() { return statusBarText(); }
void setStatusBarText(std::optional<QString> text) { statusBarText() = std::move(text); }

// The whole load is one try block: the first value that cannot be converted ends it. Settings
// applied before that stay, and the later ones are never read.
void GetRichTextSettings(frmRichText &w)
{
    // Declared outside the try block so that the handler can still ask for the last key, but built
    // inside it so that a failure to set up the section is caught too. In that case it stays
    // empty.
    std::optional<Section> section;
    try {
        Section &s = section.emplace("frmRichText");
        const int colour = s.whole("SelectionColor", 0);
        QPalette pal = w.lblFillColor->palette();
        // The colour lives in the label's Window role, and the save reads it from the same role.
        pal.setColor(QPalette::Window, toQColor(colour));
        w.lblFillColor->setPalette(pal);
        gDateFormatIndex = s.whole("DateFormat", 0);
        // Fonts and sizes are stored as list positions, not as names or point sizes: the default
        // 10 for the size means the eleventh entry.
        selectClamped(w.cboFont, s.whole("FontName", 0));
        selectClamped(w.cboSize, s.whole("FontSize", 10));
        gRichTextFontBold = s.boolean("FontBold", true);
        const bool inches = s.boolean("RideRulerInches", true);
        // Two menu items show one choice, so both are set from the same value and cannot disagree.
        w.xxmnuSideInches->setChecked(inches);
        w.xxmnuSIdeCentimeters->setChecked(!inches);
        gSideRulerInches = inches;
        gShowSideRuler = s.boolean("PicsideRulerVisible", false);
        w.picSideRuler->setVisible(gShowSideRuler);
        w.xxMnuSideRuler->setChecked(gShowSideRuler);
        // The choice is saved under "CaptureToClipboardx"; older files only
        // hold the plain key.
        const QString plain = s.read("CaptureToClipboard", QStringLiteral("True"));
        w.setCaptureChoice(modText::ReadBoolean(s.read("CaptureToClipboardx", plain)));
        // The size has to be applied before the position is read, because the default position
        // centres the window by its current size. With a screen 15360 twips high and a window of
        // 10920, the default top is (15360 - 10920) / 2 = 2220.
        setSize(w, s.real("WidthForm", QStringLiteral("10620")), s.real("HeightForm", QStringLiteral("10920")));
        const QRect screen = Screen::screenTwips();
        const double top = s.real("TopForm", QString::number(centred(screen.height(), Height(&w))));
        const double left = s.real("LeftForm", QString::number(centred(screen.width(), Width(&w))));
        setPosition(w, top, left);
        w.xxmnuUnderlineTyping->setChecked(s.boolean("UnderlineTyping", false));
    } catch (const AppError &e) {
        // The second part is added only once a key has been read. Its three values go into one
        // arg() call, so a path that contains "%2" is not mistaken for a placeholder.
        QString prompt = QStringLiteral("GetRichTextSettings") + QString::number(e.number()) + QLatin1Char(' ')
                         + e.description();
        // A damaged file is named, so the user knows which one and what came of it.
        if (section && !section->lastKey.isEmpty())
            prompt += QStringLiteral("\r\n\r\nThe settings file \"%1\" holds a value for %2 in section [%3] that "
                                     "cannot be used. The writer keeps its own settings from that one on.")
                          .arg(QDir::toNativeSeparators(section->ini.Path()), section->lastKey,
                               section->ini.Section());
        MsgBox(prompt, MsgBoxStyle::vbOKOnly, App::Title());
    }
}

namespace {
// Throws AppError; the callers' transaction writes it.
void writeRichTextSettings(frmRichText &w)
{
    Geometry g = geometryOf(w);
    // A window that is not in its normal state saves a fixed width of 10485 and height of 8430
    // instead of the size it has at the moment.
    if (!w.isNormalState()) {
        const QRect screen = Screen::screenTwips();
        g = {centred(screen.height(), g.height), centred(screen.width(), g.width), 10485, 8430};
    }
    Section s("frmRichText");
    s.write("SelectionColor", QString::number(fromQColor(w.lblFillColor->palette().color(QPalette::Window))));
    s.write("DateFormat", QString::number(gDateFormatIndex));
    // Saved as a position in the list, which is why the loader clamps it: the list may be shorter
    // next time.
    s.write("FontName", QString::number(w.cboFont->ListIndex()));
    // A size the list lacks (12.5, a typed 13) keeps the saved entry.
    if (w.cboSize->ListIndex() >= 0)
        s.write("FontSize", QString::number(w.cboSize->ListIndex()));
    // A selection of bold and regular text counts as not bold.
    s.write("FontBold", boolText(w.myrtf1->SelBold().value_or(false)));
    s.write("PicsideRulerVisible", boolText(gShowSideRuler));
    // GetRichTextSettings reads this very key name. Changing it on one side alone would send the
    // loader to its default.
    s.write("RideRulerInches", boolText(gSideRulerInches));
    s.write("CaptureToClipboardx", boolText(w.xxmnuCopyToClipBoard->isChecked()));
    s.write("TopForm", QString::number(g.top));
    s.write("LeftForm", QString::number(g.left));
    s.write("WidthForm", QString::number(g.width));
    s.write("HeightForm", QString::number(g.height));
    s.write("UnderlineTyping", boolText(w.xxmnuUnderlineTyping->isChecked()));
}

// The suffix keeps two sets of switches side by side in [Options]: with "Myrtf1" the toolbar key
// is "ToolBMyrtf1", with an empty suffix it is "ToolB".
void writeSwitches(const char *suffix)
{
    auto key = [&](const char *name) { return QByteArray(name) + suffix; };
    // GetOptions acts on "Off" alone; "On" overwrites an earlier "Off" and otherwise has the
    // effect of a missing key.
    auto onOff = [](bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); };
    writeProfile("Options", key("WrapB"), QString::number(gWordWrapMode));
    writeProfile("Options", key("ToolB"), onOff(gShowToolBar));
    // Passed on as the optional itself, so an unset text reaches the profile write as nullopt and
    // not as an empty string.
    writeProfile("Options", key("StatusB"), statusBarText());
    writeProfile("Options", key("RulerB"), onOff(gShowRuler));
    writeProfile("Options", key("FormatB"), onOff(gShowFormatBar));
    writeProfile("Options", key("Measure"), QString::number(gMetricUnits));
}

void saveSwitches(const char *suffix)
{
    // Nothing is caught here: an AppError from a write skips the commit and the flash copy and
    // goes to the caller.
    ProfileTransaction batch(settingsPath());
    writeSwitches(suffix);
    batch.commit();
    flashCopy();
}
} // namespace

void SaveRichTextSettings(frmRichText &w)
{
    try {
        // The transaction lives inside the try block, so a failed write leaves the block without a
        // commit and the user gets the message instead.
        ProfileTransaction batch(settingsPath());
        writeRichTextSettings(w);
        batch.commit();
        flashCopy();
    } catch (const AppError &) {
        MsgBox(QStringLiteral("error"), MsgBoxStyle::vbOKOnly, App::Title());
    }
}

void SaveWriterSettings(frmRichText &w)
{
    // Window settings and switches share one transaction here. It stands outside the try block, so
    // after a failure in the window part the message appears, and the keys written up to then are
    // still committed together with the switches. An AppError from the switches or the commit is
    // not caught.
    ProfileTransaction batch(settingsPath());
    try {
        writeRichTextSettings(w);
    } catch (const AppError &) {
        MsgBox(QStringLiteral("error"), MsgBoxStyle::vbOKOnly, App::Title());
    }
    writeSwitches("Myrtf1");
    batch.commit();
    flashCopy();
}

void LoadHeadFootSettings(frmHeadFoot &w)
{
    // Unlike GetRichTextSettings, this loader gives each setting a step of its own, so one bad
    // value costs only that setting. The steps share this Section and run at once, in the order
    // written.
    Section s("frmHeadFoot");
    skipOnFailure([&] {
        QPalette pal = w.lblFillColor->palette();
        // The conversion comes before setPalette(), so an unusable number leaves the label's
        // colour as it was.
        pal.setColor(QPalette::Window, toQColor(s.whole("SelectionColor", 0)));
        w.lblFillColor->setPalette(pal);
    });
    skipOnFailure([&] { w.cboSize->setListIndex(s.whole("FontSize", 10)); });
    skipOnFailure([&] { gHeadFootFontBold = s.boolean("FontBold", true); });
    // Val takes the number at the start of the text, so "12abc" selects entry 12 and text without
    // a number selects entry 0.
    skipOnFailure([&] { w.cboFont->setListIndex(static_cast<int>(Val(s.read("FontName", QStringLiteral("0"))))); });
    skipOnFailure([&] {
        const bool inches = s.boolean("SideRulerInches", true);
        w.xxmnuSideInches->setChecked(inches);
        w.xxmnuSIdeCentimeters->setChecked(!inches);
    });
    skipOnFailure([&] {
        const bool clipboard = s.boolean("CaptureToClipboard", true);
        w.xxmnuCopyToClipBoard->setChecked(clipboard);
        w.xxMnuCaptionToDocument->setChecked(!clipboard);
    });
    // Width and height are applied one at a time, each call passing the current value of the
    // other, so a bad width does not cost the saved height.
    skipOnFailure([&] { setSize(w, s.real("WidthForm", QStringLiteral("10620")), Height(&w)); });
    skipOnFailure([&] { setSize(w, Width(&w), s.real("HeightForm", QStringLiteral("11960"))); });
    const QRect screen = Screen::screenTwips();
    // These position steps must follow the size steps: their defaults centre the window by the
    // size it has by now.
    skipOnFailure([&] {
        setPosition(w, s.real("TopForm", QString::number(centred(screen.height(), Height(&w)))), Left(&w));
    });
    skipOnFailure([&] {
        setPosition(w, Top(&w), s.real("LeftForm", QString::number(centred(screen.width(), Width(&w)))));
    });
    skipOnFailure([&] {
        // Only one coordinate of the marker strip changes in each step; place() gets the other
        // three back as they are. It expects left before top.
        const double top = s.real("PicMarkersTop", QStringLiteral("1230"));
        place(w.PicMarkers, Left(w.PicMarkers), qRound(top), Width(w.PicMarkers), Height(w.PicMarkers));
    });
    skipOnFailure([&] {
        const double left = s.real("PicMarkersLeft", QStringLiteral("3720"));
        place(w.PicMarkers, qRound(left), Top(w.PicMarkers), Width(w.PicMarkers), Height(w.PicMarkers));
    });
}

void SaveHeadFootSettings(frmHeadFoot &w)
{
    const bool normal = w.isNormalState();
    // The fixed values stand for top 2700, left 3300, width 9300 and height 5400, and are used
    // when the window is not in its normal state.
    const Geometry g = normal ? geometryOf(w) : Geometry{2700, 3300, 9300, 5400};
    ProfileTransaction batch(settingsPath());
    Section s("frmHeadFoot");
    skipOnFailure([&] {
        s.write("SelectionColor", QString::number(fromQColor(w.lblFillColor->palette().color(QPalette::Window))));
    });
    skipOnFailure([&] {
        // A negative position means that the size is not an entry of the list, so the saved entry
        // is kept.
        if (w.cboSize->ListIndex() >= 0)
            s.write("FontSize", QString::number(w.cboSize->ListIndex()));
    });
    // A selection of bold and regular text has no single value: the key keeps its old one.
    skipOnFailure([&] {
        if (const std::optional<bool> bold = w.rftHeaderFooter->SelBold())
            s.write("FontBold", boolText(*bold));
    });
    skipOnFailure([&] { s.write("FontName", QString::number(w.cboFont->ListIndex())); });
    skipOnFailure([&] { s.write("SideRulerInches", boolText(w.xxmnuSideInches->isChecked())); });
    skipOnFailure([&] { s.write("CaptureToClipboard", boolText(w.xxmnuCopyToClipBoard->isChecked())); });
    skipOnFailure([&] { s.write("WidthForm", QString::number(g.width)); });
    skipOnFailure([&] { s.write("HeightForm", QString::number(g.height)); });
    skipOnFailure([&] { s.write("TopForm", QString::number(g.top)); });
    skipOnFailure([&] { s.write("LeftForm", QString::number(g.left)); });
    // In another window state the marker keys are not written and keep their values from the last
    // normal save.
    if (normal) {
        skipOnFailure([&] { s.write("PicMarkersTop", realText(Top(w.PicMarkers))); });
        skipOnFailure([&] { s.write("PicMarkersLeft", realText(Left(w.PicMarkers))); });
    }
    // The commit is outside the guarded steps: a key that failed is simply absent from the batch,
    // while a failure of the commit itself reaches the caller.
    batch.commit();
    flashCopy();
}

void GetOptions(EditorFrame &w)
{
    // gEditorFormName must be set before this call, since it decides which set of switches is
    // read. The suffix has to match the one the save functions use.
    const bool writer = gEditorFormName == QLatin1String("frmRichText");
    const char *suffix = writer ? "Myrtf1" : "";
    // A step number for the error report, not a source line. It is raised before each step, so a
    // failure in the ruler switch is reported as 40.
    int line = 10;
    auto key = [&](const char *name) { return QByteArray(name) + suffix; };
    // Switches can only turn things off here. A missing key or "On" leaves the menu item, the bar
    // and the global as they are, so whatever should be visible has to be so beforehand. The
    // result tells whether the bar was hidden.
    auto switchOff = [&](const char *name, bool &global, QAction *item, QWidget *bar) {
        const std::optional<QString> v = profile("Options", key(name));
        if (v && *v == QLatin1String("Off")) {
            item->setChecked(false);
            bar->hide();
            global = false;
            return true;
        }
        return false;
    };
    // If CInt refuses a value, the AppError leaves the try block below, the global keeps its value
    // and the later switches are not read.
    auto wholeNumber = [&](const char *name, qint16 &global) {
        if (const std::optional<QString> v = profile("Options", key(name)))
            global = CInt(Val(*v));
    };
    try {
        line = 10;
        // Pending events are handled after the toolbar is hidden, before the other bars are
        // touched.
        if (switchOff("ToolB", gShowToolBar, w.xxxmnuTool, w.picToolbar))
            DoEvents();
        line = 20;
        wholeNumber("WrapB", gWordWrapMode);
        // The status text belongs to the writer alone. Without a stored value, the text set
        // earlier stays.
        if (writer) {
            line = 30;
            if (const std::optional<QString> v = profile("Options", key("StatusB")))
                statusBarText() = *v;
        }
        line = 40;
        switchOff("RulerB", gShowRuler, w.xxxmnuRuler, w.RulerBar);
        line = 50;
        switchOff("FormatB", gShowFormatBar, w.xxxmnuFormatBar, w.picFormatbar);
        line = 60;
        wholeNumber("Measure", gMetricUnits);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("ModIniSettings"), QStringLiteral("GetOptions"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("GetOptions"), line);
    }
}

// The two savers write the same globals and differ only in the suffix; GetOptions reads the second
// set when the writer is the current form.
void SaveEditorOptions() { saveSwitches(""); }
void SaveEditorOptionsMyrtf1() { saveSwitches("Myrtf1"); }

void LoadPrintOptions()
{
    // Each global changes only if its key holds something. No error is caught: a failing
    // conversion goes to the caller, with the globals above it already replaced. Margins become
    // whole numbers, so "1440.6" gives 1441, while the paper size, width and height keep their
    // fractions.
    const char *sec = "Print Options";
    if (auto v = profile(sec, "PrintTop")) gTopMargin = CLng(Val(*v));
    if (auto v = profile(sec, "PrintLeft")) gLeftMargin = CLng(Val(*v));
    if (auto v = profile(sec, "PrintRight")) gRightMargin = CLng(Val(*v));
    if (auto v = profile(sec, "PrintBottom")) gBottomMargin = CLng(Val(*v));
    if (auto v = profile(sec, "PrintPaperSize")) gPaperSize = Val(*v);
    if (auto v = profile(sec, "PrintOrientation")) gPageOrientation = CInt(Val(*v));
    if (auto v = profile(sec, "PaperWidth")) gPaperWidth = Val(*v);
    if (auto v = profile(sec, "PaperHeight")) gPaperHeight = Val(*v);
    if (auto v = profile(sec, "PrintHeader")) gHeaderText = *v;
    if (auto v = profile(sec, "PrintFooter")) gFooterText = *v;
}

void SavePrintOptions()
{
    const char *sec = "Print Options";
    ProfileTransaction batch(settingsPath());
    writeProfile(sec, "PrintTop", QString::number(gTopMargin));
    writeProfile(sec, "PrintLeft", QString::number(gLeftMargin));
    writeProfile(sec, "PrintRight", QString::number(gRightMargin));
    writeProfile(sec, "PrintBottom", QString::number(gBottomMargin));
    // Val reads "." as the decimal sign, which is what realText() writes, so fractions survive the
    // round trip on any desktop.
    writeProfile(sec, "PrintPaperSize", realText(gPaperSize));
    writeProfile(sec, "PaperWidth", realText(gPaperWidth));
    writeProfile(sec, "PaperHeight", realText(gPaperHeight));
    writeProfile(sec, "PrintOrientation", QString::number(gPageOrientation));
    writeProfile(sec, "PrintHeader", gHeaderText);
    writeProfile(sec, "PrintFooter", gFooterText);
    batch.commit();
    flashCopy();
}

void LoadCameraPosition(QWidget &camera)
{
    Section s("CameraPosition");
    // Top and left are separate steps, each keeping the other coordinate, so one bad value does
    // not cost both.
    skipOnFailure([&] { setPosition(camera, s.real("Top", QStringLiteral("500")), Left(&camera)); });
    skipOnFailure([&] { setPosition(camera, Top(&camera), s.real("Left", QStringLiteral("500"))); });
}

bool HasCameraPosition()
{
    // An empty default makes a missing key visible, where LoadCameraPosition would quietly use
    // 500. Both keys must be there, as half a position does not count.
    Section s("CameraPosition");
    return !s.read("Top", QString()).isEmpty() && !s.read("Left", QString()).isEmpty();
}

void SaveCameraPosition(QWidget &camera)
{
    ProfileTransaction batch(settingsPath());
    Section s("CameraPosition");
    skipOnFailure([&] { s.write("Top", realText(Top(&camera))); });
    skipOnFailure([&] { s.write("Left", realText(Left(&camera))); });
    batch.commit();
    flashCopy();
}

bool IsFileReadable(const QString &path)
{
    // A missing path or a folder is turned away before any attempt to open it.
    if (!QFileInfo(path).isFile())
        return false;
    // Readability is tested by really opening the file, not by asking for its permissions. The
    // local QFile closes it again on return.
    QFile f(path);
    return RegularFile::open(f, QIODevice::ReadOnly);
}

// The spell-check dialog's place: twips, 50 each when unset or unreadable.
QPoint LoadSpellCheckPosition()
{
    Section s("SpellCheckFPosition");
    // Each coordinate falls back on its own: an unusable "Top" gives 50 while a valid "Left" is
    // still used.
    const auto read = [&](const char *key) {
        try {
            return s.whole(key, 50);
        } catch (const AppError &) {
            return 50;
        }
    };
    const int top = read("Top");
    // QPoint takes the horizontal value first, so left goes before top.
    return QPoint(read("Left"), top);
}

void SaveSpellCheckPosition(QPoint twips)
{
    // The writes are unguarded, so a failure in either skips the commit and neither the message
    // nor the fallback is given here.
    ProfileTransaction batch(settingsPath());
    Section s("SpellCheckFPosition");
    s.write("Top", QString::number(twips.y()));
    s.write("Left", QString::number(twips.x()));
    batch.commit();
    flashCopy();
}

// Calendar position
QPoint LoadCalendarPosition()
{
    // The calendar has no section of its own; the "frmCalendar" prefix keeps its keys apart from
    // the writer's TopForm and LeftForm.
    Section s("frmRichText");
    const auto read = [&](const char *key) {
        try {
            const double v = s.real(key, QStringLiteral("200"));
            // The limit is tested before the conversion because a huge number would not fit an
            // int: 3e9 gives 200. A value that is not a number fails the comparison and gives 200
            // too. Otherwise halves round away from zero, so 200.5 becomes 201.
            return std::abs(v) < 1e7 ? static_cast<int>(std::lround(v)) : 200;
        } catch (const AppError &) {
            return 200;
        }
    };
    const int top = read("frmCalendarTop");
    return QPoint(read("frmCalendarLeft"), top);
}

void SaveCalendarPosition(QPoint twips)
{
    ProfileTransaction batch(settingsPath());
    Section s("frmRichText");
    // A float holds whole numbers exactly up to 16777216, which is above the 1e7 limit of
    // LoadCalendarPosition, so the cast itself alters no position that would be accepted on
    // reading.
    s.write("frmCalendarTop", CStr(static_cast<float>(twips.y())));
    s.write("frmCalendarLeft", CStr(static_cast<float>(twips.x())));
    batch.commit();
    flashCopy();
}

} // namespace ModIniSettings

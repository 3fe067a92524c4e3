#include "ui/HTMLHelp.h"

#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "ui/helpregistration.h"
#include "platform/system/msgbox.h"

#include <QCursor>
#include <QFileInfo>
#include <QWhatsThis>

#include <algorithm>

namespace {
const QString RegistrationKey = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");
constexpr int IconWarning = MsgBoxStyle::vbExclamation;
constexpr int IconInformation = MsgBoxStyle::vbInformation;

// Both separators count: names may come from the Windows layout.
qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// Blanks only, as the window-type test trims them; a tab is content.
bool blank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

std::optional<QString> textOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A failure inside a viewer call is passed over, as the display operations require.
template<typename F>
void passOver(F &&call)
{
    try {
        call();
    } catch (const std::exception &) {
    }
}
} // namespace

void HTMLHelp::ShowHelpMessage(const QString &text, int icon)
{
    MsgBox(text, MsgBoxStyle::vbOKOnly | icon, QStringLiteral("HTML Help Class"));
}

bool HTMLHelp::CheckHelpFileName(const QString &name)
{
    if (name.right(3).compare(QStringLiteral("chm"), Qt::CaseInsensitive) == 0) return true;
    ShowHelpMessage(name + QStringLiteral(" is not a valid HTML Help file."), IconWarning);
    return false;
}

bool HTMLHelp::CheckPopupFileName(const QString &name)
{
    if (name.right(3).compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) return true;
    ShowHelpMessage(QStringLiteral("The file specified as the text popup source, '") + name
                        + QStringLiteral("', is not a valid popup file."),
                    IconWarning);
    return false;
}

bool HTMLHelp::EnsureFileExists(QString &FileToFind)
{
    if (lastSeparator(FileToFind) < 0) {
        HHCheckRegistry(FileToFind);
        if (!m_HHRegFileName.isEmpty()) FileToFind = m_HHRegFilePath + m_HHRegFileName;
        else FileToFind = gMyPath + u'/' + FileToFind;
    }
    if (QFileInfo::exists(FileToFind)) return true;
    ShowHelpMessage(QStringLiteral("The file ") + FileToFind + QStringLiteral(" does not exist.") + QChar(10)
                        + QStringLiteral("Please make sure the correct path and file name have been specified."),
                    IconWarning);
    return false;
}

bool HTMLHelp::prepare(QWidget *CallingForm, QWidget **owner)
{
    if (!CheckHelpFileName(m_CHMFile)) return false;
    if (!EnsureFileExists(m_CHMFile)) return false;
    *owner = m_HHShowOnTop ? CallingForm : nullptr;
    return true;
}

void HTMLHelp::display(QWidget *CallingForm, int command, const HelpData &data)
{
    QWidget *owner = nullptr;
    if (!prepare(CallingForm, &owner)) return;
    const QString fileText = blank(m_HHWindow) ? m_CHMFile : m_CHMFile + u'>' + m_HHWindow;
    passOver([&] { m_HHWndHandle = HelpViewer::HtmlHelp(owner, fileText, command, data); });
}

void HTMLHelp::HHDisplayTopicURL(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplayTopic, m_HHTopicURL);
}

void HTMLHelp::HHDisplayTopicID(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::HelpContext, quint32(m_HHTopicID));
}

void HTMLHelp::HHDisplaySearch(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplaySearch, HelpFtsQuery{});
}

void HTMLHelp::HHDisplayIndex(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplayIndex, std::monostate{});
}

void HTMLHelp::HHDisplayContents(QWidget *CallingForm)
{
    display(CallingForm, HelpCommand::DisplayToc, std::monostate{});
}

void HTMLHelp::lookup(QWidget *CallingForm, int command, const QString &keywords, bool openFirst)
{
    QWidget *owner = nullptr;
    if (!prepare(CallingForm, &owner)) return;
    if (openFirst)
        passOver([&] { m_HHWndHandle = HelpViewer::HtmlHelp(owner, m_CHMFile, HelpCommand::DisplayTopic, std::monostate{}); });
    HelpLookup request;
    request.keywords = keywords;
    request.url = textOrNone(m_HHDefaultURL);
    request.msgText = textOrNone(m_HHMsgText);
    request.msgTitle = textOrNone(m_HHMsgTitle);
    request.window = blank(m_HHWindow) ? std::nullopt : std::optional<QString>(m_HHWindow);
    passOver([&] { m_HHWndHandle = HelpViewer::HtmlHelp(owner, m_CHMFile, command, request); });
}

void HTMLHelp::HHDisplayKeyword(QWidget *CallingForm)
{
    lookup(CallingForm, HelpCommand::KeywordLookup, m_HHKeyword, true);
}

void HTMLHelp::HHDisplayALink(QWidget *CallingForm)
{
    lookup(CallingForm, HelpCommand::ALinkLookup, m_HHALink, false);
}

void HTMLHelp::HHDisplayPopup(QWidget *CallingForm)
{
    const int kind = m_HHPopupType;
    if (kind == 0) return;
    if (kind == 1 && (!CheckHelpFileName(m_CHMFile) || !EnsureFileExists(m_CHMFile))) return;
    HelpPopupRequest request;
    request.pt = QCursor::pos();
    if (kind == 2) {
        // The program carries no string table, so every number is missing.
        Raise(ErrNo::ResourceNotFound);
    } else if (kind == 4) {
        if (m_HHPopupText.isEmpty()) return;
        request.text = m_HHPopupText;
    } else {
        request.idString = m_HHPopupID;
    }
    request.foreground = m_HHPopupCustomColors ? m_HHPopupCustomTextColor : m_HHPopupTextColor;
    request.background = m_HHPopupCustomColors ? m_HHPopupCustomBackColor : m_HHPopupBackColor;
    if (m_HHPopupTextFont.isEmpty()) m_HHPopupTextFont = QStringLiteral("Arial");
    if (m_HHPopupTextSize.isEmpty()) m_HHPopupTextSize = QStringLiteral("10");
    request.font = m_HHPopupTextFont + QStringLiteral(", ") + m_HHPopupTextSize + QStringLiteral(", ascii, ")
        + (m_HHPopupTextBold ? QStringLiteral("Bold ") : QString())
        + (m_HHPopupTextItalic ? QStringLiteral("Italic ") : QString())
        + (m_HHPopupTextUnderline ? QStringLiteral("Underline") : QString());
    std::optional<QString> fileText;
    if (kind == 1) {
        if (!CheckPopupFileName(m_HHPopupFile)) return;
        fileText = m_CHMFile + QStringLiteral("::/") + m_HHPopupFile;
    } else if (kind != 4) {
        return;
    }
    passOver([&] { HelpViewer::HtmlHelp(CallingForm, fileText, HelpCommand::DisplayTextPopup, request); });
    m_HHPopupTextColor = m_HHPopupBackColor = m_HHPopupCustomTextColor = m_HHPopupCustomBackColor = 0;
    m_HHPopupTextFont = QStringLiteral("Arial");
    m_HHPopupTextSize = QStringLiteral("10");
    m_HHPopupTextBold = m_HHPopupTextItalic = m_HHPopupTextUnderline = false;
}

void HTMLHelp::HHClose()
{
    passOver([] { HelpViewer::HtmlHelp(nullptr, QString(), HelpCommand::CloseAll, std::monostate{}); });
}

void HTMLHelp::HHInvokeWhatsThisHelp(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
    QWhatsThis::enterWhatsThisMode();
}

void HTMLHelp::HHDeleteJumpURLSysMenu(QWidget *HH_hWnd)
{
    // Our help window has no system menu and no "Jump to URL" command to remove.
    Q_UNUSED(HH_hWnd);
}

QString HTMLHelp::HHSetHelpFile(int intSelHelpFile)
{
    if (intSelHelpFile == 1) return gMyPath + QStringLiteral("/Library.chm");
    if (intSelHelpFile == 2) return QStringLiteral("Library.txt");
    return {};
}

quint32 HTMLHelp::HHWndHandle()
{
    if (m_HHWndHandle != 0) return m_HHWndHandle;
    ShowHelpMessage(QStringLiteral("No HTML Help window handle to retrieve."), IconWarning);
    return 0;
}

std::optional<HTMLHelp::RegistryValue> HTMLHelp::FindRegistryValue(const QString &root, const QString &keyPath,
                                                                   const QString &valueName)
{
    // Only the registration area is kept; every other key finds nothing.
    if (root.toUpper() != QStringLiteral("HKLM") || keyPath.compare(RegistrationKey, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::optional<HelpRegistration::Entry> e = HelpRegistration::find(valueName);
    if (!e) return std::nullopt;
    return RegistryValue{e->name, e->folder};
}

void HTMLHelp::HHCheckRegistry(const QString &FileToCheck)
{
    if (FileToCheck.isEmpty()) return;
    m_HHRegFileExists = false;
    if (!CheckHelpFileName(FileToCheck)) return;
    const QString wanted = FileToCheck.mid(lastSeparator(FileToCheck) + 1);
    const std::optional<RegistryValue> found = FindRegistryValue(QStringLiteral("HKLM"), RegistrationKey, wanted);
    if (!found) {
        m_HHRegFileName.clear();
        m_HHRegFilePath.clear();
        return;
    }
    m_HHRegFileName = found->name;
    m_HHRegFilePath = found->data;
    QString path = m_HHRegFilePath + u'/' + m_HHRegFileName;
    m_HHRegFileExists = EnsureFileExists(path);
}

void HTMLHelp::HHRegister(const QString &FileToRegister)
{
    if (FileToRegister.isEmpty()) return;
    if (!CheckHelpFileName(FileToRegister)) return;
    HHCheckRegistry(FileToRegister);
    if (!m_HHRegFileName.isEmpty()) {
        ShowHelpMessage(QStringLiteral("The file ") + FileToRegister + QStringLiteral(" is already registered.  ")
                            + QStringLiteral("HHRegister will not be run as no action need be taken."),
                        IconInformation);
        return;
    }
    QString found = FileToRegister;
    if (!EnsureFileExists(found)) return;
    const qsizetype cut = lastSeparator(FileToRegister);
    if (cut < 0) {
        ShowHelpMessage(QStringLiteral("Cannot register ") + FileToRegister
                            + QStringLiteral(" without having a supplied path.") + u'"',
                        IconWarning);
        return;
    }
    // A failed write is reported: the registration did not happen.
    if (!HelpRegistration::set(FileToRegister.mid(cut + 1), FileToRegister.left(cut + 1)))
        ShowHelpMessage(QStringLiteral("HTML Help Class: HHRegister Error"), IconWarning);
}

void HTMLHelp::HHUnRegister(const QString &FileToUnRegister)
{
    if (FileToUnRegister.isEmpty()) return;
    if (!CheckHelpFileName(FileToUnRegister)) return;
    HHCheckRegistry(FileToUnRegister);
    if (m_HHRegFileName.isEmpty()) {
        ShowHelpMessage(QStringLiteral("The file ") + FileToUnRegister + QStringLiteral(" is not registered.  ")
                            + QStringLiteral("HHUnRegister will not be run as no action need be taken."),
                        IconInformation);
        return;
    }
    const QString name = FileToUnRegister.mid(lastSeparator(FileToUnRegister) + 1);
    HelpRegistration::remove(name);
    HHCheckRegistry(name);
}

void ShowHelpIndexOrSearch(std::unique_ptr<HTMLHelp> &help, const QString &helpFile, bool search)
{
    if (!help)
        help = std::make_unique<HTMLHelp>();
    help->setCHMFile(helpFile);
    help->setHHWindow(QString());
    if (search)
        help->HHDisplaySearch(nullptr);
    else
        help->HHDisplayIndex(nullptr);
}

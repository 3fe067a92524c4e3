#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <optional>
#include <variant>

// The help viewer the program calls with a file text, a command and its data,
// as it called the system's HTML Help function. It shows the program's own
// help archive in the one help window. "file>window" names a window type
// (there is only one here, so the name is not used); "file::/page" names a
// page or pop-up file inside the archive.
namespace HelpCommand {
constexpr int DisplayTopic = 0;
constexpr int DisplayToc = 1;
constexpr int DisplayIndex = 2;
constexpr int DisplaySearch = 3;
constexpr int KeywordLookup = 13;
constexpr int DisplayTextPopup = 14;
constexpr int HelpContext = 15;
constexpr int CloseAll = 18;
constexpr int ALinkLookup = 19;
} // namespace HelpCommand

// The search request.
struct HelpFtsQuery {
    bool unicodeStrings = false;
    QString searchQuery;
    int proximity = 0;
    bool stemmedSearch = false;
    bool titleOnly = false;
    bool execute = true;
    QString window;
};

// The keyword and associative-link request; an empty optional is "no text".
struct HelpLookup {
    bool reserved = false;
    QString keywords; // separated by ";"
    std::optional<QString> url;
    std::optional<QString> msgText;
    std::optional<QString> msgTitle;
    std::optional<QString> window;
    bool indexOnFail = false;
};

// The pop-up request; colours are Windows colour values (0x00BBGGRR).
struct HelpPopupRequest {
    int idString = 0;
    std::optional<QString> text;
    QPoint pt;
    quint32 foreground = 0;
    quint32 background = 0;
    int margins[4] = {-1, -1, -1, -1};
    QString font;
};

using HelpData = std::variant<std::monostate, QString, quint32, HelpFtsQuery, HelpLookup, HelpPopupRequest>;

struct HelpCall {
    QWidget *owner = nullptr;
    std::optional<QString> file;
    int command = 0;
    HelpData data;
};

namespace HelpViewer {

// The handle of the help window shown, or 0 when nothing was shown.
quint32 HtmlHelp(QWidget *owner, const std::optional<QString> &file, int command, const HelpData &data);

// Gives message boxes' Help buttons this viewer; the program does so at
// start, before its first box.
void OpenBoxHelpHere();

} // namespace HelpViewer

// Takes the viewer's place for as long as it lives: records every call and
// answers with a fixed handle.
class RecordingHelpViewer {
public:
    explicit RecordingHelpViewer(quint32 handle = 4242);
    ~RecordingHelpViewer();
    RecordingHelpViewer(const RecordingHelpViewer &) = delete;
    RecordingHelpViewer &operator=(const RecordingHelpViewer &) = delete;

    const QList<HelpCall> &calls() const { return m_calls; }
    void setHandle(quint32 handle) { m_handle = handle; }

private:
    friend quint32 HelpViewer::HtmlHelp(QWidget *, const std::optional<QString> &, int, const HelpData &);
    QList<HelpCall> m_calls;
    quint32 m_handle;
    RecordingHelpViewer *m_previous;
};

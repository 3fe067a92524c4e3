#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFileDialog;
class QColorDialog;
class QWidget;

// The platform's common dialogs: open, save, colour, font, print. Every one
// goes through a replaceable handler, so tests answer them from a script and
// read what was asked. A cancelled dialog answers std::nullopt; callers that
// treat a cancel as a failure call raiseCancel().
namespace Dialogs {

struct FileRequest {
    bool save = false;
    QWidget *owner = nullptr;
    QString title;
    QString initDir;
    QString fileName;
    // Pairs of a description and its patterns, all parts separated by "|".
    QString filter;
    int filterIndex = 1;
    QString defaultExt;
    // Where the dialog's top-left corner goes, in screen pixels; (0, 0) leaves it.
    QPoint position;
    QString okText;
    QString cancelText;
    // Empty hides the Help button.
    QString helpText;
    // Run on the dialog before it shows (to add a preview pane, for instance).
    std::function<void(QFileDialog &)> prepare;
    // Called with the full path whenever the selected entry changes.
    std::function<void(const QString &)> selectionChanged;
    // Called once the dialog has closed, confirmed or not.
    std::function<void()> closed;
};

struct FileAnswer {
    QString path;
    int filterIndex = 1;
};

struct ColorRequest {
    QWidget *owner = nullptr;
    QColor color;
    // Run on the dialog before it shows (captions, position).
    std::function<void(QColorDialog &)> prepare;
};

struct FontChoice {
    QString name;
    double size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThru = false;
    QColor color;
};

struct FontRequest {
    QWidget *owner = nullptr;
    FontChoice font;
};

struct PrintChoice {
    int fromPage = 0;
    int toPage = 0;
    int minPage = 0;
    int maxPage = 0;
    int copies = 1;
};

struct PrintRequest {
    QWidget *owner = nullptr;
    PrintChoice pages;
};

std::optional<FileAnswer> getFile(const FileRequest &request);
std::optional<QColor> chooseColor(const ColorRequest &request);
std::optional<FontChoice> chooseFont(const FontRequest &request);
// The system's print dialog is in the print module, loaded when first shown;
// error 482 when the module cannot be loaded.
std::optional<PrintChoice> choosePrint(const PrintRequest &request);
inline constexpr const char *PrintDialogModule = "tegwell_print";
inline constexpr const char *PrintDialogSymbol = "tegwell_print_choose";
// Shows the dialog over request.owner; false when the user cancels.
using PrintDialogFunction = bool (*)(const PrintRequest &request, PrintChoice *chosen);

// "Cancel was selected." as error 32755.
[[noreturn]] void raiseCancel();

// "Text files|*.txt|All|*.*" as Qt's name filters: "Text files (*.txt)", "All (*.*)".
QStringList nameFilters(const QString &filter);

// One scripted answer: nullopt cancels. For file dialogs, selections are
// passed to the request's selectionChanged, in order, before the answer.
struct Answer {
    bool accepted = false;
    QString path;
    int filterIndex = 1;
    QStringList selections;
    QColor color;
    FontChoice font;
    PrintChoice pages;

    static Answer cancel(QStringList selections = {});
    static Answer file(const QString &path, QStringList selections = {}, int filterIndex = 1);
    static Answer colour(const QColor &color);
    static Answer fontChoice(const FontChoice &font);
    static Answer print(const PrintChoice &pages);
};

enum class Kind { File, Color, Font, Print };

struct Asked {
    Kind kind;
    FileRequest file;
    ColorRequest color;
    FontRequest font;
    PrintRequest print;
};

// Answers every dialog from a script for as long as it lives; a dialog asked
// after the script has run out is cancelled.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(QList<Answer> answers = {});
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    const QList<Asked> &asked() const { return m_asked; }
    void push(const Answer &answer) { m_answers.append(answer); }
    Answer next(Asked asked);
    // The next answer to the dialog still open, after a name it refused.
    Answer again();

private:
    QList<Answer> m_answers;
    QList<Asked> m_asked;
    ScriptedDialogs *m_previous;
};

} // namespace Dialogs

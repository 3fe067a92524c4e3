#include "platform/system/dialogs.h"

#include "platform/files/RegularFile.h"
#include "platform/files/folders.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/NestedWait.h"
#include "platform/system/LazyModule.h"
#include "platform/system/msgbox.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QFontDialog>
#include <QListView>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QStringListModel>
#include <QFontInfo>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>

namespace Dialogs {

namespace {
ScriptedDialogs *g_script = nullptr;

// "Printer error", as the printer object raises it.
constexpr int kPrinterError = 482;

// Each dialog is built anew, with new icons and header pictures at every
// paint: the pixmap cache would keep their drawn copies, and their names,
// under keys that no later dialog asks for. While a dialog is open nothing
// is cached (a picture too big for the cache is not kept, nor its name);
// once it has gone, what it left goes and the cache works as before.
class DialogPixmaps {
public:
    DialogPixmaps() { QPixmapCache::setCacheLimit(0); }
    DialogPixmaps(const DialogPixmaps &) = delete;
    DialogPixmaps &operator=(const DialogPixmaps &) = delete;
    ~DialogPixmaps()
    {
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(m_limit);
    }

private:
    const int m_limit = QPixmapCache::cacheLimit();
};

void placeDialog(QWidget &dialog, const QPoint &position)
{
    if (!position.isNull())
        dialog.move(position);
}

void addHelpButton(QFileDialog &dialog, const QString &caption)
{
    if (caption.isEmpty())
        return;
    if (auto *box = dialog.findChild<QDialogButtonBox *>()) {
        QPushButton *help = box->addButton(caption, QDialogButtonBox::HelpRole);
        help->setObjectName(QStringLiteral("cmdHelp"));
    }
}

// A pipe, socket, device or folder named in a dialog is said so once and
// never handed on: opening a pipe would wait for good. A name to save to
// is also refused when it is a link the save may not follow.
bool refused(const QString &path, const QString &title, bool save)
{
    const QString message = save ? RegularFile::writeRefusal(path) : RegularFile::refusal(path);
    if (message.isEmpty())
        return false;
    MsgBox(message, MsgBoxStyle::vbExclamation, title);
    return true;
}

// The file a save would replace is asked about by its own name: where a
// link at the name chosen ends, since that file is the one replaced.
bool replaceDeclined(const QString &path, const QString &title)
{
    const RegularFile::WriteTarget where = RegularFile::writeTarget(path);
    if (where.kind != RegularFile::Kind::Regular || !where.reason.isEmpty())
        return false;
    const QString name = where.linked ? QDir::toNativeSeparators(QFileInfo(where.path).absoluteFilePath())
                                      : QFileInfo(path).fileName();
    return MsgBox(name + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                  MsgBoxStyle::vbYesNo + MsgBoxStyle::vbExclamation + MsgBoxStyle::vbDefaultButton2, title)
           != MsgBoxResult::Yes;
}

// Qt's open dialog takes a file it may not reach (a folder on the way
// that may not be searched) for a missing one, and says "File not found";
// this one says it cannot be read, and why.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override
    {
        QString reason;
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptOpen && files.size() == 1 && Folders::unreachable(files.first(), &reason)) {
            MsgBox(QFileInfo(files.first()).fileName() + QStringLiteral("\r\nThis file cannot be read: ") + reason
                       + QLatin1Char('.'),
                   MsgBoxStyle::vbExclamation, windowTitle());
            return;
        }
        // A folder typed here is opened by the dialog itself.
        const bool save = acceptMode() == AcceptSave;
        if (files.size() == 1 && RegularFile::kindOf(files.first()) != RegularFile::Kind::Folder
            && (refused(files.first(), windowTitle(), save) || (save && replaceDeclined(files.first(), windowTitle()))))
            return;
        QFileDialog::accept();
    }
};

std::optional<FileAnswer> showFileDialog(const FileRequest &r)
{
    // Each dialog runs an event loop of its own: windows closed meanwhile
    // go only once the code that asked has returned.
    const NestedWait wait;
    const DialogPixmaps pixmaps;
    FileDialog dialog(r.owner, r.title, r.initDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Asked by accept(), which names the file a link there would have replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, r.save);
    const QStringList filters = nameFilters(r.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(qBound(1, r.filterIndex, int(filters.size())) - 1));
    }
    QString ext = r.defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (!r.okText.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, r.okText);
    if (!r.cancelText.isEmpty())
        dialog.setLabelText(QFileDialog::Reject, r.cancelText);
    addHelpButton(dialog, r.helpText);
    if (r.selectionChanged)
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, r.selectionChanged);
    if (r.prepare)
        r.prepare(dialog);
    placeDialog(dialog, r.position);
    const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    std::optional<FileAnswer> answer;
    if (ok)
        answer = FileAnswer{dialog.selectedFiles().first(),
                            int(filters.indexOf(dialog.selectedNameFilter())) + 1};
    if (r.closed)
        r.closed();
    return answer;
}

// Qt's font dialog has no colour of its own: a button in its effects group
// picks one, as the platform's font dialog with effects does.
void addColourButton(QFontDialog &dialog, QColor &color)
{
    QGroupBox *effects = nullptr;
    for (QGroupBox *box : dialog.findChildren<QGroupBox *>())
        if (box->title().remove(QLatin1Char('&')) == QLatin1String("Effects"))
            effects = box;
    if (!effects || !effects->layout())
        return;
    auto *button = new QPushButton(QStringLiteral("&Color..."), effects);
    button->setObjectName(QStringLiteral("cmdFontColor"));
    effects->layout()->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &color] {
        const QColor chosen = QColorDialog::getColor(color.isValid() ? color : Qt::black, &dialog);
        if (chosen.isValid())
            color = chosen;
    });
}

// Qt lists a family that several foundries make once per foundry ("Nimbus
// Sans [urw]"); the user chooses families, so each is listed once, by its name.
void listEachFamilyOnce(QFontDialog &dialog)
{
    const QList<QListView *> lists = dialog.findChildren<QListView *>();
    auto *model = lists.isEmpty() ? nullptr : qobject_cast<QStringListModel *>(lists.first()->model());
    if (!model)
        return;
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    const QString current = lists.first()->currentIndex().data().toString().remove(foundry);
    QStringList families;
    for (QString family : model->stringList())
        if (!families.contains(family.remove(foundry), Qt::CaseInsensitive))
            families << family;
    if (families == model->stringList())
        return;
    model->setStringList(families);
    const int row = int(families.indexOf(current));
    if (row >= 0)
        lists.first()->setCurrentIndex(model->index(row));
}

QFont toQFont(const FontChoice &c)
{
    QFont font(c.name);
    if (c.size > 0)
        font.setPointSizeF(c.size);
    font.setBold(c.bold);
    font.setItalic(c.italic);
    font.setUnderline(c.underline);
    font.setStrikeOut(c.strikeThru);
    return font;
}

FontChoice fromQFont(const QFont &font, const QColor &color)
{
    return {font.family(), font.pointSizeF(), font.bold(), font.italic(),
            font.underline(), font.strikeOut(), color};
}
} // namespace

QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    return out;
}

std::optional<FileAnswer> getFile(const FileRequest &request)
{
    if (!g_script)
        return showFileDialog(request);
    // A refused name leaves the dialog open for the next answer, as the
    // real one does.
    for (bool first = true;; first = false) {
        const Answer a = first ? g_script->next({Kind::File, request, {}, {}, {}}) : g_script->again();
        for (const QString &path : a.selections)
            if (request.selectionChanged)
                request.selectionChanged(path);
        if (a.accepted && refused(a.path, request.title, request.save))
            continue;
        if (request.closed)
            request.closed();
        if (!a.accepted)
            return std::nullopt;
        return FileAnswer{a.path, a.filterIndex};
    }
}

std::optional<QColor> chooseColor(const ColorRequest &request)
{
    if (g_script) {
        const Answer a = g_script->next({Kind::Color, {}, request, {}, {}});
        return a.accepted ? std::optional<QColor>(a.color) : std::nullopt;
    }
    const NestedWait wait;
    const DialogPixmaps pixmaps;
    QColorDialog dialog(request.color, request.owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (request.prepare)
        request.prepare(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<FontChoice> chooseFont(const FontRequest &request)
{
    if (g_script) {
        const Answer a = g_script->next({Kind::Font, {}, {}, request, {}});
        return a.accepted ? std::optional<FontChoice>(a.font) : std::nullopt;
    }
    // The dialog lists the faces installed, not the Windows names that stand
    // for them: open on the face that draws the selection.
    const NestedWait wait;
    const DialogPixmaps pixmaps;
    QFont initial = toQFont(request.font);
    const QString face = QFontInfo(initial).family();
    initial.setFamily(face);
    QFontDialog dialog(initial, request.owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QColor color = request.font.color;
    addColourButton(dialog, color);
    listEachFamilyOnce(dialog);
    // A change of writing system lists the families afresh.
    if (auto *systems = dialog.findChild<QComboBox *>())
        QObject::connect(systems, &QComboBox::currentIndexChanged, &dialog, [&dialog] { listEachFamilyOnce(dialog); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    FontChoice chosen = fromQFont(dialog.selectedFont(), color);
    if (chosen.name == face && !request.font.name.isEmpty())
        chosen.name = request.font.name;
    return chosen;
}

std::optional<PrintChoice> choosePrint(const PrintRequest &request)
{
    if (g_script) {
        const Answer a = g_script->next({Kind::Print, {}, {}, {}, request});
        return a.accepted ? std::optional<PrintChoice>(a.pages) : std::nullopt;
    }
    QString error;
    const auto show = reinterpret_cast<PrintDialogFunction>(LazyModule::resolve(PrintDialogModule, PrintDialogSymbol, &error));
    // A module missing or damaged stops this print with a box that says so.
    if (!show)
        Raise(kPrinterError, QObject::tr("Printing could not be started: %1").arg(error));
    const NestedWait wait;
    const DialogPixmaps pixmaps;
    PrintChoice chosen;
    if (!show(request, &chosen))
        return std::nullopt;
    return chosen;
}

void raiseCancel()
{
    Raise(ErrNo::CancelSelected, QStringLiteral("Cancel was selected."));
}

Answer Answer::cancel(QStringList selections)
{
    Answer a;
    a.selections = std::move(selections);
    return a;
}

Answer Answer::file(const QString &path, QStringList selections, int filterIndex)
{
    Answer a;
    a.accepted = true;
    a.path = path;
    a.selections = std::move(selections);
    a.filterIndex = filterIndex;
    return a;
}

Answer Answer::colour(const QColor &color)
{
    Answer a;
    a.accepted = true;
    a.color = color;
    return a;
}

Answer Answer::fontChoice(const FontChoice &font)
{
    Answer a;
    a.accepted = true;
    a.font = font;
    return a;
}

Answer Answer::print(const PrintChoice &pages)
{
    Answer a;
    a.accepted = true;
    a.pages = pages;
    return a;
}

ScriptedDialogs::ScriptedDialogs(QList<Answer> answers)
    : m_answers(std::move(answers)), m_previous(g_script)
{
    g_script = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    g_script = m_previous;
}

Answer ScriptedDialogs::next(Asked asked)
{
    m_asked.append(std::move(asked));
    return m_answers.isEmpty() ? Answer::cancel() : m_answers.takeFirst();
}

Answer ScriptedDialogs::again()
{
    return m_answers.isEmpty() ? Answer::cancel() : m_answers.takeFirst();
}

} // namespace Dialogs

// The document templates: the blank start and the sections of Headings.rtf.
#include "editor/frmRichText.h"

#include "app/mBasVistaPaths.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "documents/LibraryFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QDir>

namespace {

// Written exactly so, the font's name included.
const QString kBlankDocument = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Time New Roman;}}"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 \\par }");

// A section runs from the end of the marker before it (plus the blanks the
// file keeps after that marker) to its own marker.
struct TemplateSection {
    const char *name;
    const char *startMarker; // nullptr: the start of the file
    int skip;                // characters stepped over after the start marker
    const char *endMarker;
};

constexpr TemplateSection kSections[] = {
    {"Proposal", nullptr, 0, "xxEnd of Proposal"},
    {"Invoice", "xxEnd of Proposal", 1, "xxEnd of Invoice"},
    {"Change Order", "xxEnd of Invoice", 0, "xxEnd of Change Order"},
    {"Letter", "xxEnd of Change Order", 0, "xxEnd of Letter"},
    {"Certification", "xxEnd of Letter", 0, "xxEnd of Certificate"},
};

const TemplateSection *templateSection(const QString &name)
{
    for (const TemplateSection &s : kSections)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

} // namespace

void frmRichText::CleanRTF()
{
    myrtf1->setTextRTF(kBlankDocument);
}

// A marker lost or out of place means a file edited outside the designer:
// nothing can be cut from it safely.
void frmRichText::reportDamagedTemplates(const QString &path, const QString &marker)
{
    const QString problem = QStringLiteral("The templates file %1 is damaged: the marker \"%2\" is missing or out of place.")
                                .arg(QDir::toNativeSeparators(path), marker);
    basErrorHandler::WriteErrorLog(ErrNo::InvalidPropertyValue, problem, QStringLiteral("Sub LoadHeadings(SectionName As String)"), 0);
    MsgBox(problem + QStringLiteral("\r\n\r\nNothing was made. Restore the file or correct it in the designer."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, QStringLiteral("Damaged templates file"));
}

bool frmRichText::LoadHeadings(const QString &SectionName)
{
    int line = 0;
    try {
        line = 10;
        const QString path = DataFile(QStringLiteral("Headings.rtf"));
        // Nothing is made from a part of the file, nor from one too large to open.
        if (!LibraryFile::load(rtbLoadHeadings, path, QStringLiteral("templates file"),
                               QStringLiteral("Sub LoadHeadings(SectionName As String)")))
            return false;
        const TemplateSection *section = templateSection(SectionName);
        if (!section)
            return true;
        line = 20;
        rtbLoadHeadings->setSelStart(0);
        int start = 0;
        if (section->startMarker) {
            const QString marker = QLatin1String(section->startMarker);
            const int at = rtbLoadHeadings->Find(marker, 0, -1, RichTextBox::rtfNoHighlight);
            if (at < 0) {
                reportDamagedTemplates(path, marker);
                return false;
            }
            start = at + int(marker.size()) + section->skip;
        }
        const QString endMarker = QLatin1String(section->endMarker);
        const int end = rtbLoadHeadings->Find(endMarker, 0, -1, RichTextBox::rtfNoHighlight);
        if (end < start) {
            reportDamagedTemplates(path, endMarker);
            return false;
        }
        line = 30;
        rtbLoadHeadings->setSelStart(start);
        rtbLoadHeadings->setSelLength(end - rtbLoadHeadings->SelStart());
        line = 40;
        myrtf1->setTextRTF(rtbLoadHeadings->SelRTF());
        if (!section->startMarker)
            return true;
        line = 50;
        show();
        myrtf1->SetFocus();
        myrtf1->setSelStart(0);
        myrtf1->setSelLength(2);
        if (myrtf1->SelText() == QLatin1String("\r\n"))
            myrtf1->setSelText(QString());
        return true;
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub LoadHeadings(SectionName As String)"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub LoadHeadings(SectionName As String)"), line);
        return false;
    }
}

#pragma once

#include <QPoint>
#include <QString>
#include <optional>

class EditorFrame;
class QWidget;
class frmHeadFoot;
class frmRichText;

// The editor windows' settings in Appsettings.ini: their own sections, the
// display switches of [Options], the page settings of [Print Options] and
// the capture button's place in [CameraPosition].
namespace ModIniSettings {

void GetRichTextSettings(frmRichText &w);
void SaveRichTextSettings(frmRichText &w);
// The writer's unload: its section and its [Options] switches, as the two
// saves give them, in one rewrite of the file, and only when they changed.
void SaveWriterSettings(frmRichText &w);
void LoadHeadFootSettings(frmHeadFoot &w);
void SaveHeadFootSettings(frmHeadFoot &w);

// Reads the switches of the editor named by gEditorFormName into w.
void GetOptions(EditorFrame &w);
void SaveEditorOptions();
void SaveEditorOptionsMyrtf1();
// Failures reach the caller.
void LoadPrintOptions();
void SavePrintOptions();
void LoadCameraPosition(QWidget &camera);
// True once a place has been saved for the capture button.
bool HasCameraPosition();
void SaveCameraPosition(QWidget &camera);
bool IsFileReadable(const QString &path);

// [SpellCheckFPosition] "Top" and "Left", in twips.
QPoint LoadSpellCheckPosition();
void SaveSpellCheckPosition(QPoint twips);

// Calendar: [frmRichText] "frmCalendarTop" and "frmCalendarLeft", in twips,
// 200 each at first; the save copies the file to the flash drive when asked.
QPoint LoadCalendarPosition();
void SaveCalendarPosition(QPoint twips);

// The status-bar text the writer last read; no value until then.
std::optional<QString> StatusBarText();
void setStatusBarText(std::optional<QString> text);

} // namespace ModIniSettings

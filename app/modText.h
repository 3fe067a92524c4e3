#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

// The start routine and the global settings read at start-up.
namespace modText {

// The program's entry routine. False when it ended in its failure box; the
// splash may then still be open.
bool Main();
// Creates and configures the Wirebox objects; traps its own failures.
void StartThingsUp();
bool InitCommonControlClasses();

void LoadGlobalVariables();
// Reads the estimating options of [DetailCost] (rounding, taxes, profit,
// overhead, waste) key by key, each with its default; the first failure
// is reported under the caller's module and procedure.
void ReadEstimatingOptions(const QString &moduleName, const QString &procedure);
// A stored switch: "True" and "False" in any case, or a number (zero is
// False); anything else is error 13.
bool ReadBoolean(const QString &text);
void GetThemeColorName();
// The window background colour for a colour-scheme name.
QColor FormBackColorFor(const QString &scheme);

// The desktop's visual-style colour-scheme name: "NormalColor" on Linux,
// which has no such thing. No value stands for a failed query.
using ThemeNameQuery = std::function<std::optional<QString>()>;
// Replaces the query for as long as it lives.
class FakeThemeName {
public:
    explicit FakeThemeName(ThemeNameQuery query);
    ~FakeThemeName();
    FakeThemeName(const FakeThemeName &) = delete;
    FakeThemeName &operator=(const FakeThemeName &) = delete;

private:
    ThemeNameQuery m_previous;
};

} // namespace modText

using modText::GetThemeColorName;
using modText::LoadGlobalVariables;
using modText::ReadEstimatingOptions;
using modText::Main;
using modText::StartThingsUp;

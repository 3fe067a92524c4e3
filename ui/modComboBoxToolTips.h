#pragma once

#include <QString>

class CTooltip;
class QComboBox;

// Permanent balloon tips for combo boxes (and the edit field of an editable
// one), kept for the whole run under key text "_" combo name "_1" / "_2".
namespace modComboBoxToolTips {

void CreateComboBoxToolTip(QComboBox *combo, const QString &key, const QString &title,
                           const QString &text);
void DeleteComboBoxToolTips(QComboBox *combo, const QString &key);

// The tip kept under a full key, or null.
CTooltip *ComboBoxToolTip(const QString &fullKey);

} // namespace modComboBoxToolTips

using modComboBoxToolTips::CreateComboBoxToolTip;
using modComboBoxToolTips::DeleteComboBoxToolTips;

#pragma once

#include <QString>

// The syntax check of a typed e-mail address. Trims the caller's text in
// place, then accepts a dot-atom local part, "@" and a domain of at least
// two labels.
bool IsValidEmail(QString &address);

// The words for an address the check refused: when the box is full, the
// address was likely cut at the box's length, and the words say so.
QString InvalidEmailMessage(const QString &message, const QString &address, int maxLength);

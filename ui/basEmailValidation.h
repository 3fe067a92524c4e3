#pragma once

#include <QString>

// The syntax check of a typed e-mail address. Trims the caller's text in
// place, then accepts a dot-atom local part, "@" and a domain of at least
// two labels.
bool IsValidEmail(QString &address);

#pragma once

#include <QString>

// Local Email: a new message in the desktop's mail program. With no mail
// program set up the user is told so in words, and the log notes it under
// the procedure named.
namespace basLocalEmail {
void OpenLocalEmail(const QString &procedure);
}

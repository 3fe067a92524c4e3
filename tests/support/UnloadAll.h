#pragma once

#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"

#include <QCoreApplication>
#include <QEvent>

// Every window unloaded, a question on the way answered No so that nothing
// is saved, and the windows deleted before the next test starts.
inline void unloadAllAnsweringNo()
{
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

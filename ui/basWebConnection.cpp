/*
 * Passes on the connection probe's answer, and shows the network layer's own text in a box when
 * there is any.
 */
#include "ui/basWebConnection.h"

#include "app/App.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"

bool IsConnectedToInternet()
{
    return Net::probeConnection();
}

bool TellNetworkSupportMissing()
{
    const QString missing = Net::supportMissingText();
    if (missing.isEmpty())
        return false;
    MsgBox(missing, MsgBoxStyle::vbExclamation, App::Title());
    return true;
}

#include "ui/basWebConnection.h"

#include "platform/system/net.h"

bool IsConnectedToInternet()
{
    return Net::probeConnection();
}

#include "ui/basWebConnection.h"

#include "platform/net.h"

bool IsConnectedToInternet()
{
    return Net::probeConnection();
}

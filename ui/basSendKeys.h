#pragma once

#include <QChar>
#include <QList>
#include <QString>

// Types keys into this program's focused widget from a key string such as
// "{END}", "+{TAB}" or "%(fe)". Keys never go to another application.
namespace basSendKeys {

// One key event: a virtual-key code going down or up. ch is the character a
// plain-character key stands for (null for named keys and modifiers).
struct KeyInput {
    int vk = 0;
    bool up = false;
    bool extended = false;
    QChar ch;
    bool operator==(const KeyInput &o) const
    {
        return vk == o.vk && up == o.up && extended == o.extended;
    }
};

// The key events a key string stands for, in order.
QList<KeyInput> ParseKeys(const QString &keys);

// Queues the keys; they reach the focused widget once control returns to the
// event loop, as if typed. The second argument is accepted and not used.
void SendKeysInput(const QString &keys, bool wait = false);

} // namespace basSendKeys

using basSendKeys::SendKeysInput;

#pragma once

#include <functional>

class QCloseEvent;
class QWidget;

// How a costing window closes, whether the user closes it or code unloads it:
// the open cell edit is finished, the window's questions are asked, and on
// yes its unload runs.
namespace CostingClose {

constexpr int kFromUser = 0; // the window's close box or system menu
constexpr int kFromCode = 1; // an unload by the program

struct Steps {
    std::function<void()> commitOpenEditor;
    std::function<void(int &Cancel, int UnloadMode)> queryUnload;
    std::function<void()> unload;
    bool &closeAccepted;
};

// False when the questions refused the close.
bool Ask(const Steps &steps, int UnloadMode);
// The user's close: accepted or ignored as the questions answer; an accepted
// window is unloaded once the event is over.
void CloseByUser(QWidget *window, QCloseEvent *event, const Steps &steps);

} // namespace CostingClose

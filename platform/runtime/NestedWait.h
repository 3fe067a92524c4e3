#pragma once

// A wait that the GUI thread runs in an event loop of its own (a message
// box, a dialog's exec, a pause, a mail or HTTP wait, a processEvents loop),
// for as long as the object lives. Windows keep answering meanwhile: a
// window closed or unloaded then is only hidden, and deleted once no wait
// runs any more and the event that started it has returned (see Forms),
// so that the code waiting never comes back to a deleted window. Marks on
// other threads count for nothing.
class NestedWait {
public:
    NestedWait();
    ~NestedWait();
    NestedWait(const NestedWait &) = delete;
    NestedWait &operator=(const NestedWait &) = delete;

    // Whether a wait is running on the GUI thread; asked on the GUI thread.
    static bool running();
    // How many waits run on the GUI thread, one inside the other.
    static int depth();
    // Whether the calling thread is the application's GUI thread (true
    // before there is an application object).
    static bool onGuiThread();
    // Called on the GUI thread each time the last running wait has ended.
    static void setEndedHook(void (*hook)());

private:
    bool m_counted;
};

#pragma once

class QWidget;

namespace Forms {

// A window that has its say before code unloads it (its questions about
// unsaved work). False refuses: the window stays loaded. Forms::unload and
// Forms::unloadAll ask it first; when it agrees, its unload code has run.
class UnloadQuery {
public:
    virtual ~UnloadQuery() = default;
    virtual bool queryUnloadByCode() = 0;
};

// A window whose unload code (its settings written, its tips let go) lives
// outside its destructor: every unload runs it, also the one at the end of
// the run, which asks nothing.
class UnloadCode {
public:
    virtual ~UnloadCode() = default;
    virtual void runUnloadCode() = 0;
};

// Unloads like Forms::unload; false when the window refused and stays loaded.
bool tryUnload(QWidget *form);
// Newest first, like Forms::unloadAll; stops at the first refusal and
// returns false.
bool tryUnloadAll();

} // namespace Forms

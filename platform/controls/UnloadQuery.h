#pragma once

class QWidget;

namespace Forms {

// A window that has its say before code unloads it (its questions about
// unsaved work). False refuses: the window stays loaded. Forms::unload and
// Forms::unloadAll ask it first.
class UnloadQuery {
public:
    virtual ~UnloadQuery() = default;
    virtual bool queryUnloadByCode() = 0;
};

// Unloads like Forms::unload; false when the window refused and stays loaded.
bool tryUnload(QWidget *form);
// Newest first, like Forms::unloadAll; stops at the first refusal and
// returns false.
bool tryUnloadAll();

} // namespace Forms

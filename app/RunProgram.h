#pragma once

// The program's run, inside its application object: start-up, the event
// loop, and the end, where every window still loaded runs its unload code.
// Answers the exit code: 1 when the start failed (its box has said why and
// nothing is left to show), else the event loop's code.
int RunProgram();

#pragma once

// Puts the page setup and the print preview behind the editors' commands,
// and has "Print to PDF" open in the root folder. Called once at start-up.
void InstallPrintCommands();

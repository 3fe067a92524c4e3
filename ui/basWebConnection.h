#pragma once

// The program's one test of whether the internet can be reached. Every
// call asks anew; callers show their own message when it answers false.
bool IsConnectedToInternet();

// When the answer was false because the network support itself did not
// load, says so in one box that names its file and answers true; a
// window's own words about a lost connection would send the user looking
// at a cable. False, showing nothing, when the support is there.
bool TellNetworkSupportMissing();

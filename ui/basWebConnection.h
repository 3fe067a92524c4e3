#pragma once

// The program's one test of whether the internet can be reached. Every
// call asks anew; callers show their own message when it answers false.
bool IsConnectedToInternet();

#pragma once

// The start-up of the program, in order: the application object and its title, the About box
// shown once, the main window, the event loop.

// Shows the About box modally, with no owner, and destroys it however it was closed (Continue,
// Enter, Escape, the close box), also when showing it throws. Its result is not looked at.
void ShowAboutBox();

// Runs the program once the application object exists: the About box, then the main window and
// the event loop until the main window is closed. Returns the event loop's exit code.
int RunStartup();

// The whole program: makes the application object, then RunStartup.
int RunZhorWord(int argc, char** argv);

#pragma once

namespace halvane {

// Makes Qt's accessibility use this program's interfaces where Qt's own would mislead a screen
// reader: the main window as a window (not a filler), the 3-D title as text, the word list as a
// list of rows (WordListAccessible), the list's status as a notification, and a web link as a
// link. Installed once; each of those widgets calls it.
void InstallAccessibleInterfaces();

} // namespace halvane

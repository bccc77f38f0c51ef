#pragma once
// Handing a file to the desktop's default program for its type (a filled
// workbook to the user's spreadsheet program), for the forms to call once a
// run has written the file. Kept apart from the workbook filler so that the
// filler and the engines stay free of anything that talks to the desktop.

#include <QString>

namespace w284::workbook {

// True when the desktop accepted the request (the program may still fail to
// start on its own). Needs a running QGuiApplication.
bool openWithDesktop(const QString &path);

} // namespace w284::workbook

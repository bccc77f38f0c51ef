#pragma once
// "Please wait" windows and the message boxes shown while one is up.

class QWidget;

namespace w284::ui {

// Marks a "please wait" window. While one shows, the widget sink's boxes
// belong to it (and stay on top when it does), so the window system keeps
// the box above the wait window instead of under it.
void markWaitWindow(QWidget *window);
// The wait window a box shown now belongs to; nullptr when none shows.
QWidget *visibleWaitWindow();

// Shows a window that must be on screen before the caller starts work that
// does not return to the event loop (a wait window). The loop runs, without
// user input, until the window system has exposed the window (at most about
// a second), and the window is painted then; what the windows under it had
// pending (a box just answered) is painted too.
void showAndPaint(QWidget *window);
// Lets pending exposures, layouts and paints through, without user input:
// for work that changes what a window shows without returning to the loop.
void paintPending();

} // namespace w284::ui

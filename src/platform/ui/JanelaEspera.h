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

} // namespace w284::ui

#pragma once
// Forms whose caption carries a long title (an annex's name with the
// regulation's) are made wide enough that the window system does not cut it.

class QWidget;

namespace w284::ui {

// The width the window's current title needs in a title bar, the bar's icon
// and buttons included.
int larguraTitulo(const QWidget &janela);

// Widens the window to larguraTitulo, within its screen; never narrows it.
void cabeTitulo(QWidget &janela);

} // namespace w284::ui

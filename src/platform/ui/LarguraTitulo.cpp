/*
 * Measures a window's title in the title bar font and widens the window to fit it, up to the width
 * of its screen.
 */
#include "platform/ui/LarguraTitulo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace w284::ui {

int larguraTitulo(const QWidget &janela)
{
    // Title bars write in a bold font, and their icon and buttons take room.
    QFont fonte = QApplication::font("QMdiSubWindowTitleBar");
    fonte.setBold(true);
    constexpr int kIconeEBotoes = 150;
    return QFontMetrics(fonte).horizontalAdvance(janela.windowTitle()) + kIconeEBotoes;
}

void cabeTitulo(QWidget &janela)
{
    const QScreen *tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    const int necessaria = larguraTitulo(janela);
    // A title needing 900 pixels on an 800 pixel screen gets 784. With no screen known, the full
    // width is used.
    const int maximo = tela ? tela->availableGeometry().width() - 16 : necessaria;
    const int largura = std::min(necessaria, maximo);
    if (janela.width() < largura)
        janela.resize(largura, janela.height());
}

} // namespace w284::ui

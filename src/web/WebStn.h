#pragma once
// The publication browser "Navegador ZORV 8.0" over Qt WebEngine: home, back,
// forward and close, and the address box that keeps the site's own pages.
// Kept in a library of its own so that only the program and its test load
// the web engine.

#include "exports/siconfi/HistoricoEnderecos.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QStatusBar;
class QToolButton;
class QWebEngineView;

namespace web {

class TFormWEB : public QWidget {
public:
    // `raiz`: the publication root; `exercicio` gives the exercise at each
    // navigation (the menu pages are the exercise's).
    TFormWEB(QString raiz, std::function<QString()> exercicio, QWidget *parent = nullptr);

    QComboBox *URLs;
    QStatusBar *StatusBar1;
    QToolButton *btnPrincipal, *btnVolta, *btnAvanca, *btnSair;
    QWebEngineView *WebBrowser1;
    siconfi::THistoricoEnderecos historico;

    void FormShow();
    void btnPrincipalClick() { FormShow(); }
    void btnVoltaClick();
    void btnAvancaClick();
    void NavegaURL();
    // Before each navigation (never cancels it).
    void WebBrowser1BeforeNavigate2(const QUrl &url);
    QStringList EnderecosSite() const;

protected:
    void showEvent(QShowEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QString m_raiz;
    std::function<QString()> m_exercicio;
    bool m_mostrado = false;
};

// Registers "FormWEB" with the main window and the "Paginas" button.
void RegistraNavegador();

} // namespace web

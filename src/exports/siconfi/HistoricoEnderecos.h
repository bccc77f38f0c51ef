#pragma once
// The address box of the publication browser: it records only the site's own
// three pages (the index and the exercise's two menu pages), each once; a
// visit to one already recorded selects it.

#include <QString>
#include <QStringList>

namespace siconfi {

class THistoricoEnderecos {
public:
    // Called before each navigation with the address about to open and the
    // three site addresses of the moment. Returns true when it was recorded
    // (appended or selected); the status line then shows it.
    bool Registra(const QString &endereco, const QStringList &enderecosSite);

    QStringList itens;
    int selecionado = -1;
    QString status;
};

// A browser's address as the site addresses are written: the local path of a
// file address, the text itself otherwise.
QString EnderecoLocal(const QString &url);

} // namespace siconfi

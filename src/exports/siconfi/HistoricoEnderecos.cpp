/*
 * Keeps the browser's address history, comparing addresses as cleaned local paths so that a file
 * URL matches the site's page.
 */
#include "exports/siconfi/HistoricoEnderecos.h"

#include <QDir>
#include <QUrl>

namespace siconfi {

QString EnderecoLocal(const QString &url)
{
    const QUrl u(url);
    if (u.isLocalFile())
        return QDir::cleanPath(u.toLocalFile());
    return url;
}

bool THistoricoEnderecos::Registra(const QString &endereco, const QStringList &enderecosSite)
{
    const QString e = EnderecoLocal(endereco);
    bool doSite = false;
    for (const QString &s : enderecosSite)
        doSite = doSite || QDir::cleanPath(s) == e;
    // An address outside the site leaves the list, the selection and the status untouched.
    if (!doSite)
        return false;
    const qsizetype i = itens.indexOf(e);
    if (i >= 0) {
        selecionado = int(i);
    } else {
        itens << e;
        selecionado = selecionado + 1;
    }
    status = e;
    return true;
}

} // namespace siconfi

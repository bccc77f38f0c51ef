#pragma once
// The publication web site over the PDFs the statements print: the index
// page, the year pages and the RGF and RREO menu pages written from the
// maker's templates of the exercise (data packets in the table-definitions
// folder), in Windows-1252 with CR LF, the static pages only when absent, and
// the banner images copied beside them. No widgets: messages go through the
// message layer and the caller opens the browser.

#include <QString>
#include <QStringList>

namespace siconfi {

// The site's addresses the browser records: the index page in the publication
// root and the exercise's two menu pages.
QString EnderecoIndice(const QString &raiz);
QString EnderecoMenuRgf(const QString &raiz, const QString &exercicio);
QString EnderecoMenuRreo(const QString &raiz, const QString &exercicio);

struct ResultadoPaginas {
    QStringList escritas;        // pages written (full paths), in order
    QStringList banners;         // images copied
    bool abreNavegador = false;  // the run reached the browser step
};

class TGeradorPaginas {
public:
    // `raiz`: the publication root (folder "AP" + "PAGINA/"); `enderecoAtualizacao`:
    // the maker's update site named in the "Atualize o TABDEF" messages.
    TGeradorPaginas(QString pastaTD, QString raiz, int exercicio, QString enderecoAtualizacao);

    // The whole run of the "Paginas" button but the browser. The pages and
    // images of the run are made first and replace the site's as one set, at
    // the end (a run that stops at a message publishes what it made before
    // it). A file that cannot be written throws std::runtime_error
    // (w284::io::FileWriteError naming it) and leaves every file of the site
    // as it was.
    ResultadoPaginas Executa();

private:
    QString m_td, m_raiz, m_url;
    int m_ano;
};

// The installation's publication root: folder "AP" + "PAGINA/".
QString RaizPublicacao();
// The exercise of the report header (CADCLI.MEXER through `dm`), read afresh;
// empty without the data module.
QString ExercicioPublicacao();
// The generator of the "Paginas" button over the installation's folders,
// for the exercise of the report header and the update site of ZORV.INI
// [W284] URL_TABDEF.
TGeradorPaginas GeradorDaInstalacao();

} // namespace siconfi

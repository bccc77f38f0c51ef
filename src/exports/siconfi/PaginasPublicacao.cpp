/*
 * Builds a small web site from templates in which a field is a page and a record is a line.
 * Executa picks the template names for the exercise and goes by stages: banners, index and year
 * pages, static pages of the exercise's folder, then the annex menus. The stages only queue bytes
 * in one shared Site, and publica puts the queue in place, so a return after something was queued
 * has to go through it or those pages are lost. Rewritten pages take a callback that keeps,
 * replaces or blanks a line by its ORDEM, mostly according to which PDFs or year folders exist.
 */
#include "exports/siconfi/PaginasPublicacao.h"

#include "exports/siconfi/ListasSiconfi.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/io/AtomicFile.h"
#include "platform/text/Codecs.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace siconfi {

namespace {

const QString kAtualize = QStringLiteral("Faça uma Atualização dos \"Arquivos Auxiliares TABDEF\", Antes de Continuar...");

// A page template: its fields by position and its records in ORDEM order.
struct Modelo {
    QStringList campos;                              // position 0 is ORDEM
    // The number is kept beside the cells because the callbacks choose lines by ORDEM, not by
    // their place in the vector.
    std::vector<std::pair<int, QStringList>> linhas; // ORDEM, cells by position

    // Copies the whole packet into memory, so the data set is gone when the pages are made. Field
    // names are kept because they become the page file names, and null cells become empty texts so
    // that cells and fields share the same positions.
    static Modelo carrega(const QString &arquivo)
    {
        TClientDataSet cds(QStringLiteral("cdsModelo"));
        try {
            cds.LoadFromFile(arquivo);
        } catch (const std::exception &e) {
            throw std::runtime_error((QStringLiteral("O modelo de páginas \"") + arquivo + QStringLiteral("\" não pôde ser lido: ") +
                                      QString::fromUtf8(e.what())).toStdString());
        }
        Modelo m;
        for (const auto &f : cds.Fields())
            m.campos << f->FieldName();
        const TField *ordem = cds.FindField(QStringLiteral("ORDEM"));
        for (cds.First(); !cds.Eof(); cds.Next()) {
            QStringList cel;
            for (const auto &f : cds.Fields())
                cel << (f->IsNull() ? QString() : f->AsString());
            // Without an ORDEM field the records all get 0, and the stable sort below then leaves
            // them in file order.
            m.linhas.emplace_back(ordem ? ordem->AsInteger() : 0, cel);
        }
        std::stable_sort(m.linhas.begin(), m.linhas.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        return m;
    }
    // A position past the last field gives an empty name instead of failing; copiaEstatica takes
    // that as a page the template does not have.
    QString nome(int posicao) const { return campos.value(posicao); }
};

// What a run puts in the site, kept until the end of the run: every file to
// its temporary, then each in place (w284::io::FileSet), so that a full disk
// or a killed run never leaves a page half-written, nor a site half-renewed
// by a run that failed.
struct Site {
    w284::io::FileSet arquivos;
    ResultadoPaginas r;

    // Ends a run by putting the queued files in place. The renames that fail are gathered into one
    // exception with a message line for each, and its path is that of the first. The result is
    // returned only when none failed.
    ResultadoPaginas publica()
    {
        QStringList falhas;
        const std::vector<w284::io::FileSet::RenameFailure> naoSubstituidos = arquivos.renameAll();
        for (const w284::io::FileSet::RenameFailure &f : naoSubstituidos)
            falhas << f.message;
        if (!falhas.isEmpty())
            throw w284::io::FileWriteError(falhas.join(QLatin1Char('\n')) + QStringLiteral("\nFicou a versão anterior desses arquivos."),
                                           naoSubstituidos.front().path);
        return r;
    }
};

// Encodes a page and queues it; nothing shows in the site until publica. A line that is empty
// still gives its CR LF, and the last line is ended too. The path enters r.escritas at queuing
// time, so that list means something only once publica has returned.
void grava(Site &site, const QString &arquivo, const QStringList &linhas)
{
    // The set does not get a page whose folder is missing. The exception leaves Executa before
    // publica, so the pages queued earlier are not put in place either.
    if (!QFileInfo(QFileInfo(arquivo).absolutePath()).isDir())
        throw std::runtime_error((QStringLiteral("A pasta \"") + QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath()) +
                                  QStringLiteral("\" não existe; a página ") + QFileInfo(arquivo).fileName() +
                                  QStringLiteral(" não foi gravada.")).toStdString());
    QByteArray bytes;
    for (const QString &l : linhas)
        bytes += w284::text::toCp1252(l) + "\r\n";
    site.arquivos.add(QFileInfo(arquivo).absoluteFilePath(), bytes);
    site.r.escritas << arquivo;
}

// A static page: written only when the file is absent; blank cells give no line.
void copiaEstatica(const Modelo &m, int posicao, const QString &pasta, Site &site)
{
    const QString arq = QDir(pasta).filePath(m.nome(posicao) + QStringLiteral(".htm"));
    // A page already on disk is left alone, whatever the template now says; to renew it, the file
    // has to be removed first. The empty name is refused here because it would otherwise make a
    // file called ".htm".
    if (m.nome(posicao).isEmpty() || QFileInfo::exists(arq))
        return;
    QStringList linhas;
    for (const auto &[ordem, cel] : m.linhas)
        if (!cel.value(posicao).trimmed().isEmpty())
            linhas << cel.value(posicao);
    grava(site, arq, linhas);
}

// The published PDFs a menu page lists, by the name the statements print
// them under; `real` is the name on disk when one was found (the folder may
// hold it in another case, and a link must name it as it is).
struct Pdf {
    QString nome, real;
    bool existe() const { return !real.isEmpty(); }
};

Pdf procuraPdf(const QString &pasta, const QString &nome)
{
    // Both names are kept: the printed one is what the template's links contain, the one on disk
    // is what they must become.
    const std::optional<QString> a = ArquivoNaPasta(pasta, nome);
    return {nome, a ? QFileInfo(*a).fileName() : QString()};
}

// A rewritten page: each record's cell, or what `troca` puts for its ORDEM
// (nullopt keeps the cell). An empty cell gives an empty line. A PDF of
// `pdfs` found under another case is linked under its name on disk.
template <typename F>
void reescreve(const Modelo &m, int posicao, const QString &arquivo, F &&troca, Site &site,
               const std::vector<Pdf> &pdfs = {})
{
    QStringList linhas;
    for (const auto &[ordem, cel] : m.linhas) {
        // A cell of blanks becomes an empty line instead of being dropped as in copiaEstatica, so
        // the page has as many lines as the template has records.
        QString linha = cel.value(posicao).trimmed().isEmpty() ? QString() : cel.value(posicao);
        // The two empty answers differ: nullopt keeps the template's line, while an optional
        // holding an empty QString blanks it. Returning one for the other would leave a link to a
        // missing PDF or wipe a good line.
        if (const std::optional<QString> t = troca(ordem))
            linha = *t;
        // Runs after troca, so replaced lines are corrected as well. For example, when the folder
        // holds "stn_rgf_anx01_1quad.pdf", a link to "STN_RGF_ANX01_1QUAD.PDF" takes the small
        // letters, which matters on a server that tells case apart.
        for (const Pdf &p : pdfs)
            if (p.existe() && p.real != p.nome)
                linha.replace(p.nome, p.real, Qt::CaseInsensitive);
        linhas << linha;
    }
    grava(site, arquivo, linhas);
}

// The template file names of an exercise. Those in conferidos are required before the run does
// anything; the others are looked for when their stage comes, and a missing one ends the run there
// with what was made so far.
struct Modelos {
    QString indice, rgf, rreo;
    QStringList conferidos;
};

// The years up to 2009 share one set. A year with no branch, such as 2010 or 2015, gets empty
// names: nothing is checked beforehand, the banners are still queued, and the run then ends at the
// missing index with the update message.
Modelos modelosDe(int ano)
{
    if (ano <= 2009)
        return {QStringLiteral("STN575.XML"), QStringLiteral("574.XML"), QStringLiteral("575.XML"), {QStringLiteral("575.XML")}};
    if (ano == 2011)
        return {QStringLiteral("STN462.XML"), QStringLiteral("462RGF.XML"), QStringLiteral("462RREO.XML"), {QStringLiteral("462RGF.XML")}};
    if (ano == 2012)
        return {QStringLiteral("STN407.XML"), QStringLiteral("407RGF.XML"), QStringLiteral("407RREO.XML"), {QStringLiteral("407RGF.XML")}};
    if (ano == 2013)
        return {QStringLiteral("STN637.XML"), QStringLiteral("637RGF.XML"), QStringLiteral("637RREO.XML"), {QStringLiteral("637RGF.XML")}};
    if (ano == 2014)
        return {QStringLiteral("STN637_2014.XML"), QStringLiteral("637RGF.XML"), QStringLiteral("637RREO.XML"),
                {QStringLiteral("637RGF.XML"), QStringLiteral("STN637_2014.XML")}};
    return {};
}

const char *const kBanners[] = {"Banner440.JPG", "Banner441.JPG", "BannerSTN.jpg", "img_topo1.jpg", "Banner575.JPG",
                                "Banner574.JPG", "Banner462.JPG", "Banner407.JPG", "Banner637.JPG"};

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The RGF annexes' menu pages: a period whose PDF the folder lacks is not offered.
void anexosRgf(const Modelo &m, const QString &pasta, Site &site)
{
    // Pairs of template field position and annex number. The pair {11, 7} makes the page named by
    // field 11 from the PDFs "STN_RGF_ANX07_1QUAD.PDF" and so on.
    const std::pair<int, int> posicoes[] = {{5, 1}, {6, 2}, {7, 3}, {8, 4}, {11, 7}};
    for (const auto &[pos, anexo] : posicoes) {
        std::vector<Pdf> pdfs;
        bool tem[5];
        // The order fixes the indexes of tem that the callback tests: 0 to 2 belong to ORDEM 21 to
        // 23, and 3 and 4 to ORDEM 31 and 32.
        const char *periodos[5] = {"1QUAD", "2QUAD", "3QUAD", "1SEM", "7SEM"};
        for (int i = 0; i < 5; ++i) {
            pdfs.push_back(procuraPdf(pasta, QStringLiteral("STN_RGF_ANX") + doisDigitos(anexo) + u'_' + QLatin1String(periodos[i]) +
                                                 QStringLiteral(".PDF")));
            tem[i] = pdfs.back().existe();
        }
        const QString indisponivel = QStringLiteral("<option value=\"RGF_MENUP.htm\">Não Disponivel</option>");
        reescreve(m, pos, QDir(pasta).filePath(m.nome(pos) + QStringLiteral(".htm")),
                  [&](int ordem) -> std::optional<QString> {
                      // The first option of each group, ORDEM 21 and 31, is replaced by an entry
                      // leading back to the menu, while later ones are simply blanked. The group
                      // therefore keeps an option even when the folder has none of its PDFs.
                      if (ordem == 21 && !tem[0])
                          return indisponivel;
                      if ((ordem == 22 && !tem[1]) || (ordem == 23 && !tem[2]) || (ordem == 32 && !tem[4]))
                          return QString();
                      if (ordem == 31 && !tem[3])
                          return indisponivel;
                      return std::nullopt;
                  },
                  site, pdfs);
    }
}

// The RREO annexes' menu pages, likewise per bimester.
void anexosRreo(const Modelo &m, const QString &pasta, Site &site)
{
    // Position 21 lists annex XIV, the last of the PDFs the RREO prints.
    const int anexoDa[] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 11, 12, 14};
    // The array must have one entry for each position of this range, 17 in all. Repeated numbers
    // are annexes spread over two pages: positions 7 and 8 both give annex 3, and position 21
    // reads entry 16, annex 14.
    for (int pos = 5; pos <= 21; ++pos) {
        const int anexo = anexoDa[pos - 5];
        std::vector<Pdf> pdfs;
        // Indexed by the bimester itself, so entry 0 is not used.
        bool tem[7] = {};
        for (int b = 1; b <= 6; ++b) {
            // No separator stands between annex and bimester, unlike the RGF names: annex 3 in
            // bimester 2 is "STN_RREO_ANX032.PDF".
            pdfs.push_back(procuraPdf(pasta, QStringLiteral("STN_RREO_ANX") + doisDigitos(anexo) + QString::number(b) + QStringLiteral(".PDF")));
            tem[b] = pdfs.back().existe();
        }
        reescreve(m, pos, QDir(pasta).filePath(m.nome(pos) + QStringLiteral(".htm")),
                  [&](int ordem) -> std::optional<QString> {
                      if (ordem == 21 && !tem[1])
                          return QStringLiteral("<option value=\"RREO_MENUP.htm\">Não Disponivel</option>");
                      // ORDEM 22 to 26 are bimesters 2 to 6, so ORDEM 24 looks at tem[4]. Bimester
                      // 1 is handled above because its line is replaced, not blanked.
                      if (ordem >= 22 && ordem <= 26 && !tem[ordem - 20])
                          return QString();
                      return std::nullopt;
                  },
                  site, pdfs);
    }
}

} // namespace

QString EnderecoIndice(const QString &raiz) { return QDir(raiz).filePath(QStringLiteral("STN_INDEX.htm")); }
QString EnderecoMenuRgf(const QString &raiz, const QString &ex) { return QDir(raiz).filePath(ex + QStringLiteral("/RGF_MENUP.htm")); }
QString EnderecoMenuRreo(const QString &raiz, const QString &ex) { return QDir(raiz).filePath(ex + QStringLiteral("/RREO_MENUP.htm")); }

TGeradorPaginas::TGeradorPaginas(QString pastaTD, QString raiz, int exercicio, QString enderecoAtualizacao)
    : m_td(std::move(pastaTD)), m_raiz(std::move(raiz)), m_url(std::move(enderecoAtualizacao)), m_ano(exercicio)
{
}

// Goes through the stages in order and stops at the first template or folder that is missing.
// Apart from the check at the top, which returns before the site is touched, each of these stops
// publishes the stages before it and leaves abreNavegador false.
ResultadoPaginas TGeradorPaginas::Executa()
{
    Site site;
    const Modelos mod = modelosDe(m_ano);
    for (const QString &c : mod.conferidos)
        if (!ArquivoNaPasta(m_td, c)) {
            if (m_ano == 2014 && c == u"STN637_2014.XML")
                w284::ui::aviso(QDir::toNativeSeparators(QDir(m_td).filePath(c)) + QStringLiteral(" - Arquivo Não Encontrado!\r\r") + kAtualize);
            else
                w284::ui::aviso(kAtualize);
            return site.r;
        }
    // Made only after the required templates were found. The exercise's own folder is not made
    // here; its absence is tested further down.
    QDir().mkpath(m_raiz);
    // An image already in the root, in whatever case, is not replaced. A new one takes the name it
    // has in the source folder, and one that is missing there or cannot be opened is passed over
    // without stopping the run.
    for (const char *b : kBanners) {
        const QString nome = QString::fromLatin1(b);
        if (ArquivoNaPasta(m_raiz, nome))
            continue;
        if (const auto origem = ArquivoNaPasta(m_td, nome)) {
            const QString destino = QDir(m_raiz).filePath(QFileInfo(*origem).fileName());
            QFile f(*origem);
            if (f.open(QIODevice::ReadOnly)) {
                site.arquivos.add(QFileInfo(destino).absoluteFilePath(), f.readAll());
                site.r.banners << destino;
            }
        }
    }
    const std::optional<QString> indice = mod.indice.isEmpty() ? std::nullopt : ArquivoNaPasta(m_td, mod.indice);
    if (!indice) {
        w284::ui::informacao(QStringLiteral(" Atenção: Atualize o TABDEF na Pagina ") + m_url);
        return site.publica();
    }
    const Modelo idx = Modelo::carrega(*indice);
    // Fields 1 to 3 of the index template are static pages, field 4 is the index itself and field
    // 5 the model of the year pages.
    for (int p = 1; p <= 3; ++p)
        copiaEstatica(idx, p, m_raiz, site);
    bool temPasta[8];
    // For exercise 2014 the entries run from 2007 to 2014, so ORDEM 22 tests the folder 2007 and
    // ORDEM 29 the folder 2014. A year without a folder has its line blanked in the index.
    for (int k = 0; k < 8; ++k)
        temPasta[k] = QFileInfo(QDir(m_raiz).filePath(QString::number(m_ano - 7 + k))).isDir();
    // ORDEM 22 + k stands for the exercise minus 7 plus k.
    reescreve(idx, 4, QDir(m_raiz).filePath(idx.nome(4) + QStringLiteral(".htm")),
              [&](int ordem) -> std::optional<QString> {
                  if (ordem >= 22 && ordem <= 29 && !temPasta[ordem - 22])
                      return QString();
                  return std::nullopt;
              },
              site);
    for (int k = 0; k < 8; ++k) {
        const QString ano = QString::number(m_ano - 7 + k);
        // The eight year pages come from the same field, and only the two links differ. They are
        // made whether or not the year's folder exists; it is the index that leaves such a year
        // out.
        reescreve(idx, 5, QDir(m_raiz).filePath(QStringLiteral("STN_") + ano + QStringLiteral(".htm")),
                  [&](int ordem) -> std::optional<QString> {
                      if (ordem == 8)
                          return QStringLiteral("<p><a href=\"") + ano +
                                 QStringLiteral("/RGF_MENUP.htm\" title=\"Portaria STN\" target=\"_top\">Portaria STN");
                      if (ordem == 10)
                          return QStringLiteral("<p><a href=\"") + ano +
                                 QStringLiteral("/RREO_MENUP.htm\" title=\"Portaria STN\" target=\"_top\">Portaria STN");
                      return std::nullopt;
                  },
                  site);
    }
    const QString pastaAno = QDir(m_raiz).filePath(QString::number(m_ano));
    const auto rgf = ArquivoNaPasta(m_td, mod.rgf);
    if (!rgf) {
        w284::ui::informacao(QStringLiteral(" Atenção: Atualize o TABDEF na Pagina ") + m_url);
        return site.publica();
    }
    // Stopping here still publishes the index and the year pages. Going on would make grava throw
    // on the missing folder, and none of them would be put in place.
    if (!QFileInfo(pastaAno).isDir()) {
        // The statements create it when they print their PDFs.
        w284::ui::aviso(QStringLiteral("A pasta de publicação do exercício %1 (%2) não existe: imprima os relatórios do "
                                       "exercício antes de gerar as páginas.")
                            .arg(m_ano)
                            .arg(QDir::toNativeSeparators(pastaAno)));
        return site.publica();
    }
    const Modelo modeloRgf = Modelo::carrega(*rgf);
    for (int p = 1; p <= 4; ++p)
        copiaEstatica(modeloRgf, p, pastaAno, site);
    // When this template is missing the static RGF pages still go out, but not the RGF annex
    // menus, which are made only after both templates are loaded.
    const auto rreo = ArquivoNaPasta(m_td, mod.rreo);
    if (!rreo) {
        w284::ui::informacao(QStringLiteral(" Atenção: Atualize o TABDEF na Pagina da ") + m_url);
        return site.publica();
    }
    const Modelo modeloRreo = Modelo::carrega(*rreo);
    for (int p = 1; p <= 4; ++p)
        copiaEstatica(modeloRreo, p, pastaAno, site);
    anexosRgf(modeloRgf, pastaAno, site);
    anexosRreo(modeloRreo, pastaAno, site);
    // Set only on the path that got through all the stages; an early stop leaves the browser
    // closed.
    site.r.abreNavegador = true;
    return site.publica();
}

// The parts are joined as plain text, so the folder must come with its closing separator.
QString RaizPublicacao() { return RETORNA_DIRETORIO(QStringLiteral("AP")) + QStringLiteral("PAGINA/"); }

QString ExercicioPublicacao()
{
    if (!dm)
        return {};
    // Closing first makes the opening run the query again instead of giving the rows already held.
    // The data set is left closed, so a caller that had it open must open it again.
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    const QString ex = dm->cdsCabRel.FieldByName(QStringLiteral("MEXER"))->AsString().trimmed();
    dm->cdsCabRel.Close();
    return ex;
}

TGeradorPaginas GeradorDaInstalacao()
{
    const w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
    return TGeradorPaginas(RETORNA_DIRETORIO(QStringLiteral("TD")), RaizPublicacao(), ExercicioPublicacao().toInt(),
                           ini.readString(QStringLiteral("W284"), QStringLiteral("URL_TABDEF")));
}

} // namespace siconfi

/*
 * Turns a short folder code into a path, from the folders, server names and year held in the ini
 * file that PASTA_INI selects. RETORNA_DIRETORIO reads the settings through leEntradas and hands
 * them to modoLocal when Servidor is blank, otherwise to modoServidor. Paths are assembled as text
 * with Windows or server separators. Those meant for this machine then pass through CAMINHO_LOCAL,
 * which maps drive letters and network shares to local folders, while connection strings and
 * server-side paths are returned untranslated. A folder that cannot be created, or a year out of
 * range when one is computed, raises ErroDiretorio.
 */
#include "shell/ConfigPastas.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Convert.h"
#include "shell/Configuracoes.h"
#include "shell/Rotinas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using w284::ini::IniFile;
using w284::ini::resolveCaseInsensitive;

namespace {

// The function object lives in a local static, built on first use, so it can be set even while
// other globals are still being initialised. Returning a reference lets the setter and PASTA_INI
// share it.
std::function<void()> &instalador()
{
    static std::function<void()> f;
    return f;
}

// An empty folder stays empty; adding the slash would turn "not configured" into the root folder.
QString comBarra(QString pasta)
{
    if (!pasta.isEmpty() && !pasta.endsWith(u'/'))
        pasta += u'/';
    return pasta;
}

// Returns an empty text when neither variable is set, which PASTA_INI takes to mean that there is
// no personal folder.
QString pastaBaseUsuario()
{
    QString base = LE_VARIAVEL_AMBIENTE(QStringLiteral("XDG_CONFIG_HOME")).trimmed();
    if (base.isEmpty()) {
        const QString home = LE_VARIAVEL_AMBIENTE(QStringLiteral("HOME")).trimmed();
        if (!home.isEmpty())
            base = comBarra(home) + QStringLiteral(".config");
    }
    return base;
}

QString raizUnidades()
{
    QString raiz = LE_VARIAVEL_AMBIENTE(QStringLiteral("W284_DRIVES")).trimmed();
    if (raiz.isEmpty()) {
        QString dados = LE_VARIAVEL_AMBIENTE(QStringLiteral("XDG_DATA_HOME")).trimmed();
        if (dados.isEmpty())
            dados = comBarra(LE_VARIAVEL_AMBIENTE(QStringLiteral("HOME"))) + QStringLiteral(".local/share");
        raiz = comBarra(dados) + QStringLiteral("Quorvane/drives");
    }
    return comBarra(raiz);
}

// For the letter F, the variable W284_DRIVE_F wins; without it the folder is "f/" under the drives
// root. The variable name uses the capital and the folder the small letter, which matters where
// names are case-sensitive.
QString pastaUnidade(QChar letra)
{
    const QString propria =
        LE_VARIAVEL_AMBIENTE(QStringLiteral("W284_DRIVE_") + letra.toUpper()).trimmed();
    if (!propria.isEmpty())
        return comBarra(propria);
    return raizUnidades() + letra.toLower() + u'/';
}

// The family root: the text up to the first "ZORV_8" (any case) + "ZORV_8".
QString raizFamilia(const QString &caminho)
{
    // "C:\Zorv_8\Dados\" gives "C:\ZORV_8": the marker is rewritten in capitals and no separator
    // follows, so users of the result add one with terminaCom. A path without the marker comes
    // back whole.
    const qsizetype i = caminho.indexOf(QLatin1String("ZORV_8"), 0, Qt::CaseInsensitive);
    return i < 0 ? caminho : caminho.left(i) + QStringLiteral("ZORV_8");
}

QString extensao(const QString &caminho)
{
    const qsizetype barra = std::max(caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u'/'));
    const qsizetype ponto = caminho.lastIndexOf(u'.');
    // The dot must come after the last separator of either kind: "D:\v1.2\fotos" has no extension,
    // "D:\v1.2\a.FDB" has ".FDB".
    return ponto > barra ? caminho.mid(ponto) : QString();
}

// Takes the path in Windows form and translates it itself. Missing parent folders are created too,
// and a folder that already exists is not an error.
void criaPasta(const QString &pastaWindows)
{
    const QString local = CAMINHO_LOCAL(pastaWindows);
    if (QFileInfo(local).isDir())
        return;
    if (!QDir().mkpath(local))
        throw ErroDiretorio(QStringLiteral("Não é possível criar o diretório: ") + local);
}

// The ini values after their defaults are filled in. ano stays as written and names the current
// year's folder directly; anoNumero checks it and may throw, and is used when a code shifts the
// year.
struct Entradas
{
    QString ano, servidor, servidorFotos, servidorTabdef, soServidor;
    QString base, fotos, cliente, baseTabdef, clienteTabdef, clienteFotos;
    QString s; // the server separator
    QString raizLocal, raizCliente, raizTabdef;

    int anoNumero() const { return ANO_DO_EXERCICIO(ano); }
};

Entradas leEntradas()
{
    const IniFile ini(PASTA_INI(QStringLiteral("ZORV.INI")) + QStringLiteral("zorv.ini"));
    const QString sec = QStringLiteral("ZORV");
    auto le = [&](const char *chave) { return ini.readString(sec, QLatin1String(chave)); };
    Entradas e;
    e.ano = le("Ano");
    e.servidor = le("Servidor");
    e.servidorFotos = le("ServidorFOTOS");
    e.servidorTabdef = le("ServidorTABDEF");
    e.soServidor = le("SO_Servidor");
    e.base = le("Caminho_Base_Dados");
    e.fotos = le("Caminho_Base_Fotos");
    e.cliente = le("Diretorio_Servidor");
    e.baseTabdef = le("Caminho_Base_Dados_TABDEF");
    e.clienteTabdef = le("Diretorio_Servidor_TABDEF");
    e.clienteFotos = le("Diretorio_Servidor_FOTOS");
    if (e.servidorTabdef.isEmpty())
        e.servidorTabdef = e.servidor;
    if (e.soServidor.isEmpty())
        e.soServidor = QStringLiteral("WINDOWS");
    // The fallbacks must come before the roots below, because raizTabdef is cut from
    // clienteTabdef; likewise baseTabdef can take raizLocal only once that is known.
    if (e.clienteTabdef.trimmed().isEmpty())
        e.clienteTabdef = e.cliente;
    if (e.clienteFotos.trimmed().isEmpty())
        e.clienteFotos = e.cliente;
    e.raizLocal = raizFamilia(e.base);
    e.raizCliente = raizFamilia(e.cliente);
    e.raizTabdef = raizFamilia(e.clienteTabdef);
    if (e.baseTabdef.isEmpty())
        e.baseTabdef = e.raizLocal;
    // Anything but the exact text "LINUX" selects the backslash.
    e.s = e.soServidor == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    return e;
}

QString terminaCom(const QString &texto, const QString &sep)
{
    // Unlike comBarra, an empty text becomes the bare separator.
    return texto.endsWith(sep) ? texto : texto + sep;
}

// Year offset of "DA2", "BA", ...: 1 when nothing follows the prefix.
qint64 deslocamento(const QString &codigo, int tamanhoPrefixo)
{
    const QString resto = codigo.mid(tamanhoPrefixo);
    return resto.isEmpty() ? 1 : w284::text::strToInt(resto);
}

// Codes for files used by this program start from the client folder and are translated; database
// codes become "server:path" with the server's separator. The configured folders are joined
// straight to "ARQ", so they must already end in a separator. An unknown code returns an empty
// text.
QString modoServidor(const Entradas &e, const QString &c)
{
    const QString bs = QStringLiteral("\\");
    const QString arq = QStringLiteral("ARQ");
    // In 64 bits: a configured offset never overflows the year.
    auto ano = [&](qint64 delta) { return QString::number(qint64(e.anoNumero()) + delta); };
    auto conexao = [&](const QString &caminho) { return e.servidor + u':' + caminho; };
    // The photo setting may name the .FDB file itself, in any case, or a folder: with a Windows
    // server, "C:\Z\" becomes "C:\Z\FOTOS\ZORVFOTOS.FDB".
    auto fotosFdb = [&]() {
        return extensao(e.fotos).trimmed().toUpper() == QLatin1String(".FDB")
                   ? e.fotos
                   : e.fotos + QStringLiteral("FOTOS") + e.s + QStringLiteral("ZORVFOTOS.FDB");
    };
    auto pastaAnoCliente = [&](const QString &sub) {
        return e.cliente + arq + e.ano + bs + sub + bs;
    };

    if (c == QLatin1String("D"))
        return CAMINHO_LOCAL(e.cliente + arq + e.ano + bs);
    if (c == QLatin1String("DF"))
        return CAMINHO_LOCAL(e.clienteFotos + QStringLiteral("FOTOS") + bs);
    if (c == QLatin1String("B"))
        return conexao(e.base + arq + e.ano + e.s);
    if (c == QLatin1String("BF"))
        return e.servidorFotos + u':' + fotosFdb();

    const QString dois = c.left(2);
    const QString tres = c.left(3);
    // With Ano 2024, "DA" gives ARQ2023 and "DA2" gives ARQ2022.
    if (dois == QLatin1String("DA"))
        return CAMINHO_LOCAL(e.cliente + arq + ano(-deslocamento(c, 2)) + bs);
    if (dois == QLatin1String("DS")) {
        const qint64 d = c.size() > 2 ? -deslocamento(c, 2) : 1;
        return CAMINHO_LOCAL(e.cliente + arq + ano(d) + bs);
    }
    if (dois == QLatin1String("BA"))
        return conexao(e.base + arq + ano(-deslocamento(c, 2)) + e.s);
    if (dois == QLatin1String("BS")) {
        const qint64 d = c.size() > 2 ? -deslocamento(c, 2) : 1;
        return conexao(e.base + arq + ano(d) + e.s);
    }
    // Here the offset is the digit inside the code: for "B2A", '2' minus '0' is 2, so Ano 2024
    // leads to ARQ2022.
    if (tres == QLatin1String("B2A") || tres == QLatin1String("B3A") || tres == QLatin1String("B4A") ||
        tres == QLatin1String("B5A"))
        return conexao(e.base + arq + ano(-(c[1].unicode() - u'0')) + e.s);

    // terminaCom is needed because baseTabdef may be a root cut by raizFamilia: server SRV with
    // "C:\ZORV_8" gives "SRV:C:\ZORV_8\TABDEF\".
    if (c == QLatin1String("TB"))
        return terminaCom(e.servidorTabdef + u':' + e.baseTabdef, e.s) + QStringLiteral("TABDEF") + e.s;
    if (c == QLatin1String("TD")) {
        const QString p = terminaCom(e.raizTabdef, bs) + QStringLiteral("TABDEF") + bs;
        criaPasta(p);
        return CAMINHO_LOCAL(p);
    }
    if (c == QLatin1String("AP"))
        return CAMINHO_LOCAL(e.cliente);
    // Paths as the database server sees them (backups, server-side temporary
    // files) stay in the server's own form.
    if (c == QLatin1String("BK"))
        return e.base + arq + e.ano + e.s;
    if (c == QLatin1String("BKF"))
        return fotosFdb();
    if (c == QLatin1String("BKA"))
        return e.base + arq + ano(-1) + e.s;
    if (c == QLatin1String("BKT"))
        return e.base + arq + e.ano + e.s + QStringLiteral("TEMP") + e.s;
    if (c == QLatin1String("BKAD") || c == QLatin1String("TPD") || c == QLatin1String("DE") ||
        c == QLatin1String("DI")) {
        const char *sub = c == QLatin1String("BKAD")  ? "BCK"
                          : c == QLatin1String("TPD") ? "TEMP"
                          : c == QLatin1String("DE")  ? "EXPORTA"
                                                      : "IMPORTA";
        const QString p = pastaAnoCliente(QLatin1String(sub));
        criaPasta(p);
        return CAMINHO_LOCAL(p);
    }
    // The same folder seen from two sides: it is created through the client's path but returned as
    // the server knows it. This relies on both configured base folders leading to the same place.
    if (c == QLatin1String("BKAB") || c == QLatin1String("TPB")) {
        const QString sub = c == QLatin1String("BKAB") ? QStringLiteral("BCK") : QStringLiteral("TEMP");
        criaPasta(pastaAnoCliente(sub));
        // The server's own separator: on a Linux server "\" would not be a folder.
        return e.base + arq + e.ano + e.s + sub + e.s;
    }
    if (c == QLatin1String("RTM")) {
        const QString p = e.cliente + QStringLiteral("RTM") + bs;
        criaPasta(p);
        return CAMINHO_LOCAL(p);
    }
    if (c == QLatin1String("EXE"))
        return CAMINHO_LOCAL(terminaCom(e.raizCliente, bs));
    return QString();
}

// Database and files share one machine here, so D and B codes mostly lead to the same folders and
// there is no connection prefix. Whatever separator was used to build a path, CAMINHO_LOCAL turns
// it into a slash.
QString modoLocal(const Entradas &e, const QString &c)
{
    const QString s = e.s;
    const QString arq = QStringLiteral("ARQ");
    // In 64 bits: a configured offset never overflows the year.
    auto ano = [&](qint64 delta) { return QString::number(qint64(e.anoNumero()) + delta); };
    const QString tabdef = terminaCom(e.raizLocal, s) + QStringLiteral("TABDEF") + s;
    // The folder is created before its path is handed out, so callers can write to it at once.
    auto criada = [&](const QString &p) {
        criaPasta(p);
        return CAMINHO_LOCAL(p);
    };

    const QString dois = c.left(2);
    const QString tres = c.left(3);
    if (dois == QLatin1String("DA") || dois == QLatin1String("BA"))
        return CAMINHO_LOCAL(e.base + arq + ano(-deslocamento(c, 2)) + s);
    if (dois == QLatin1String("DS") || dois == QLatin1String("BS"))
        return CAMINHO_LOCAL(tabdef);
    if (tres == QLatin1String("B2A") || tres == QLatin1String("B3A") || tres == QLatin1String("B4A"))
        return CAMINHO_LOCAL(e.base + arq + ano(-(c[1].unicode() - u'0')) + s);
    if (tres == QLatin1String("B5A"))
        return CAMINHO_LOCAL(tabdef);

    if (c == QLatin1String("D") || c == QLatin1String("B") || c == QLatin1String("BK"))
        return CAMINHO_LOCAL(e.base + arq + e.ano + s);
    if (c == QLatin1String("AP"))
        return CAMINHO_LOCAL(e.base);
    if (c == QLatin1String("BKAD") || c == QLatin1String("BKAB"))
        return criada(e.base + arq + e.ano + s + QStringLiteral("BCK") + s);
    if (c == QLatin1String("TPD") || c == QLatin1String("TPB"))
        return criada(e.base + arq + e.ano + s + QStringLiteral("TEMP") + s);
    if (c == QLatin1String("DE"))
        return criada(e.base + arq + e.ano + s + QStringLiteral("EXPORTA") + s);
    if (c == QLatin1String("DI"))
        return criada(e.base + arq + e.ano + s + QStringLiteral("IMPORTA") + s);
    if (c == QLatin1String("RTM"))
        return criada(e.base + QStringLiteral("RTM") + s);
    if (c == QLatin1String("EXE"))
        return CAMINHO_LOCAL(terminaCom(e.raizLocal, s));
    return CAMINHO_LOCAL(tabdef); // "TD" and every other code
}

} // namespace

// The base class keeps the message as UTF-8 bytes for what(), while m_mensagem keeps the original
// QString.
ErroDiretorio::ErroDiretorio(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
{
}

// Both limits are accepted years. Anything outside them throws instead of being adjusted, so a
// mistyped year cannot lead to another year's folder.
int ANO_DO_EXERCICIO(const QString &texto)
{
    const int ano = w284::text::strToInt(texto);
    if (ano < kMenorExercicio || ano > kMaiorExercicio)
        throw ErroDiretorio(QStringLiteral("O exercício \"%1\" configurado em ZORV.INI (seção [ZORV], chave Ano) não é válido: "
                                           "informe um ano de %2 a %3.")
                                .arg(texto.trimmed())
                                .arg(kMenorExercicio)
                                .arg(kMaiorExercicio));
    return ano;
}

// An unset variable and an empty one both give an empty text, which is why callers test for
// emptiness.
QString LE_VARIAVEL_AMBIENTE(const QString &nome)
{
    return qEnvironmentVariable(nome.toLocal8Bit().constData());
}

QString PASTA_INSTALACAO()
{
    const QString sobreposta = LE_VARIAVEL_AMBIENTE(QStringLiteral("W284_CONFIG_DIR")).trimmed();
    // cleanPath drops a trailing slash, so comBarra puts it back; callers append file names
    // directly to the result.
    return sobreposta.isEmpty() ? PASTA_EXECUTAVEL() : comBarra(QDir::cleanPath(sobreposta));
}

// A later call replaces the earlier function, and an empty one switches the step off, since
// PASTA_INI tests it before calling.
void DEFINE_INSTALADOR_TRATADOR_EXCECAO(std::function<void()> f)
{
    instalador() = std::move(f);
}

// Returns a folder, not a file path; callers append the name. The personal folder is chosen when
// TERMINAL_SERVICES is "S" and a personal copy of the file exists or can be made; otherwise the
// installation folder is returned.
QString PASTA_INI(const QString &arquivo)
{
    // The function runs at each call, so it must stand repetition and must not call PASTA_INI
    // itself, which would recurse.
    if (NomeBaseExecutavel().trimmed().toLower() != Configuracoes::nomeServidorFamilia() && instalador())
        instalador()();

    const QString instalacao = PASTA_INSTALACAO();

    // Per-user folder.
    QString pessoal;
    const QString base = pastaBaseUsuario();
    if (!base.trimmed().isEmpty()) {
        pessoal = comBarra(base) + QStringLiteral("Quorvane/");
        const QString dominio = Configuracoes::dominioFabricante();
        if (!dominio.isEmpty() &&
            LE_VARIAVEL_AMBIENTE(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == dominio.toUpper()) {
            const QStringList itens = QString(instalacao).replace(u' ', u'_').split(u'/');
            // The trailing slash leaves an empty last item, so the third from the end is the
            // parent of the last folder: "/opt/My App/bin/" gives "My_App".
            if (itens.size() > 2 && !itens[itens.size() - 3].trimmed().isEmpty())
                pessoal += itens[itens.size() - 3] + u'/';
        }
        pessoal += QStringLiteral("ZORV_8/");
    }

    // Read straight from the installation folder, because this setting decides which folder
    // PASTA_INI returns.
    const IniFile ini(instalacao + QStringLiteral("ZORV.INI"));
    const bool terminal =
        ini.readString(QStringLiteral("ZORV"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"))
            .trimmed() == QLatin1String("S");
    if (!terminal || pessoal.isEmpty())
        return instalacao;

    const QString origem = resolveCaseInsensitive(instalacao + arquivo);
    const QString nome = QFileInfo(origem).fileName();
    const QString copia = resolveCaseInsensitive(pessoal + nome);
    // The copy is made once; later edits to the installation's file do not reach a user who
    // already has one. If the folder or the copy cannot be made, the installation folder serves
    // instead.
    if (!QFileInfo::exists(copia)) {
        if (!QDir().mkpath(pessoal) || !QFile::copy(origem, pessoal + nome))
            return instalacao;
    }
    return QFileInfo::exists(resolveCaseInsensitive(pessoal + nome)) ? pessoal : instalacao;
}

QString CAMINHO_LOCAL(const QString &caminho)
{
    if (caminho.isEmpty())
        return caminho;
    // A network share such as "\\srv\dados\x" becomes "unc/srv/dados/x" under the drives root.
    if (caminho.startsWith(QLatin1String("\\\\"))) {
        QString resto = caminho.mid(2);
        return raizUnidades() + QStringLiteral("unc/") + resto.replace(u'\\', u'/');
    }
    if (caminho.size() >= 2 && caminho[1] == u':' && caminho[0].unicode() < 128 && caminho[0].isLetter()) {
        QString resto = caminho.mid(2);
        resto.replace(u'\\', u'/');
        // pastaUnidade already ends in a slash, so leading ones are dropped: "C:\ZORV_8\" and
        // "C:ZORV_8\" both become "ZORV_8/" inside the folder for C.
        while (resto.startsWith(u'/'))
            resto.remove(0, 1);
        return pastaUnidade(caminho[0]) + resto;
    }
    // Other paths just have their separators changed, so one already in local form, such as
    // "/srv/x", comes back unchanged.
    QString r = caminho;
    return r.replace(u'\\', u'/');
}

// The settings are read again at each call, so a changed ini file takes effect at the next one.
// The code is upper-cased first because both modes compare it with capitals.
QString RETORNA_DIRETORIO(const QString &codigo)
{
    const Entradas e = leEntradas();
    const QString c = codigo.toUpper();
    return e.servidor.trimmed().isEmpty() ? modoLocal(e, c) : modoServidor(e, c);
}

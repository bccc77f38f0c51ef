/*
 * Takes a finished report to a preview viewer, to a PDF written without dialogs, or to a row of
 * the web portal's table. The viewer and the supplier of the publishing user's code are shared by
 * the whole process and can be replaced from outside. Publishing runs in a fixed order: the
 * entity's switch, the user's permission, the question, and only after a yes the write. An error
 * while querying the switch or the permission counts as a no. The short overloads fetch user,
 * filter and key from the program and pass them to the full ones.
 */
#include "shell/SaidaRelatorio.h"

#include "platform/io/AtomicFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Messages.h"
#include "platform/ini/IniFile.h"
#include "shell/ClasseCadCli.h"
#include "shell/ConfigPastas.h"
#include "shell/Configuracoes.h"
#include "shell/Criptografa.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

// ---------------------------------------------------------------- footer

QString TextoFonteRodape(const QString &versao, const QString &nomeEntidade, const QDateTime &momento)
{
    static const char *const meses[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    const QDate d = momento.date();
    const QTime t = momento.time();
    // 5 March 2024 at 09:07 gives "05/mar/2024" here and "09h e 07m" below. The month names are
    // fixed, so the system's language does not matter. The moment must hold a valid date: month()
    // is 0 for an invalid one, and the index would be -1.
    const QString data = QStringLiteral("%1/%2/%3")
                             .arg(d.day(), 2, 10, QLatin1Char('0'))
                             .arg(QLatin1String(meses[d.month() - 1]))
                             .arg(d.year(), 4, 10, QLatin1Char('0'));
    const QString hora = QStringLiteral("%1h e %2m").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
    return QStringLiteral("FONTE: ZORV - Contabilidade [") + versao + QStringLiteral("], ") + nomeEntidade +
           QStringLiteral(", Data/hora da emissão: ") + data + QStringLiteral("  ") + hora + QLatin1Char('"');
}

// ---------------------------------------------------------------- preview

ConfiguracaoVisualizacao CONFIGURACAO_VISUALIZACAO() { return {}; }

// Defined with the widgets (VisualizaRelatorioJanela.cpp).
std::shared_ptr<IVisualizadorRelatorio> criaVisualizadorJanela();

namespace {
std::shared_ptr<IVisualizadorRelatorio> &visualizadorAtual()
{
    static std::shared_ptr<IVisualizadorRelatorio> v;
    return v;
}
} // namespace

IVisualizadorRelatorio &visualizadorRelatorio()
{
    // The window viewer is made only when none is set, so one set beforehand is used instead, and
    // setting a null pointer brings the window viewer back on the next call. Do not keep the
    // returned reference across a replacement, which drops this shared pointer's hold on the
    // viewer.
    auto &v = visualizadorAtual();
    if (!v)
        v = criaVisualizadorJanela();
    return *v;
}

void DEFINE_VISUALIZADOR_RELATORIO(std::shared_ptr<IVisualizadorRelatorio> visualizador)
{
    visualizadorAtual() = std::move(visualizador);
}

QString ArquivoPdfOferecido(const QString &nome)
{
    const QString limpo = nome.trimmed();
    // A name with a separator already says where to save; only a bare name gets a folder below.
    if (limpo.contains(QLatin1Char('/')) || limpo.contains(QLatin1Char('\\')))
        return CAMINHO_LOCAL(limpo);
    const w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
    const QString configurada = ini.exists() ? ini.readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")).trimmed()
                                             : QString();
    const QString exportacao = configurada.isEmpty() ? QString() : CAMINHO_LOCAL(configurada);
    // The configured folder counts only while it exists as a folder; otherwise the home folder is
    // offered. "rgf.pdf" then becomes the home folder plus "/rgf.pdf", and a blank name gives the
    // folder alone, ending in "/".
    const QString pasta = !exportacao.isEmpty() && QFileInfo(exportacao).isDir() ? exportacao : QDir::homePath();
    return limpo.isEmpty() ? QDir(pasta).absolutePath() + QLatin1Char('/') : QDir(pasta).absoluteFilePath(limpo);
}

void VISUALIZA_RELATORIO(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config)
{
    visualizadorRelatorio().visualiza(std::move(documento), config, ArquivoPdfOferecido(config.arquivoPdf));
}

// ---------------------------------------------------------------- silent print

void IMPRIME_ARQUIVO(const rpt::Document &documento, const QString &dispositivo, const QString &arquivo)
{
    if (dispositivo.compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
        throw std::runtime_error(QStringLiteral("Dispositivo de impressão não suportado: %1").arg(dispositivo).toStdString());
    // The PDF is complete before the write starts, since arguments are evaluated before the call,
    // so a rendering failure leaves an existing file as it was.
    w284::io::writeFileAtomically(QFileInfo(arquivo).absoluteFilePath(), PDF_IMPRESSO(documento, arquivo));
}

QByteArray PDF_IMPRESSO(const rpt::Document &documento, const QString &arquivo)
{
    // Author and title are replaced on a copy, so the caller's document keeps its own.
    rpt::Document copia = documento;
    copia.author = QStringLiteral("Quorvane");
    copia.title = QStringLiteral("ZORV");
    return rpt::renderPdf(copia, arquivo);
}

// ---------------------------------------------------------------- portal

FiltroContexto FiltroContexto::doPrograma()
{
    // The same context filter in two forms: where goes to a query without a condition of its own,
    // as on CADCLI, and and_ follows an existing WHERE, as on SENHA and TAB_TRANSP_WEB.
    return {FILTRO_DB(QString(), QStringLiteral("WHERE")), FILTRO_DB(QString(), QStringLiteral("AND"))};
}

bool USUARIO_PODE_PUBLICAR(TSQLConnection &conexao, const QString &codigoUsuario, const QString &filtroAnd,
                           const QString &chaveCripto)
{
    if (codigoUsuario.trimmed().isEmpty() || chaveCripto.isEmpty())
        return false;
    try {
        TEvCriptografa cripto(chaveCripto);
        TSQLQuery q;
        q.SetSQLConnection(&conexao);
        q.SQL.SetText(QStringLiteral("SELECT CODIGO, PERMISSAO FROM SENHA WHERE CODIGO = :CODIGO ") + filtroAnd);
        // CODIGO is compared in encrypted form, so a row is found only if encrypting the same code
        // gives the same text each time.
        q.ParamByName(QStringLiteral("CODIGO")).SetAsString(cripto.TextToCriptoBin(codigoUsuario));
        q.Open();
        QString permissao;
        if (!q.Eof())
            permissao = cripto.CriptoBinToText(q.FieldByName(QStringLiteral("PERMISSAO"))->AsString());
        q.Close();
        // The permission is the 20th character, index 19, and only a capital S grants it. The
        // length test comes first so that a short text, or the empty one left when no row was
        // found, gives false instead of an index past the end.
        return permissao.size() >= 20 && permissao.at(19) == QLatin1Char('S');
    } catch (...) {
        return false;
    }
}

bool PUBLICA_WEB_LIBERADA(TSQLConnection &conexao, const QString &codigoUsuario, const FiltroContexto &filtro,
                          const QString &chaveCripto)
{
    try {
        TSQLQuery q;
        q.SetSQLConnection(&conexao);
        q.SQL.SetText(QStringLiteral("SELECT TRANSP_WEB FROM CADCLI ") + filtro.where);
        q.Open();
        // Only the first CADCLI row decides. When its switch is not "S", the && below skips the
        // user check.
        const bool entidade = !q.Eof() && q.FieldByName(QStringLiteral("TRANSP_WEB"))->AsString().trimmed() == QLatin1String("S");
        q.Close();
        return entidade && USUARIO_PODE_PUBLICAR(conexao, codigoUsuario, filtro.and_, chaveCripto);
    } catch (...) {
        return false;
    }
}

namespace {
std::function<QString()> &fornecedorUsuario()
{
    static std::function<QString()> f;
    return f;
}
} // namespace

// Stores a function rather than a code, so USUARIO_PUBLICACAO asks for the current user at each
// call. With no supplier it gives an empty text, which USUARIO_PODE_PUBLICAR refuses.
void DEFINE_USUARIO_PUBLICACAO(std::function<QString()> fornecedor) { fornecedorUsuario() = std::move(fornecedor); }

QString USUARIO_PUBLICACAO() { return fornecedorUsuario() ? fornecedorUsuario()() : QString(); }

bool PUBLICA_WEB_LIBERADA(TSQLConnection &conexao)
{
    const QString codigo = USUARIO_PUBLICACAO();
    return PUBLICA_WEB_LIBERADA(conexao, codigo, FiltroContexto::doPrograma(), Configuracoes::chaveCriptografia());
}

namespace {

// The context number of a condition such as " AND DB = 3": the text after
// "=", trimmed, at most 10 characters; -1 without a condition.
int numeroContexto(const QString &filtroAnd)
{
    const int igual = filtroAnd.indexOf(QLatin1Char('='));
    if (filtroAnd.trimmed().isEmpty() || igual < 0)
        return -1;
    bool ok = false;
    // The text taken has to be a number as a whole: " AND DB = 3 AND X = 1" leaves "3 AND X = "
    // after the cut to ten characters, so the result is -1.
    const int n = filtroAnd.mid(igual + 1).trimmed().left(10).toInt(&ok);
    return ok ? n : -1;
}

// Which of the columns the family added later the portal table has: older
// databases lack PK_TAB_TRANSP_WEB and DB, and a new row may only name the
// columns that exist.
QStringList colunasPresentes(TSQLConnection &conexao, const QStringList &procuradas)
{
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS CAMPO FROM RDB$RELATION_FIELDS "
                                 "WHERE RDB$RELATION_NAME = 'TAB_TRANSP_WEB'"));
    q.Open();
    QStringList existentes;
    while (!q.Eof()) {
        existentes << q.FieldByName(QStringLiteral("CAMPO"))->AsString().trimmed().toUpper();
        q.Next();
    }
    q.Close();
    QStringList presentes;
    // The names found were upper-cased, so procuradas must be in capitals; the result keeps its
    // order.
    for (const QString &c : procuradas)
        if (existentes.contains(c))
            presentes << c;
    return presentes;
}

} // namespace

bool GRAVA_TRANSP_WEB(TSQLConnection &conexao, const PublicacaoPortal &d, const QString &filtroAnd)
{
    // Without a file there is nothing to publish, which counts as success and leaves the table
    // untouched.
    if (d.arquivo.isEmpty() || !QFileInfo::exists(d.arquivo))
        return true;
    TDBXTransaction *tr = nullptr;
    try {
        QFile f(d.arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1").arg(d.arquivo).toStdString());
        // The file is read before the transaction opens, so a failure to open it has nothing to
        // roll back and no transaction waits on the disk.
        const QByteArray pdf = f.readAll();
        f.close();

        // One transaction of our own: the portal row is whole or absent.
        tr = conexao.BeginTransaction();

        TSQLQuery q;
        q.SetSQLConnection(&conexao);
        // A row without a period also matches, and the ORDER BY makes the lowest CODIGO win when
        // several rows do. The update below then fills in the period if there is one, so
        // publishing again reuses the row instead of adding another.
        q.SQL.SetText(QStringLiteral("SELECT CODIGO FROM TAB_TRANSP_WEB WHERE EXERCICIO = :EXERCICIO "
                                     "AND ENTIDADE = :ENTIDADE AND GRUPO = :GRUPO AND SUBGRUPO = :SUBGRUPO "
                                     "AND CODIGOREL = :CODIGOREL AND (PERIODO = :PERIODO OR PERIODO IS NULL) ") +
                      filtroAnd + QStringLiteral(" ORDER BY CODIGO"));
        q.ParamByName(QStringLiteral("EXERCICIO")).SetAsString(d.exercicio);
        q.ParamByName(QStringLiteral("ENTIDADE")).SetAsString(d.entidade);
        q.ParamByName(QStringLiteral("GRUPO")).SetAsString(d.grupo);
        q.ParamByName(QStringLiteral("SUBGRUPO")).SetAsString(d.subgrupo);
        q.ParamByName(QStringLiteral("CODIGOREL")).SetAsString(d.codigoRel);
        q.ParamByName(QStringLiteral("PERIODO")).SetAsString(d.periodo);
        q.Open();
        const bool existe = !q.Eof();
        const qint64 codigo = existe ? q.FieldByName(QStringLiteral("CODIGO"))->AsLargeInt() : 0;
        q.Close();

        // Columns written only when they have a value keep what the row had.
        QStringList colunas = {QStringLiteral("EXERCICIO"), QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"),
                               QStringLiteral("RELATORIO"), QStringLiteral("CODIGOREL"), QStringLiteral("PDF")};
        // colunas and valores run in parallel: the placeholders are positional, so a column added
        // to one list needs its value at the same place in the other.
        QVariantList valores = {d.exercicio, d.grupo, d.subgrupo, d.relatorio, d.codigoRel, pdf};
        if (!d.item.isEmpty()) {
            colunas << QStringLiteral("ITEM");
            valores << d.item.toInt();
        }
        if (!d.periodo.isEmpty()) {
            colunas << QStringLiteral("PERIODO");
            valores << d.periodo;
        }
        if (!d.entidade.isEmpty()) {
            colunas << QStringLiteral("ENTIDADE");
            valores << d.entidade;
        }
        if (existe) {
            QStringList sets;
            for (const QString &c : colunas)
                sets << c + QStringLiteral(" = ?");
            // The row's code goes last to match the final "?" in the WHERE. With a period and an
            // entity but no item, that makes 8 columns and 9 values.
            valores << codigo;
            conexao.ExecutePositional(QStringLiteral("UPDATE TAB_TRANSP_WEB SET ") + sets.join(QStringLiteral(", ")) +
                                          QStringLiteral(" WHERE CODIGO = ?"),
                                      valores);
        } else {
            colunas << QStringLiteral("CODIGO");
            valores << 0;
            const QStringList opcionais =
                colunasPresentes(conexao, {QStringLiteral("PK_TAB_TRANSP_WEB"), QStringLiteral("DB")});
            if (opcionais.contains(QStringLiteral("PK_TAB_TRANSP_WEB"))) {
                colunas << QStringLiteral("PK_TAB_TRANSP_WEB");
                valores << -1;
            }
            if (opcionais.contains(QStringLiteral("DB"))) {
                colunas << QStringLiteral("DB");
                valores << numeroContexto(filtroAnd);
            }
            QStringList marcas;
            // One mark per column: the six fixed ones with CODIGO, PK_TAB_TRANSP_WEB and DB make
            // nine when item, period and entity are empty.
            for (int i = 0; i < colunas.size(); ++i)
                marcas << QStringLiteral("?");
            conexao.ExecutePositional(QStringLiteral("INSERT INTO TAB_TRANSP_WEB (") + colunas.join(QStringLiteral(", ")) +
                                          QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                      valores);
        }
        conexao.CommitFreeAndNil(tr);
        return true;
    } catch (const std::exception &e) {
        // tr is still null when the failure came before the transaction began. A rollback that
        // fails as well is swallowed, so the message reports the first error.
        if (tr) {
            try {
                conexao.RollbackFreeAndNil(tr);
            } catch (...) {
            }
        }
        w284::ui::message(w284::ui::MessageKind::Personalizada,
                          QStringLiteral("O seguinte erro ocorreu:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool PERGUNTA_PUBLICAR_WEB(TSQLConnection &conexao, const QString &codigoUsuario, const FiltroContexto &filtro,
                           const QString &chaveCripto)
{
    if (!PUBLICA_WEB_LIBERADA(conexao, codigoUsuario, filtro, chaveCripto))
        return false;
    const int r = w284::ui::message(w284::ui::MessageKind::Confirmacao, kPerguntaPublicar,
                                    w284::ui::mbYes | w284::ui::mbNo, kTituloPerguntaPublicar, {}, 0, w284::ui::mrNo);
    // Any answer other than Yes counts as a refusal.
    return r == w284::ui::mrYes;
}

bool PERGUNTA_PUBLICAR_WEB(TSQLConnection &conexao)
{
    return PERGUNTA_PUBLICAR_WEB(conexao, USUARIO_PUBLICACAO(), FiltroContexto::doPrograma(), Configuracoes::chaveCriptografia());
}

bool SALVA_WEB(TSQLConnection &conexao, const PublicacaoPortal &dados, const QString &codigoUsuario,
               const FiltroContexto &filtro, const QString &chaveCripto)
{
    // The && guarantees that nothing is written without a yes. False can mean not allowed,
    // declined or failed, so a caller cannot tell these apart from the result.
    return PERGUNTA_PUBLICAR_WEB(conexao, codigoUsuario, filtro, chaveCripto) && GRAVA_TRANSP_WEB(conexao, dados, filtro.and_);
}

bool SALVA_WEB(TSQLConnection &conexao, const PublicacaoPortal &dados)
{
    return SALVA_WEB(conexao, dados, USUARIO_PUBLICACAO(), FiltroContexto::doPrograma(), Configuracoes::chaveCriptografia());
}

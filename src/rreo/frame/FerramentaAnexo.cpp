/*
 * Runs one annex from command-line arguments, without windows, and turns the outcome into text
 * lines and a result code. `executa` first checks the request without touching the database, then
 * sets the configuration folder, opens the data module through `AbreModuloLote`, picks the entity
 * and runs the annex over a store that notes the saved keys and a context that redirects the
 * files. Process-wide state (the configuration variable and `EntidadeSelecionada`) is changed for
 * the run and put back by destructors, so the order of the local objects matters.
 */
#include "rreo/frame/FerramentaAnexo.h"

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/OpcoesFerramenta.h"
#include "rreo/frame/RegistroAnexos.h"

#include "platform/data/DataSet.h"
#include "shell/BaseDados.h"
#include "shell/ConexaoBanco.h"
#include "shell/ConfigPastas.h"
#include "shell/Exercicio.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <stdexcept>

namespace rreo {

namespace {

// The program's store, with the keys a run stored (in the order first stored).
class TabelasRegistradas : public IStoredTables {
public:
    // Keeps a reference only, so the wrapped store must outlive this object.
    explicit TabelasRegistradas(IStoredTables &base) : m_base(base) {}
    QStringList gravadas;

    bool exists(const QString &key) override { return m_base.exists(key); }
    bool load(const QString &key, TClientDataSet &cds) override { return m_base.load(key, cds); }
    void save(const QString &key, TClientDataSet &cds) override
    {
        // The base store writes first: a save that throws leaves its key out of `gravadas`. Keys
        // are noted in the form `chaveTabela` gives them, so a table saved twice is listed once.
        m_base.save(key, cds);
        const QString k = chaveTabela(key);
        if (!gravadas.contains(k))
            gravadas << k;
    }
    bool remove(const QString &key) override { return m_base.remove(key); }
    void saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables) override
    {
        m_base.saveTogether(tables);
        for (const auto &t : tables)
            if (!gravadas.contains(chaveTabela(t.first)))
                gravadas << chaveTabela(t.first);
    }
    // A write that is rolled back stored nothing, so names nothing.
    void emTransacao(const std::function<void()> &escreve) override
    {
        // The keys are copied before the write because `escreve` may save through this same object
        // and add to the list. The copy also brings back the keys noted before the transaction,
        // which a plain clear would lose.
        const QStringList antes = gravadas;
        try {
            m_base.emTransacao(escreve);
        } catch (...) {
            gravadas = antes;
            throw;
        }
    }

private:
    IStoredTables &m_base;
};

// The program's context, with the files going to the output folder when one
// was named: the PDF straight into it, and the import text file too, whatever
// the entity's export setting (the caller asked for the files).
class ContextoLote : public TContextoTdm {
public:
    ContextoLote(IStoredTables &tabelas, QString saida) : TContextoTdm(tabelas), m_saida(std::move(saida)) {}

    QString pastaPdf(const QString &exercicio) override
    {
        return m_saida.isEmpty() ? TContextoTdm::pastaPdf(exercicio) : m_saida;
    }
    // A named output folder switches the export on by itself; without one the inherited answer
    // decides.
    bool exportaLrf() override { return !m_saida.isEmpty() || TContextoTdm::exportaLrf(); }
    std::optional<QString> pastaExportacao() override
    {
        if (!m_saida.isEmpty())
            return m_saida;
        return TContextoTdm::pastaExportacao();
    }

private:
    QString m_saida;
};

// W284_CONFIG_DIR for the run, as it was afterwards.
class PastaConfiguracao {
public:
    // Both members read the variable before the body overwrites it, so the destructor has the
    // earlier state. An empty `pasta` changes nothing.
    explicit PastaConfiguracao(const QString &pasta)
        : m_tinha(qEnvironmentVariableIsSet("W284_CONFIG_DIR")), m_antes(qgetenv("W284_CONFIG_DIR"))
    {
        if (!pasta.isEmpty())
            qputenv("W284_CONFIG_DIR", QFile::encodeName(pasta));
    }
    ~PastaConfiguracao()
    {
        // A variable that was unset must be removed again: writing back the empty `m_antes` would
        // leave it set but empty, which `qEnvironmentVariableIsSet` tells apart.
        if (m_tinha)
            qputenv("W284_CONFIG_DIR", m_antes);
        else
            qunsetenv("W284_CONFIG_DIR");
    }

private:
    bool m_tinha;
    QByteArray m_antes;
};

struct Opcoes {
    QString config, anexo, periodo, unidade = QStringLiteral("1"), saida, listaOpcoes, entidade;
    bool sigap = false, ajuda = false, semExportacao = false;
    QList<QPair<QString, QString>> opcoes; // --opcao NOME=VALOR, in order
};

// Fills an `Opcoes` through pointers: `destinos` maps the option names to fields of the local `o`,
// so both must stay alive until the reader returns. An error text from the reader becomes
// `std::invalid_argument`, which `executa` reports as a wrong request.
Opcoes leOpcoes(const QStringList &args)
{
    Opcoes o;
    QStringList opcoes;
    DestinosOpcoes destinos;
    destinos.valores = {{QStringLiteral("--config"), &o.config},   {QStringLiteral("--anexo"), &o.anexo},
                        {QStringLiteral("--periodo"), &o.periodo}, {QStringLiteral("--unidade"), &o.unidade},
                        {QStringLiteral("--saida"), &o.saida},     {QStringLiteral("--opcoes"), &o.listaOpcoes},
                        {QStringLiteral("--entidade"), &o.entidade}};
    destinos.chaves = {{QStringLiteral("--sigap"), &o.sigap}, {QStringLiteral("--sem-exportacao"), &o.semExportacao}};
    destinos.repetidas = {{QStringLiteral("--opcao"), {&opcoes, QStringLiteral("NOME=VALOR")}}};
    if (const QString erro = LeOpcoesNomeadas(args, destinos, o.ajuda); !erro.isEmpty())
        throw std::invalid_argument(erro.toStdString());
    for (const QString &valor : std::as_const(opcoes)) {
        // The first "=" splits the pair, so "A=B=C" gives the name "A" and the value "B=C". An
        // index of -1 (no "=") or 0 (no name before it) is refused; an empty value is accepted.
        const int igual = valor.indexOf(QLatin1Char('='));
        if (igual <= 0)
            throw std::invalid_argument(
                QStringLiteral("--opcao espera NOME=VALOR, não \"%1\".").arg(valor).toStdString());
        o.opcoes.append({valor.left(igual).trimmed(), valor.mid(igual + 1).trimmed()});
    }
    return o;
}

// Returns 0 when done, 1 when the run failed and 2 when the request is wrong. The checks that need
// no database come first, so a mistyped annex, period or unit ends here before a folder is created
// or a connection opened.
int executa(const QStringList &argumentos, QTextStream &out, QTextStream &err)
{
    auto falhaPedido = [&](const QString &msg) {
        err << "w284-anexo: " << msg << "\n" << kUsoFerramentaAnexo << "\n";
        err.flush();
        return 2;
    };
    Opcoes o;
    try {
        o = leOpcoes(argumentos);
    } catch (const std::invalid_argument &e) {
        return falhaPedido(QString::fromUtf8(e.what()));
    }
    if (o.ajuda) {
        out << kUsoFerramentaAnexo << "\n";
        return 0;
    }
    // Listing an annex's options is a request of its own: it needs no period or configuration and
    // returns before those are checked.
    if (!o.listaOpcoes.trimmed().isEmpty()) {
        const DescricaoAnexo *lista = ProcuraAnexo(o.listaOpcoes);
        if (!lista)
            return falhaPedido(QStringLiteral("anexo desconhecido: \"%1\". Os anexos são %2.")
                                   .arg(o.listaOpcoes.trimmed(), CodigosAnexos()));
        // An annex may come without an `opcoes` function; that counts as an empty list, since
        // calling it unset would fail.
        const QList<OpcaoForm> opcoes = lista->opcoes ? lista->opcoes() : QList<OpcaoForm>();
        if (opcoes.isEmpty())
            out << QStringLiteral("O %1 (%2) não tem opções para --opcao.").arg(lista->codigo, lista->nome) << "\n";
        for (const OpcaoForm &op : opcoes)
            out << op.nome << "=" << op.valores << "\t" << op.descricao << "\n";
        out.flush();
        return 0;
    }
    if (o.anexo.trimmed().isEmpty())
        return falhaPedido(QStringLiteral("informe o anexo (--anexo), um de %1.").arg(CodigosAnexos()));
    const DescricaoAnexo *anexo = ProcuraAnexo(o.anexo);
    if (!anexo)
        return falhaPedido(QStringLiteral("anexo desconhecido: \"%1\". Os anexos são %2.")
                               .arg(o.anexo.trimmed(), CodigosAnexos()));
    if (!anexo->construido())
        return falhaPedido(QStringLiteral("o %1 (%2) ainda não está disponível nesta versão do programa.")
                               .arg(anexo->codigo, anexo->nome));
    const InterpretacaoPeriodo periodo = InterpretaPeriodo(*anexo, o.periodo);
    if (!periodo.periodo)
        return falhaPedido(periodo.erro);
    if (const QString erro = ConfereOpcoes(*anexo, o.opcoes); !erro.isEmpty())
        return falhaPedido(erro);
    PedidoAnexo pedido;
    pedido.periodo = *periodo.periodo;
    pedido.geraSigap = o.sigap;
    pedido.semExportacao = o.semExportacao;
    pedido.opcoes = o.opcoes;
    const QString unidade = o.unidade.trimmed();
    if (unidade == QLatin1String("1"))
        pedido.divisor = 1;
    else if (unidade == QLatin1String("1000"))
        pedido.divisor = 1000;
    else
        return falhaPedido(QStringLiteral("unidade inválida: \"%1\" (use 1 para R$ 1 ou 1000 para R$ milhares).")
                               .arg(o.unidade));

    if (!o.config.isEmpty() && !QFileInfo(o.config).isDir())
        return falhaPedido(QStringLiteral("a pasta de configuração \"%1\" não existe.").arg(o.config));
    QString saida;
    if (!o.saida.isEmpty()) {
        if (!QDir().mkpath(o.saida))
            return falhaPedido(QStringLiteral("não foi possível criar a pasta de saída \"%1\".").arg(o.saida));
        // Made absolute so the files go to the same place even if the working folder changes
        // during the run.
        saida = INCLUI_BARRA(QFileInfo(o.saida).absoluteFilePath());
    }

    // Must be declared before the module. Locals are destroyed in reverse order, so the entity is
    // restored first, then the module goes, and the configuration variable returns to its old
    // value last.
    PastaConfiguracao pastaConfig(o.config.isEmpty() ? QString() : QFileInfo(o.config).absoluteFilePath());
    // No exercise configured (the INI itself missing included) is no wrong
    // request but a run that cannot be made: told with the file and the key.
    if (const std::optional<QString> problema = PROBLEMA_ANO_CONFIGURADO()) {
        err << "w284-anexo: " << *problema << "\n";
        err.flush();
        return 1;
    }

    TInterfaceLote ui; // every message of the run from here on is recorded
    auto mostraMensagens = [&] {
        for (const TInterfaceLote::Mensagem &m : ui.mensagens()) {
            if (m.tipo == w284::ui::MessageKind::Informacao && m.texto.startsWith(kArquivoGerado))
                continue; // the file's line says it
            err << TInterfaceLote::linha(m) << "\n";
        }
        // Cleared after printing, so a second call does not repeat messages already shown.
        ui.limpaMensagens();
    };
    // The recorded messages come before the closing line, so the reader sees the cause first and
    // the failure after it.
    auto falhaExecucao = [&](const QString &msg) {
        mostraMensagens();
        err << "w284-anexo: " << msg << "\n";
        err.flush();
        return 1;
    };

    QString erroModulo;
    const std::unique_ptr<Tdm> modulo = AbreModuloLote(erroModulo);
    if (!modulo)
        return falhaExecucao(erroModulo);
    // The entity chosen in the main window (a chamber), for this run only.
    struct Entidade {
        // Copied when the object is created, ahead of the assignment below. The destructor puts it
        // back on every way out of the function, the early returns included.
        QString antes = EntidadeSelecionada;
        ~Entidade() { EntidadeSelecionada = antes; }
    } entidadeAntes;
    if (!o.entidade.trimmed().isEmpty()) {
        bool numero = false;
        const int codigo = o.entidade.trimmed().toInt(&numero);
        QString tipo;
        bool existe = false;
        // Text that is not a whole number skips the query and leaves `existe` false, so it gets
        // the same answer as a code the table does not hold.
        if (numero) {
            TSQLQuery q;
            q.SetSQLConnection(&modulo->Conexao);
            q.SQL.SetText(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
            q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo);
            q.Open();
            existe = !q.Eof();
            tipo = existe ? q.Fields()[0]->AsString().trimmed() : QString();
            q.Close();
        }
        if (!existe)
            return falhaPedido(QStringLiteral("a entidade \"%1\" não existe na tabela de entidades (TABEMPRESA).")
                                   .arg(o.entidade.trimmed()));
        // The RREO list prints only annex XIII for a chamber (the others
        // get a notice, not a statement).
        if (tipo == QLatin1String("2") && anexo->codigo.startsWith(QLatin1String("RREO"))
            && anexo->codigo != QLatin1String("RREO13"))
            return falhaPedido(QStringLiteral("a entidade %1 é uma câmara: do RREO ela publica só o RREO13.")
                                   .arg(codigo));
        // Stored as the converted number, so an input such as "007" selects entity "7".
        EntidadeSelecionada = QString::number(codigo);
    }

    // Declared outside the `try` because the report below runs after a failure too: files and
    // tables finished before the error are still listed.
    ResultadoAnexo r;
    QStringList gravadas;
    try {
        TTabelasTdm tabelasPrograma;
        TabelasRegistradas tabelas(tabelasPrograma);
        ContextoLote contexto(tabelas, saida);
        try {
            r = anexo->executa(pedido, contexto, ui);
        } catch (...) {
            // `tabelas` is destroyed when the exception leaves the outer block, so its keys must
            // be copied out before the rethrow.
            gravadas = tabelas.gravadas;
            throw;
        }
        gravadas = tabelas.gravadas;
    } catch (const EAbort &) {
    } catch (const EDatabaseError &e) {
        err << "w284-anexo: " << e.message() << "\n";
    } catch (const std::exception &e) {
        err << "w284-anexo: " << QString::fromUtf8(e.what()) << "\n";
    }

    // A path is printed only if the file is really on disk: a run can name a file and then fail
    // before it is in place.
    if (!r.pdf.isEmpty() && QFileInfo::exists(r.pdf))
        out << "PDF: " << QDir::toNativeSeparators(r.pdf) << "\n";
    if (!r.arquivoTexto.isEmpty() && QFileInfo::exists(r.arquivoTexto))
        out << "Arquivo: " << QDir::toNativeSeparators(r.arquivoTexto) << "\n";
    for (const QString &t : gravadas)
        out << "Tabela: " << t << "\n";
    out.flush();

    const QStringList erros = ui.erros();
    // Two conditions must hold for success: the annex says it completed and no error was recorded
    // in `ui`. A run that reports completion after showing an error therefore still returns 1.
    if (!r.concluido || !erros.isEmpty())
        return falhaExecucao(QStringLiteral("a impressão do %1 (%2) não foi concluída.")
                                 .arg(anexo->codigo, pedido.periodo.descricao()));
    mostraMensagens();
    err.flush();
    return 0;
}

} // namespace

// Sets `erro` and returns null on each refusal. The module built here is held by the local
// pointer, so a refusal after its construction also destroys it.
std::unique_ptr<Tdm> AbreModuloLote(QString &erro)
{
    // The code works through the global `dm`, so a second module in the same process is refused
    // instead of competing with the first.
    if (dm) {
        erro = QStringLiteral("o módulo de dados do programa já está em uso neste processo.");
        return nullptr;
    }
    // A configuration without a usable year is told as such, before any
    // connection names a database file built from it.
    if (const std::optional<QString> problema = PROBLEMA_ANO_CONFIGURADO()) {
        erro = *problema;
        return nullptr;
    }
    std::unique_ptr<Tdm> modulo;
    try {
        modulo = std::make_unique<Tdm>();
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
        return nullptr;
    }
    modulo->EmLote = true;
    // Construction can succeed without a connection, so the state is tested separately and the
    // message names the year and the database path that were tried.
    if (!modulo->Conexao.Connected()) {
        const QString ano = ConexaoBanco::anoConfigurado();
        erro = QStringLiteral("não foi possível conectar com a base de dados do exercício %1 (%2).")
                   .arg(ano, QDir::toNativeSeparators(ConexaoBanco::caminhoBanco(QStringLiteral("B"), ano)));
        return nullptr;
    }
    // A file of another exercise under this year's name: every run refuses
    // it before it reads or writes anything.
    if (const std::optional<QString> divergente = EXERCICIO_DIVERGENTE_EXECUCAO(ExercicioConexao)) {
        erro = *divergente;
        return nullptr;
    }
    // The previous exercise is optional: a failure to open it is swallowed and the module is
    // returned all the same.
    try {
        // The previous exercise, as the main window opens it: when missing,
        // its handler tells so and the annexes run without it.
        modulo->ConexaoAnt.Open();
    } catch (...) {
    }
    return modulo;
}

// The last barrier for exceptions: what `executa` did not handle, from argument reading to the
// destructors' end, becomes a message and result 1.
int ExecutaFerramentaAnexo(const QStringList &argumentos, QTextStream &saida, QTextStream &erros)
{
    try {
        return executa(argumentos, saida, erros);
    } catch (const std::exception &e) {
        erros << "w284-anexo: " << QString::fromUtf8(e.what()) << "\n";
    } catch (...) {
        erros << "w284-anexo: erro inesperado.\n";
    }
    erros.flush();
    return 1;
}

} // namespace rreo

/*
 * Runs a whole SIGAP export from the command line, turning each outcome into console lines and an
 * exit code. The options become a period, the selected entity fills the context, and a preliminary
 * check can stop the run before an annex is printed. The annexes are then run and each result is
 * recorded in the request: which annexes are ready and which did not complete. GeraArquivosSigap
 * works from that request, so it must come after the last annex result. Exceptions are caught only
 * in the outermost function.
 */
#include "exports/sigap/FerramentaSigap.h"

#include "exports/sigap/AnexosSigap.h"
#include "exports/sigap/ConfiguracaoSigap.h"
#include "exports/sigap/EntidadeSigap.h"
#include "exports/sigap/GeracaoSigap.h"
#include "platform/data/DataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/OpcoesFerramenta.h"
#include "rreo/frame/InterfaceLote.h"
#include "shell/BaseDados.h"
#include "shell/ConexaoBanco.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <optional>

namespace sigap {

namespace {

// The option texts as typed, not yet validated; periodoDasOpcoes checks tipo and ref, and executa
// resolves saida.
struct Opcoes {
    QString tipo, ref, saida;
    bool ajuda = false;
};

// The parser writes straight into the fields of the local o through the pointers given to it. Its
// returned text is the verdict: empty means success, and otherwise the caller finds the reason in
// erro.
std::optional<Opcoes> leOpcoes(const QStringList &args, QString &erro)
{
    Opcoes o;
    erro = rreo::LeOpcoesNomeadas(args,
                                  {{QStringLiteral("--tipo"), &o.tipo},
                                   {QStringLiteral("--ref"), &o.ref},
                                   {QStringLiteral("--saida"), &o.saida}},
                                  o.ajuda);
    if (!erro.isEmpty())
        return std::nullopt;
    return o;
}

// The period the options name, or the reason they do not.
std::optional<Periodo> periodoDasOpcoes(const Opcoes &o, QString &erro)
{
    // Case and surrounding spaces are ignored, so " bim " is taken as BIM.
    const QString tipo = o.tipo.trimmed().toUpper();
    Periodo p;
    if (tipo == QLatin1String("BIM"))
        p.tipo = TipoReferencia::Bimestre;
    else if (tipo == QLatin1String("QUA"))
        p.tipo = TipoReferencia::Quadrimestre;
    else if (tipo == QLatin1String("SEM"))
        p.tipo = TipoReferencia::Semestre;
    else if (tipo == QLatin1String("MES"))
        p.tipo = TipoReferencia::Mensal;
    else {
        // A missing type and an unknown one get different messages, the second quoting what was
        // typed.
        erro = o.tipo.trimmed().isEmpty() ? QStringLiteral("informe o tipo do período (--tipo BIM, QUA, SEM ou MES).")
                                          : QStringLiteral("tipo de período inválido: \"%1\" (use BIM, QUA, SEM ou MES).").arg(o.tipo);
        return std::nullopt;
    }
    bool ok = false;
    const int ref = o.ref.trimmed().toInt(&ok);
    // The upper limit comes from the period list of the chosen type, so the check and the message
    // follow that list without a number of their own.
    const int n = int(ListaPeriodos(p.tipo).size());
    if (!ok || ref < 1 || ref > n) {
        erro = QStringLiteral("período inválido: \"%1\" (para %2 use 1 a %3).").arg(o.ref, tipo).arg(n);
        return std::nullopt;
    }
    // The user counts from 1 and the index from 0: --ref 3 becomes index 2.
    p.indice = ref - 1;
    return p;
}

// The generation run's messages on the error output (a batch answers every
// question with its default).
class MensagensNaSaida : public w284::ui::MessageSink {
public:
    // Keeps a reference to the stream, which must outlive the sink.
    explicit MensagensNaSaida(QTextStream &err) : m_err(err) {}
    int show(const w284::ui::MessageRequest &r) override
    {
        QString t = r.text;
        // The CR LF pair is replaced before the lone CR. Together with simplified(), this puts a
        // message of several lines on a single line of output.
        t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
        m_err << r.caption << ": " << t.simplified() << "\n";
        m_err.flush();
        // Nobody is there to answer, so the default button is returned, or OK when the message
        // names none.
        return r.defaultButton != w284::ui::mrNone ? r.defaultButton : w284::ui::mrOk;
    }

private:
    QTextStream &m_err;
};

// Steps run from cheapest to most costly: options, module, context, check, annexes, files. Each
// early return ends the run with its exit code, and medidas may be null when no timing is wanted.
int executa(const QStringList &argumentos, QTextStream &out, QTextStream &err,
            MedidasSigap *medidas)
{
    // For errors in the request: prints the usage line too and yields exit code 2.
    auto falhaPedido = [&](const QString &msg) {
        err << "w284-exporta sigap: " << msg << "\n" << kUsoFerramentaSigap << "\n";
        err.flush();
        return 2;
    };
    // For a valid request that could not be carried out: no usage line, exit code 1.
    auto falhaExecucao = [&](const QString &msg) {
        err << "w284-exporta sigap: " << msg << "\n";
        err.flush();
        return 1;
    };
    QString erro;
    const std::optional<Opcoes> o = leOpcoes(argumentos, erro);
    if (!o)
        return falhaPedido(erro);
    // Tested before the period, so help can be asked for without --tipo or --ref.
    if (o->ajuda) {
        out << kUsoFerramentaSigap << "\n";
        return 0;
    }
    const std::optional<Periodo> periodo = periodoDasOpcoes(*o, erro);
    if (!periodo)
        return falhaPedido(erro);
    QString erroModulo;
    // The module holds the connection used to read the entity, and as a local it stays open until
    // this function returns.
    const std::unique_ptr<Tdm> modulo = rreo::AbreModuloLote(erroModulo);
    if (!modulo)
        return falhaExecucao(erroModulo);

    const EntidadeSigap entidade = LeEntidadeSigap(modulo->Conexao, EntidadeSelecionada);
    ContextoSigap ctx;
    // The layout depends on the entity's year, and it must be set before the default folder is
    // looked up and the annexes' readiness is tested, since both take it.
    ctx.layout = LayoutDoExercicio(entidade.Exercicio.toInt());
    ctx.CodEntidade = entidade.CodEntidade;
    ctx.Exercicio = entidade.Exercicio;
    ctx.camara = entidade.camara;
    // The context keeps only a pointer to these tables, so they must live as long as ctx is used.
    rreo::TTabelasTdm tabelas;
    ctx.tabelas = &tabelas;

    QString pastaBase = o->saida;
    // A relative --saida is resolved against the current directory. Without the option, the folder
    // stored for this layout is used.
    if (!pastaBase.isEmpty())
        pastaBase = QFileInfo(pastaBase).absoluteFilePath();
    else
        pastaBase = LePastaSigap(ctx.layout).trimmed();
    if (pastaBase.isEmpty())
        return falhaPedido(QStringLiteral("informe a pasta de saída (--saida) ou grave-a no formulário do SIGAP."));

    PedidoGeracao pedido;
    pedido.rreo = periodo->tipo == TipoReferencia::Bimestre;
    pedido.pastaBase = pastaBase;
    pedido.periodo = *periodo;
    // What would refuse the files refuses the run before its first annex.
    {
        // The sink is in force only inside this block; the generation step below installs its own.
        w284::ui::ScopedMessageSink mensagens(std::make_shared<MensagensNaSaida>(err));
        if (!VerificaGeracao(ctx, pedido))
            return falhaExecucao(QStringLiteral("nenhum anexo foi impresso e nenhum arquivo foi gerado."));
    }

    // The annex runs side by side, each with the SIGAP copies on, told in the
    // period's order as they end. Ready is what this run printed; an annex
    // it did not print goes by what the store holds for the period; one whose
    // print failed is not ready, whatever the store still holds under its key.
    QElapsedTimer relogio;
    relogio.start();
    // Starting values taken from the store, indexed by annex. The results below overwrite the
    // entries of the period's annexes that run or turn out to be unavailable.
    for (int a = 0; a < kNumAnexos; ++a)
        pedido.prontos[a] = ProntoNoArmazem(Anexo(a), *periodo, ctx.layout, tabelas);
    const QList<Anexo> anexos = AnexosDoPeriodo(*periodo);
    QList<rreo::ExecucaoLista> lista;
    QList<int> daLista; // each run's place in `anexos`
    // An annex with no run to offer is left out of lista, so positions in lista and in anexos can
    // differ; daLista maps the first to the second.
    for (int i = 0; i < anexos.size(); ++i)
        if (const std::optional<rreo::ExecucaoLista> e = ExecucaoAnexoSigap(anexos.at(i), *periodo)) {
            lista << *e;
            daLista << i;
        }
    // Only clears the ready flag. The annex does not join naoConcluidos, so it does not trigger
    // the last failure exit below.
    auto indisponivel = [&](Anexo anexo) {
        err << "w284-exporta sigap: o " << CodigoAnexo(anexo) << " não está disponível; seu arquivo não será gerado.\n";
        pedido.prontos[int(anexo)] = false;
    };
    // A run that completed over the tables of one that did not in this run
    // (RREO XIV's summary over annex VII's) printed figures the export cannot
    // stand behind: its file is kept as it was, like the failed one's.
    QStringList falhos;
    // Returns the first failed annex whose tables this one reads, or an empty text. It sees only
    // failures already told, so a source has to come before its readers in the list.
    auto fonteFalha = [&](const QString &codigo) -> QString {
        if (const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(codigo))
            for (const QString &f : d->leTabelasDe)
                if (falhos.contains(f))
                    return f;
        return {};
    };
    int contados = 0; // annexes of the period told so far
    // Reports the annexes without a run that sit before position fim, keeping the messages in
    // period order. With three annexes and no run for the second, daLista is {0, 2}: when the
    // second run is told, contados is 1, the middle annex is reported, and contados reaches 2, the
    // place of the annex being told.
    auto indisponiveisAte = [&](int fim) {
        for (; contados < fim; ++contados)
            if (!daLista.contains(contados))
                indisponivel(anexos.at(contados));
    };
    const std::vector<rreo::ResultadoLista> execucoes =
        rreo::ExecutaLista(lista, {}, [&](int k, const rreo::ResultadoLista &r) {
            // This must come before contados is used: it brings the counter to this run's own
            // place in anexos. It relies on the callbacks arriving in list order.
            indisponiveisAte(daLista.at(k));
            const Anexo anexo = anexos.at(contados++);
            const ResultadoAnexoSigap ra = ResultadoDaExecucao(lista.at(k), r);
            // Looked up only for a completed run; one that did not complete is reported for its
            // own failure.
            const QString fonte = ra.concluido ? fonteFalha(lista.at(k).codigo) : QString();
            if (!ra.disponivel) {
                indisponivel(anexo);
            } else if (!ra.concluido) {
                falhos << lista.at(k).codigo;
                for (const QString &m : ra.mensagens)
                    err << m << "\n";
                err << "w284-exporta sigap: a impressão do " << CodigoAnexo(anexo) << " não foi concluída; o arquivo "
                    << NomeArquivoAnexo(anexo, *periodo) << " não será gerado (o anterior é mantido).\n";
                pedido.naoConcluidos << anexo;
                pedido.prontos[int(anexo)] = false;
            } else if (!fonte.isEmpty()) {
                // Added to the failed ones as well, so an annex that reads this one's tables is
                // held back in turn.
                falhos << lista.at(k).codigo;
                err << "w284-exporta sigap: o arquivo " << NomeArquivoAnexo(anexo, *periodo) << " não será gerado: o "
                    << CodigoAnexo(anexo) << " lê as tabelas do " << fonte
                    << ", cuja impressão não foi concluída (o anterior é mantido).\n";
                pedido.naoConcluidos << anexo;
                pedido.prontos[int(anexo)] = false;
            } else {
                // Asked again after the run, replacing the answer taken from the store before it.
                pedido.prontos[int(anexo)] = ProntoAposExecucao(anexo, *periodo, ctx.layout, tabelas);
                out << "Anexo: " << CodigoAnexo(anexo) << " (" << ra.periodo << ")\n";
            }
            // Both streams are flushed after each annex, so progress shows as it happens and the
            // two outputs stay in step.
            out.flush();
            err.flush();
        });
    // Reports annexes without a run that come after the last one that ran, or all of them when
    // lista is empty.
    indisponiveisAte(anexos.size());
    if (medidas) {
        medidas->anexos = relogio.nsecsElapsed() / 1e9;
        // Results are in the same order as lista, so one index gives the code and its times.
        for (size_t k = 0; k < execucoes.size(); ++k)
            medidas->execucoes.push_back({lista.at(int(k)).codigo, execucoes[k].segundos, execucoes[k].segundosCpu});
    }
    out.flush();
    err.flush();

    // Restarted so that escrita leaves out the time of the annex runs.
    relogio.restart();
    ResultadoGeracao r;
    {
        w284::ui::ScopedMessageSink mensagens(std::make_shared<MensagensNaSaida>(err));
        r = GeraArquivosSigap(ctx, pedido);
    }
    if (medidas)
        medidas->escrita = relogio.nsecsElapsed() / 1e9;
    // Written files are listed even when others failed, before the exit code is decided.
    for (const ResultadoArquivo &a : r.arquivos)
        if (a.gerado)
            out << "Arquivo: " << QDir::toNativeSeparators(a.caminho) << "\n";
    for (const QString &n : r.indisponiveis)
        err << "w284-exporta sigap: o arquivo do " << n << " ainda não está disponível nesta versão.\n";
    out.flush();
    if (!r.executada)
        return falhaExecucao(QStringLiteral("nenhum arquivo foi gerado."));
    // Some files failed: the message depends on whether at least one other was written, since
    // otherwise all the previous files are still in place.
    if (!r.falhas().isEmpty()) {
        bool algumGravado = false;
        for (const ResultadoArquivo &a : r.arquivos)
            algumGravado = algumGravado || a.gerado;
        return falhaExecucao(algumGravado
                                 ? QStringLiteral("arquivos não substituídos: %1.").arg(r.falhas().join(QStringLiteral(", ")))
                                 : QStringLiteral("nenhum arquivo foi gravado (os anteriores foram mantidos); falharam: %1.")
                                       .arg(r.falhas().join(QStringLiteral(", "))));
    }
    // Even when every attempted file was written, an annex that did not complete makes the run end
    // with 1. File failures are tested first, so their message wins when both happen.
    if (!pedido.naoConcluidos.isEmpty()) {
        QStringList nomes;
        for (const Anexo a : pedido.naoConcluidos)
            nomes << NomeArquivoAnexo(a, *periodo);
        return falhaExecucao(QStringLiteral("não foram gerados, por não ter sido concluída a impressão do seu anexo: %1 "
                                            "(os arquivos anteriores foram mantidos).")
                                 .arg(nomes.join(QStringLiteral(", "))));
    }
    return 0;
}

} // namespace

// Turns whatever executa throws into one line and exit code 1, without the usage text. The
// database error has its own handler because its message is read through message(), and it stands
// before the general ones so that they cannot take it first.
int ExecutaFerramentaSigap(const QStringList &argumentos, QTextStream &saida, QTextStream &erros,
                           MedidasSigap *medidas)
{
    try {
        return executa(argumentos, saida, erros, medidas);
    } catch (const EDatabaseError &e) {
        erros << "w284-exporta sigap: " << e.message() << "\n";
    } catch (const std::exception &e) {
        erros << "w284-exporta sigap: " << QString::fromUtf8(e.what()) << "\n";
    } catch (...) {
        erros << "w284-exporta sigap: erro inesperado.\n";
    }
    erros.flush();
    return 1;
}

} // namespace sigap

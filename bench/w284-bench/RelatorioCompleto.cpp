#include "RelatorioCompleto.h"

#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "sqlset/fb/FbContagem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

using namespace rreo;

namespace bench {

namespace {

// The program's context with the PDFs and import files in a scratch folder,
// as w284-anexo --saida writes them.
class ContextoBench : public TContextoTdm {
public:
    ContextoBench(IStoredTables &tabelas, QString saida) : TContextoTdm(tabelas), m_saida(std::move(saida)) {}
    QString pastaPdf(const QString &) override { return m_saida; }
    bool exportaLrf() override { return true; }
    std::optional<QString> pastaExportacao() override { return m_saida; }
    bool publica(const PublicacaoPortal &) override { return false; }

private:
    QString m_saida;
};

void linha(const QByteArray &nome, const QString &valor)
{
    std::printf("%s: %s\n", nome.constData(), valor.toLocal8Bit().constData());
    std::fflush(stdout);
}

struct Medida {
    bool concluido = false;
    double segundos = 0;
    double cpu = 0;
    qint64 comandos = 0;
};

// The process's processor seconds (user and system, every thread: the
// embedded database runs inside it). On a shared machine the wall time
// carries the other processes' load; this does not.
double cpuSegundos()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

Medida executaUm(const DescricaoAnexo &a, const PedidoAnexo &pedido, TContextoAnexo &contexto, TInterfaceLote &ui,
                 const QByteArray &nome)
{
    ui.limpaMensagens();
    const qint64 antes = fb::statementsExecuted();
    const double cpuAntes = cpuSegundos();
    QElapsedTimer t;
    t.start();
    ResultadoAnexo r;
    try {
        r = a.executa(pedido, contexto, ui);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "w284-bench: %s: %s\n", nome.constData(), e.what());
    }
    Medida m{r.concluido, t.nsecsElapsed() / 1e9, cpuSegundos() - cpuAntes, fb::statementsExecuted() - antes};
    if (!m.concluido)
        for (const QString &msg : ui.erros())
            std::fprintf(stderr, "w284-bench: %s: %s\n", nome.constData(), msg.toLocal8Bit().constData());
    return m;
}

// Every built annex of the catalogue whose code starts with `prefixo`, in the
// catalogue's order (RGF annex VII reads what I to VI stored), each for the
// period `periodoDe` gives it.
int executaCompleto(const QString &prefixo, const std::function<PeriodoAnexo(const DescricaoAnexo &)> &periodoDe,
                    const std::function<void(TContextoAnexo &, TInterfaceLote &)> &antes = {})
{
    QTemporaryDir saida;
    const QString pasta = saida.path() + QLatin1Char('/');
    TTabelasTdm tabelas;
    ContextoBench contexto(tabelas, pasta);
    TInterfaceLote ui;
    if (antes)
        antes(contexto, ui);
    const QByteArray grupo = prefixo.toLower().toLatin1();
    QStringList ausentes;
    int falhas = 0, feitos = 0;
    qint64 comandosTotal = 0;
    const double cpuInicio = cpuSegundos();
    QElapsedTimer total;
    total.start();
    for (const DescricaoAnexo &a : CatalogoAnexos()) {
        if (!a.codigo.startsWith(prefixo))
            continue;
        if (!a.construido()) {
            ausentes << a.codigo;
            continue;
        }
        const QByteArray nome = grupo + '_' + a.codigo.toLower().toLatin1();
        PedidoAnexo pedido;
        pedido.periodo = periodoDe(a);
        const Medida m = executaUm(a, pedido, contexto, ui, nome);
        comandosTotal += m.comandos;
        linha(nome + "_s", QString::number(m.segundos, 'f', 3));
        linha(nome + "_cpu_s", QString::number(m.cpu, 'f', 3));
        linha(nome + "_statements", QString::number(m.comandos));
        if (m.concluido) {
            ++feitos;
        } else {
            ++falhas;
            linha(nome + "_status", QStringLiteral("falhou"));
        }
    }
    linha(grupo + "_annexes_printed", QString::number(feitos));
    linha(grupo + "_missing", ausentes.isEmpty() ? QStringLiteral("nenhum") : ausentes.join(QLatin1Char(',')));
    linha(grupo + "_statements", QString::number(comandosTotal));
    linha(grupo + "_total_s", QString::number(total.nsecsElapsed() / 1e9, 'f', 3));
    linha(grupo + "_total_cpu_s", QString::number(cpuSegundos() - cpuInicio, 'f', 3));
    return falhas;
}

} // namespace

int executaRREOCompleto(int bimestre)
{
    return executaCompleto(QStringLiteral("RREO"), [bimestre](const DescricaoAnexo &a) {
        return a.periodos.contains(TipoPeriodo::Bimestre) ? PeriodoAnexo{TipoPeriodo::Bimestre, bimestre}
                                                          : PeriodoAnexo{TipoPeriodo::Exercicio, 1};
    });
}

int executaRGFCompleto(int quadrimestre)
{
    auto rreo3 = [quadrimestre](TContextoAnexo &contexto, TInterfaceLote &ui) {
        const DescricaoAnexo *a = ProcuraAnexo(QStringLiteral("RREO3"));
        if (!a || !a->construido())
            return;
        PedidoAnexo pedido;
        pedido.periodo = {TipoPeriodo::Bimestre, 2 * quadrimestre};
        const Medida m = executaUm(*a, pedido, contexto, ui, "rgf_rreo3");
        linha("rgf_rreo3_s", QString::number(m.segundos, 'f', 3));
        if (!m.concluido)
            linha("rgf_rreo3_status", QStringLiteral("falhou"));
    };
    return executaCompleto(
        QStringLiteral("RGF"),
        [quadrimestre](const DescricaoAnexo &a) {
            return a.periodos.contains(TipoPeriodo::Quadrimestre) ? PeriodoAnexo{TipoPeriodo::Quadrimestre, quadrimestre}
                                                                  : PeriodoAnexo{TipoPeriodo::Exercicio, 1};
        },
        rreo3);
}

} // namespace bench

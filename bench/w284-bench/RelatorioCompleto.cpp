/*
 * Times a whole RREO or RGF printed in this process and compares it with the floors of its
 * engines. Both entry points give executaCompleto a code prefix and a function that picks each
 * annex's period; it times the floors, prints the built annexes through executaUm, times the
 * floors again and prints the ratios. The figures are differences between two readings of running
 * totals (statements, stages, processor time), so the annexes have to run one at a time. All the
 * annexes of a report share one context and its stored tables, which is why their order matters.
 */
#include "RelatorioCompleto.h"

#include "Motores.h"

#include "platform/medida/Etapas.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/fb/FbContagem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <map>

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

// Where a print's time went: its report (layout and PDF), import file,
// stored tables (packets, reads, writes, commit) and connections, each as
// the program counts them (platform/medida/Etapas.h), and the rest, its
// engine (with its form's own steps).
constexpr int kPartes = w284::medida::kEtapas + 1;
// The order must follow the stage numbers of Etapas.h, with the engine last at kPartes - 1. A
// stage added there without a name here would leave a null pointer at the end of this array.
const char *const kNomesPartes[kPartes] = {"report", "file", "tables", "connection", "engine"};

// In what executaUm returns, partes adds up to segundos and partesCpu to cpu, rounding aside,
// because the last entry of each is the remainder.
struct Medida {
    bool concluido = false;
    double segundos = 0;
    double cpu = 0;
    qint64 comandos = 0;
    double partes[kPartes] = {};    // wall
    double partesCpu[kPartes] = {}; // processor
};

// Runs one annex between two sets of readings and returns the differences. An exception from the
// annex is printed and goes no further, so the caller still gets the time spent.
Medida executaUm(const DescricaoAnexo &a, const PedidoAnexo &pedido, TContextoAnexo &contexto, TInterfaceLote &ui,
                 const QByteArray &nome)
{
    ui.limpaMensagens();
    const qint64 antes = fb::statementsExecuted();
    const w284::medida::Totais etapasAntes = w284::medida::totais();
    const double cpuAntes = cpuSegundos();
    QElapsedTimer t;
    t.start();
    ResultadoAnexo r;
    try {
        r = a.executa(pedido, contexto, ui);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "w284-bench: %s: %s\n", nome.constData(), e.what());
    }
    // The values follow the field order of Medida, so reordering its fields would silently swap
    // figures. The wall clock is read here, before the stage totals are collected.
    Medida m{r.concluido, t.nsecsElapsed() / 1e9, cpuSegundos() - cpuAntes, fb::statementsExecuted() - antes, {}, {}};
    const w284::medida::Totais depois = w284::medida::totais();
    // The engine's part starts as the whole and loses each stage in the loop: of 10 s, with 3, 1,
    // 2 and 0.5 s in the four stages, 3.5 s stay with the engine.
    m.partes[kPartes - 1] = m.segundos;
    m.partesCpu[kPartes - 1] = m.cpu;
    for (int i = 0; i < w284::medida::kEtapas; ++i) {
        m.partes[i] = depois.segundos[i] - etapasAntes.segundos[i];
        m.partesCpu[i] = depois.cpu[i] - etapasAntes.cpu[i];
        m.partes[kPartes - 1] -= m.partes[i];
        m.partesCpu[kPartes - 1] -= m.partesCpu[i];
    }
    // The messages have to be read before the next call, which clears them.
    if (!m.concluido)
        for (const QString &msg : ui.erros())
            std::fprintf(stderr, "w284-bench: %s: %s\n", nome.constData(), msg.toLocal8Bit().constData());
    return m;
}

struct Piso {
    double segundos = 0;
    double cpu = 0;
};

// The floors of the engines of the annexes `codigos`, each engine's once, by
// annex, for the period `periodo` of the whole report. The connections are
// held, as a print run holds them.
std::map<QString, Piso> medePisos(Ambiente &amb, const QStringList &codigos, int periodo)
{
    TSQLConnection::Hold seguraAtual(&amb.atual), seguraAnterior(&amb.anterior);
    std::map<QString, Piso> r;
    for (const Motor &m : motores()) {
        // An annex none of whose engines has a floor gets no entry in the map, and executaCompleto
        // relies on that to skip it.
        if (!m.piso || !codigos.contains(m.anexo))
            continue;
        // An engine may number its periods differently from the report; its own function then
        // translates the number, otherwise the report's number is used as it is.
        const int p = m.periodoDoRelatorio ? m.periodoDoRelatorio(periodo) : periodo;
        const double cpu = cpuSegundos();
        QElapsedTimer t;
        t.start();
        m.piso(amb, p);
        // The first engine of an annex creates a zeroed entry and the others add to it: floors of
        // 0.2 s and 0.3 s give the annex 0.5 s.
        Piso &x = r[m.anexo];
        x.segundos += t.nsecsElapsed() / 1e9;
        x.cpu += cpuSegundos() - cpu;
    }
    return r;
}

// 10 against 4 gives "2.50"; a floor of zero gives "0.00" instead of a division by zero.
QString razao(double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); }

// Every built annex of the catalogue whose code starts with `prefixo`, in the
// catalogue's order (RGF annex VII reads what I to VI stored), each for the
// period `periodoDe` gives it; the floors of their engines for the report's
// period `periodo` before and after them.
int executaCompleto(Ambiente &amb, int periodo, const QString &prefixo,
                    const std::function<PeriodoAnexo(const DescricaoAnexo &)> &periodoDe,
                    const std::function<void(TContextoAnexo &, TInterfaceLote &)> &antes = {})
{
    QTemporaryDir saida;
    const QString pasta = saida.path() + QLatin1Char('/');
    TTabelasTdm tabelas;
    ContextoBench contexto(tabelas, pasta);
    TInterfaceLote ui;
    // Runs on the same context as the annexes, so they can use what it stores, and before the
    // total's clocks start, so its time stays out of the report's.
    if (antes)
        antes(contexto, ui);
    const QByteArray grupo = prefixo.toLower().toLatin1();
    QStringList ausentes, impressos;
    for (const DescricaoAnexo &a : CatalogoAnexos())
        if (a.codigo.startsWith(prefixo))
            (a.construido() ? impressos : ausentes) << a.codigo;
    // Taken before the total's clocks start, as the second round is taken after they are read, so
    // neither counts as printing time.
    const std::map<QString, Piso> pisosAntes = medePisos(amb, impressos, periodo);
    std::map<QString, Medida> medidas;
    // Only its two arrays are used, as the sums of each part over all the annexes.
    Medida partes;
    int falhas = 0, feitos = 0;
    qint64 comandosTotal = 0;
    const double cpuInicio = cpuSegundos();
    QElapsedTimer total;
    total.start();
    for (const DescricaoAnexo &a : CatalogoAnexos()) {
        // The catalogue is walked again, not the list of codes, because the run needs the annex's
        // description.
        if (!impressos.contains(a.codigo))
            continue;
        const QByteArray nome = grupo + '_' + a.codigo.toLower().toLatin1();
        PedidoAnexo pedido;
        pedido.periodo = periodoDe(a);
        const Medida m = executaUm(a, pedido, contexto, ui, nome);
        // Kept for a failed annex too: its time and statements stay in its ratio and in the
        // totals.
        medidas[a.codigo] = m;
        comandosTotal += m.comandos;
        linha(nome + "_s", QString::number(m.segundos, 'f', 3));
        linha(nome + "_cpu_s", QString::number(m.cpu, 'f', 3));
        linha(nome + "_statements", QString::number(m.comandos));
        for (int i = 0; i < kPartes; ++i) {
            // For a single annex only the processor seconds of each part are printed; the wall
            // seconds of the parts come out once, summed, after the loop.
            linha(nome + '_' + kNomesPartes[i] + "_cpu_s", QString::number(m.partesCpu[i], 'f', 3));
            partes.partes[i] += m.partes[i];
            partes.partesCpu[i] += m.partesCpu[i];
        }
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
    // These cover the whole loop, including what happens between annexes, so they can be slightly
    // more than the sum of the annexes' own figures.
    const double totalS = total.nsecsElapsed() / 1e9, totalCpu = cpuSegundos() - cpuInicio;
    linha(grupo + "_total_s", QString::number(totalS, 'f', 3));
    linha(grupo + "_total_cpu_s", QString::number(totalCpu, 'f', 3));
    for (int i = 0; i < kPartes; ++i) {
        linha(grupo + '_' + kNomesPartes[i] + "_s", QString::number(partes.partes[i], 'f', 3));
        linha(grupo + '_' + kNomesPartes[i] + "_cpu_s", QString::number(partes.partesCpu[i], 'f', 3));
    }

    // Each annex against its engines' floors, then the whole report: the
    // floors timed before and after the prints, their mean.
    const std::map<QString, Piso> pisosDepois = medePisos(amb, impressos, periodo);
    Piso pisos;
    for (const QString &codigo : impressos) {
        // at() throws on a missing key, so annexes without a floor must leave here. Both rounds of
        // floors got the same list of codes, so a key of the first is expected in the second.
        if (!pisosAntes.count(codigo))
            continue;
        const Piso &antes = pisosAntes.at(codigo), &depois = pisosDepois.at(codigo);
        // A floor of 1.0 s before and 1.4 s after counts as 1.2 s, so a load that drifts during
        // the prints weighs on both sides of the ratio.
        const Piso p{(antes.segundos + depois.segundos) / 2, (antes.cpu + depois.cpu) / 2};
        pisos.segundos += p.segundos;
        pisos.cpu += p.cpu;
        const QByteArray nome = grupo + '_' + codigo.toLower().toLatin1();
        linha(nome + "_floor_cpu_s", QString::number(p.cpu, 'f', 3));
        linha(nome + "_ratio_cpu", razao(medidas[codigo].cpu, p.cpu));
    }
    linha(grupo + "_floors_s", QString::number(pisos.segundos, 'f', 3));
    linha(grupo + "_floors_cpu_s", QString::number(pisos.cpu, 'f', 3));
    // The numerator is the time of every annex printed, including those without a floor, which add
    // nothing to the denominator.
    linha(grupo + "_ratio", razao(totalS, pisos.segundos));
    linha(grupo + "_ratio_cpu", razao(totalCpu, pisos.cpu));
    return falhas;
}

} // namespace

double cpuSegundos()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    // Whole seconds and microseconds are added apart: 2 s + 1 s with 700000 + 500000 microseconds
    // gives 4.2.
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

int executaRREOCompleto(Ambiente &amb, int bimestre)
{
    return executaCompleto(amb, bimestre, QStringLiteral("RREO"), [bimestre](const DescricaoAnexo &a) {
        return a.periodos.contains(TipoPeriodo::Bimestre) ? PeriodoAnexo{TipoPeriodo::Bimestre, bimestre}
                                                          : PeriodoAnexo{TipoPeriodo::Exercicio, 1};
    });
}

// The step before the annexes goes in as a function, because it needs the context that
// executaCompleto creates.
int executaRGFCompleto(Ambiente &amb, int quadrimestre)
{
    auto rreo3 = [quadrimestre](TContextoAnexo &contexto, TInterfaceLote &ui) {
        const DescricaoAnexo *a = ProcuraAnexo(QStringLiteral("RREO3"));
        // Without a built RREO3 the step does nothing and prints no line; the RGF annexes run all
        // the same.
        if (!a || !a->construido())
            return;
        PedidoAnexo pedido;
        // Two bimesters make one four-month period, so period 2 ends with bimester 4.
        pedido.periodo = {TipoPeriodo::Bimestre, 2 * quadrimestre};
        const Medida m = executaUm(*a, pedido, contexto, ui, "rgf_rreo3");
        linha("rgf_rreo3_s", QString::number(m.segundos, 'f', 3));
        // A failure here shows only as this status line; it is not added to the count that the
        // function returns.
        if (!m.concluido)
            linha("rgf_rreo3_status", QStringLiteral("falhou"));
    };
    return executaCompleto(
        amb, quadrimestre, QStringLiteral("RGF"),
        [quadrimestre](const DescricaoAnexo &a) {
            // For period 2, an annex that lists Quadrimestre is asked for period 2, any other for
            // exercise 1.
            return a.periodos.contains(TipoPeriodo::Quadrimestre) ? PeriodoAnexo{TipoPeriodo::Quadrimestre, quadrimestre}
                                                                  : PeriodoAnexo{TipoPeriodo::Exercicio, 1};
        },
        rreo3);
}

} // namespace bench

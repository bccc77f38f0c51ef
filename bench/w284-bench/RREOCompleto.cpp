/*
 * Prints the annexes whose catalogue code starts with RREO one after the other in this process,
 * and writes each one's wall seconds and statement count as "name: value" lines, followed by the
 * totals. One context, one set of stored tables and one message collector serve the whole loop, so
 * an annex works on what the earlier ones left in them. An annex that throws or does not conclude
 * does not stop the loop, and the return value is the count of annexes that did not conclude.
 */
#include "RREOCompleto.h"

#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "sqlset/fb/FbContagem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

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

// Flushed at each line, so figures already measured reach a pipe or log even if a later annex
// brings the process down.
void linha(const QByteArray &nome, const QString &valor)
{
    std::printf("%s: %s\n", nome.constData(), valor.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int executaRREOCompleto(int bimestre)
{
    QTemporaryDir saida;
    QString pasta = saida.path() + QLatin1Char('/');
    TTabelasTdm tabelas;
    ContextoBench contexto(tabelas, pasta);
    TInterfaceLote ui;
    QStringList ausentes;
    int falhas = 0, feitos = 0;
    qint64 comandosTotal = 0;
    QElapsedTimer total;
    total.start();
    for (const DescricaoAnexo &a : CatalogoAnexos()) {
        if (!a.codigo.startsWith(QLatin1String("RREO")))
            continue;
        const QByteArray nome = "rreo_" + a.codigo.toLower().toLatin1();
        if (!a.construido()) {
            ausentes << a.codigo;
            continue;
        }
        PedidoAnexo pedido;
        // With bimestre 3, an annex that lists Bimestre among its periods is asked for bimester 3;
        // one that does not is asked for the exercise, whose number is 1.
        pedido.periodo = a.periodos.contains(TipoPeriodo::Bimestre) ? PeriodoAnexo{TipoPeriodo::Bimestre, bimestre}
                                                                     : PeriodoAnexo{TipoPeriodo::Exercicio, 1};
        ui.limpaMensagens();
        // The counter keeps running across annexes, so an annex's share is a difference: 1200
        // before and 1350 after gives 150.
        const qint64 antes = fb::statementsExecuted();
        QElapsedTimer t;
        t.start();
        ResultadoAnexo r;
        // The exception stops here, so the time and statements spent up to it are still printed
        // and the next annex still gets its turn.
        try {
            r = a.executa(pedido, contexto, ui);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "w284-bench: %s: %s\n", nome.constData(), e.what());
        }
        const double s = t.nsecsElapsed() / 1e9;
        const qint64 comandos = fb::statementsExecuted() - antes;
        comandosTotal += comandos;
        linha(nome + "_s", QString::number(s, 'f', 3));
        linha(nome + "_statements", QString::number(comandos));
        if (r.concluido) {
            ++feitos;
        } else {
            ++falhas;
            linha(nome + "_status", QStringLiteral("falhou"));
            for (const QString &m : ui.erros())
                std::fprintf(stderr, "w284-bench: %s: %s\n", nome.constData(), m.toLocal8Bit().constData());
        }
    }
    linha("rreo_annexes_printed", QString::number(feitos));
    linha("rreo_missing", ausentes.isEmpty() ? QStringLiteral("nenhum") : ausentes.join(QLatin1Char(',')));
    linha("rreo_statements", QString::number(comandosTotal));
    linha("rreo_total_s", QString::number(total.nsecsElapsed() / 1e9, 'f', 3));
    return falhas;
}

} // namespace bench

/*
 * Decides which annexes a period offers, turns one of them into a print request in SIGAP mode, and
 * condenses the outcome for the export. The request comes from ExecucaoAnexoSigap, and after the
 * run ResultadoDaExecucao reads its result. The readiness checks look up the stored copies by the
 * keys of ChavesProntidao.
 */
#include "exports/sigap/AnexosSigap.h"

#include "platform/data/DataSet.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "rreo/frame/StoredTables.h"
#include "shell/EstadoPrincipal.h"

#include <optional>

namespace sigap {

QList<Anexo> AnexosDoPeriodo(const Periodo &p)
{
    QList<Anexo> r;
    if (p.tipo == TipoReferencia::Bimestre) {
        // The loop counts through the enumeration, so RREO1 to RREO14 must stay consecutive. The
        // sixth bimester gives 13 annexes, the others 11.
        for (int a = int(Anexo::RREO1); a <= int(Anexo::RREO14); ++a) {
            const Anexo anexo = Anexo(a);
            if (anexo == Anexo::RREO13)
                continue; // its button is never enabled
            if ((anexo == Anexo::RREO10 || anexo == Anexo::RREO11) && p.numero() != 6)
                continue;
            r << anexo;
        }
        return r;
    }
    const bool mensal = p.tipo == TipoReferencia::Mensal;
    // A monthly period ends up with RGF1 alone; a semester that ends in December gets all seven.
    r << Anexo::RGF1;
    if (!mensal)
        r << Anexo::RGF2 << Anexo::RGF3 << Anexo::RGF4;
    if (!mensal && p.terminaEmDezembro())
        r << Anexo::RGF5 << Anexo::RGF6;
    if (!mensal)
        r << Anexo::RGF7;
    return r;
}

namespace {

std::optional<rreo::PeriodoAnexo> periodoDoAnexo(const rreo::DescricaoAnexo &d, const Periodo &p)
{
    using T = rreo::TipoPeriodo;
    T tipo = T::Bimestre;
    switch (p.tipo) {
    case TipoReferencia::Bimestre: tipo = T::Bimestre; break;
    case TipoReferencia::Quadrimestre: tipo = T::Quadrimestre; break;
    case TipoReferencia::Semestre: tipo = T::Semestre; break;
    case TipoReferencia::Mensal: tipo = T::Mes; break;
    }
    if (d.periodos.contains(tipo))
        return rreo::PeriodoAnexo{tipo, p.numero()};
    // An annex without the asked kind of period falls back to the whole exercise, numbered 1. The
    // period's own kind is tried first and wins if both are offered.
    if (d.periodos.contains(T::Exercicio))
        return rreo::PeriodoAnexo{T::Exercicio, 1};
    return std::nullopt;
}

} // namespace

std::optional<rreo::ExecucaoLista> ExecucaoAnexoSigap(Anexo anexo, const Periodo &p)
{
    const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(CodigoAnexo(anexo));
    const std::optional<rreo::PeriodoAnexo> pa = d ? periodoDoAnexo(*d, p) : std::nullopt;
    if (!d || !d->construido() || !pa)
        return std::nullopt;
    rreo::ExecucaoLista e;
    e.codigo = d->codigo;
    e.pedido.periodo = *pa;
    e.pedido.geraSigap = true;
    return e;
}

ResultadoAnexoSigap ResultadoDaExecucao(const rreo::ExecucaoLista &execucao, const rreo::ResultadoLista &r)
{
    ResultadoAnexoSigap ra;
    ra.disponivel = r.disponivel;
    ra.periodo = execucao.pedido.periodo.descricao();
    ra.concluido = r.concluida();
    if (!r.erro.isEmpty())
        ra.mensagens << r.erro;
    // A completed run passes on its errors and drops the rest.
    for (const auto &m : r.mensagens)
        if (m.tipo == w284::ui::MessageKind::Erro || !ra.concluido)
            ra.mensagens << rreo::TInterfaceLote::linha(m);
    return ra;
}

bool ProntoNoArmazem(Anexo anexo, const Periodo &p, Layout layout, rreo::IStoredTables &tabelas)
{
    const QStringList chaves = ChavesProntidao(anexo, p, layout);
    // No keys must count as not ready here, since the loop below would otherwise answer true.
    // ProntoAposExecucao takes the same case as ready.
    if (chaves.isEmpty())
        return false;
    for (const QString &k : chaves)
        if (!tabelas.exists(k))
            return false;
    return true;
}

bool ProntoAposExecucao(Anexo anexo, const Periodo &p, Layout layout, rreo::IStoredTables &tabelas)
{
    return ChavesProntidao(anexo, p, layout).isEmpty() || ProntoNoArmazem(anexo, p, layout, tabelas);
}

} // namespace sigap

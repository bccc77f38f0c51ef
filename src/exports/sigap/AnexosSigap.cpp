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
    if (d.periodos.contains(T::Exercicio))
        return rreo::PeriodoAnexo{T::Exercicio, 1};
    return std::nullopt;
}

} // namespace

ResultadoAnexoSigap ExecutaAnexoSigap(Anexo anexo, const Periodo &p, rreo::IStoredTables &tabelas)
{
    ResultadoAnexoSigap r;
    const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(CodigoAnexo(anexo));
    const std::optional<rreo::PeriodoAnexo> pa = d ? periodoDoAnexo(*d, p) : std::nullopt;
    if (!d || !d->construido() || !pa) {
        r.disponivel = false;
        return r;
    }
    r.periodo = pa->descricao();
    rreo::PedidoAnexo pedido;
    pedido.periodo = *pa;
    pedido.geraSigap = true;
    rreo::TInterfaceLote ui;
    try {
        rreo::TContextoTdm contexto(tabelas);
        r.concluido = d->executa(pedido, contexto, ui).concluido && ui.erros().isEmpty();
    } catch (const EAbort &) {
    } catch (const EDatabaseError &e) {
        r.mensagens << e.message();
    } catch (const std::exception &e) {
        r.mensagens << QString::fromUtf8(e.what());
    } catch (...) {
        r.mensagens << QStringLiteral("erro inesperado.");
    }
    for (const auto &m : ui.mensagens())
        if (m.tipo == w284::ui::MessageKind::Erro || !r.concluido)
            r.mensagens << rreo::TInterfaceLote::linha(m);
    return r;
}

bool ProntoNoArmazem(Anexo anexo, const Periodo &p, Layout layout, rreo::IStoredTables &tabelas)
{
    const QStringList chaves = ChavesProntidao(anexo, p, layout);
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

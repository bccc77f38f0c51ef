/*
 * Wraps annex V's cash calculation as a function that annex VI can call, turning each row with a
 * nonzero net amount into a destination key, a name and that amount.
 */
#include "rgf/anexo06/CaixaRGF06.h"

#include "rgf/anexo05/ApagarExercicio.h"
#include "rgf/anexo05/RGFDispCaixa.h"

namespace rgf {

FonteCaixaRestos CaixaDoAnexoV(TSQLConnection &conexao)
{
    // The function holds the connection by reference, so the connection must outlive it.
    return [&conexao](const OpcoesRestos &o, const ApagarExercicio &apagar) {
        OpcoesDispCaixa oc;
        oc.DispCaixa_EmpresaExcluida = o.empresaExcluida;
        oc.DispCaixa_PorFonte = o.porFonte;
        oc.EntidadeSelecionada = o.entidadeSelecionada;
        std::vector<LinhaCaixaRestos> r;
        for (const LinhaDispCaixa &l : TRGFDispCaixa::Calcula(conexao, oc, nullptr, nullptr, &apagar)) {
            if (l.liquido == 0)
                continue;
            LinhaCaixaRestos c;
            c.chave = {l.vingrupo, l.vincodigo, l.vinculado, l.foninduso, l.fongrupo, l.foncodigo, l.fonro, l.poder};
            c.nome = l.vincodigonome;
            c.liquido = l.liquido;
            r.push_back(std::move(c));
        }
        return r;
    };
}

} // namespace rgf

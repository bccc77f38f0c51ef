// Annex XIV: the summary read from the program's store (the other annexes'
// tables as they were last stored) and, in the sixth bimester, annex XI's
// run over the whole exercise, the only statements it sends. No floor: the
// summary's own reads are of the store, not of the database.

#include "Motores.h"

#include "rreo/anexo11/RREO_ANX11_REC_DES.h"
#include "rreo/anexo14/RREO_ANX14.h"

using namespace rreo;

namespace {

int calculo(bench::Ambiente &a, int bimestre)
{
    ParametrosAnx14 p;
    p.exercicio = a.ano;
    p.bimestre = bimestre;
    Anx11Estatisticas est;
    if (bimestre == 6) {
        const LinhasAnx11 l = TRREO_ANX11_REC_DES::Calcula(a.atual, ParametrosAnx11::exercicio(a.ano, QString(), 1), &est);
        AlienacaoAnx14 al;
        al.receita = l[0].acumulada;
        al.aplicacao = l[5].acumulada;
        p.alienacao = al;
    }
    try {
        TRREO_ANX14::Monta(a.store, p);
    } catch (const EEstruturaAnx14 &) {
        // A damaged source counts as read.
    }
    return est.consultas;
}

const bool registrado = bench::registraMotor({"anx14", {}, calculo, {}, QStringLiteral("RREO14"), {}});

} // namespace

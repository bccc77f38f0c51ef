#pragma once
// What the batch runs of the RGF annex forms share (w284-anexo, the
// exports): the period and the unit preset as the TCE-MS export presets them
// or, with --sem-exportacao, as a user chooses them in the form opened from
// the RGF list; and the form's choices set by their controls' names
// (--opcao NOME=VALOR) as a user sets them before pressing the print button,
// listed by `--opcoes RGFn`. The unit has its own option (--unidade).

#include "rreo/frame/RegistroAnexos.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace rgf {

class TRGF01Impressao;
class TRGF02Impressao;
class TRGF03Impressao;
class TRGF04Impressao;
class TRGF05Impressao;
class TRGF06Impressao;
class TRGF07Impressao;

// What a batch run presses besides setting controls: the executive's choice
// between its own statement and the consolidated one (annexes I, V and VI),
// and the print by application code or by source of resources (V and VI).
struct BotoesLoteRGF {
    std::optional<bool> consolidado;
    std::optional<bool> porFonte;
};

template <class Run>
struct OpcaoRGF {
    rreo::OpcaoForm opcao;
    // Sets the control as a user does; throws std::invalid_argument, in
    // Portuguese, for a value it does not take or a control the form does
    // not show to this entity.
    std::function<void(Run &, BotoesLoteRGF &, const QString &valor)> define;
};
template <class Run>
using OpcoesRGF = QList<OpcaoRGF<Run>>;

OpcoesRGF<TRGF01Impressao> OpcoesRGF1();
OpcoesRGF<TRGF02Impressao> OpcoesRGF2();
OpcoesRGF<TRGF03Impressao> OpcoesRGF3();
OpcoesRGF<TRGF04Impressao> OpcoesRGF4();
OpcoesRGF<TRGF05Impressao> OpcoesRGF5();
OpcoesRGF<TRGF06Impressao> OpcoesRGF6();
OpcoesRGF<TRGF07Impressao> OpcoesRGF7();

// What --opcoes lists.
template <class Run>
QList<rreo::OpcaoForm> ListaOpcoesRGF(const OpcoesRGF<Run> &tabela)
{
    QList<rreo::OpcaoForm> r;
    for (const OpcaoRGF<Run> &o : tabela)
        r << o.opcao;
    return r;
}

// Sets the request's choices in order (names matched ignoring case) and
// returns what the run is to press.
template <class Run>
BotoesLoteRGF AplicaOpcoesRGF(Run &run, const OpcoesRGF<Run> &tabela, const rreo::PedidoAnexo &pedido)
{
    BotoesLoteRGF botoes;
    for (const auto &[nome, valor] : pedido.opcoes) {
        const auto o = std::find_if(tabela.begin(), tabela.end(), [&nome](const OpcaoRGF<Run> &x) {
            return x.opcao.nome.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (o == tabela.end())
            throw std::invalid_argument(QStringLiteral("este anexo não tem a opção \"%1\".").arg(nome).toStdString());
        o->define(run, botoes, valor);
    }
    return botoes;
}

// The executive's choice between its own statement and the consolidated one
// is offered only where the form shows its panel (`painel`); asked for
// elsewhere, the run is refused.
void ConfereConsolidadoRGF(bool painel, const BotoesLoteRGF &botoes);

// Presses the executive's choice where the form shows it (annexes V and VI):
// its own statement unless the consolidated one was asked for.
template <class Run>
void EscolhePoderLoteRGF(Run &run, const BotoesLoteRGF &botoes)
{
    ConfereConsolidadoRGF(run.c.pnlConsolidado, botoes);
    if (!run.c.pnlConsolidado)
        return;
    if (botoes.consolidado.value_or(false))
        run.btnConsolidadoClick();
    else
        run.btnPoderClick();
}

// A form of a four-month period or a semester (annexes II, III, IV, VII):
// the TCE-MS export's mode (Tag 1 four-month, Tag 2 semester: the period
// locked, the TCE-MS box ticked) or a user's print from the list (Tag 0);
// a SIGAP run and a user's print choose the period in the form's boxes.
// Then the unit, always reais in a SIGAP run.
template <class Run>
void PreparaPeriodoLoteRGF(Run &run, const rreo::PedidoAnexo &pedido)
{
    const bool semestre = pedido.periodo.tipo == rreo::TipoPeriodo::Semestre;
    const int indice = pedido.periodo.numero - 1;
    run.Tag = pedido.semExportacao ? 0 : semestre ? 2 : 1;
    run.varMes = pedido.semExportacao ? -1 : indice;
    run.FormCreate();
    run.FormShow();
    if (pedido.geraSigap || pedido.semExportacao) {
        run.c.op = semestre ? 1 : 0;
        (semestre ? run.c.comboS : run.c.comboQ) = indice;
    }
    run.c.grunid = pedido.divisor == 1000 && !pedido.geraSigap ? 1 : 0;
}

// A form of the whole exercise (annexes V and VI): the TCE-MS export's mode
// (Tag 1) or a user's print from the list (Tag 0); then the unit.
template <class Run>
void PreparaExercicioLoteRGF(Run &run, const rreo::PedidoAnexo &pedido)
{
    run.Tag = pedido.semExportacao ? 0 : 1;
    run.FormCreate();
    run.FormShow();
    run.c.grunid = pedido.divisor == 1000 && !pedido.geraSigap ? 1 : 0;
}
// What a batch run hands back once its print was pressed: whether it
// completed, its PDF and, for the annexes that write one, the import text file.
template <class Run>
rreo::ResultadoAnexo ResultadoLoteRGF(const Run &run, bool concluido)
{
    rreo::ResultadoAnexo r;
    r.concluido = concluido;
    r.pdf = run.ultimoPdf();
    if constexpr (requires { run.ultimoArquivoTexto(); })
        r.arquivoTexto = run.ultimoArquivoTexto();
    return r;
}

// Whether annexes V and VI print by source of resources: as asked, else in a
// SIGAP run only, whose files number the resources by their sources (asking
// a SIGAP run for the application codes is refused).
bool PorFonteRGF(const BotoesLoteRGF &botoes, bool sigap);

} // namespace rgf

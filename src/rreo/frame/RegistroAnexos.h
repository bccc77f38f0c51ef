#pragma once
// Every statement the module can print, by the code the headless print tool
// and the batch exports name it with ("RREO3", "RGF1"), with the kinds of
// period its form offers and, once the statement is built, how to run its
// print in batch mode.
//
// A statement is added in one place: its line in the catalogue of
// RegistroAnexos.cpp (RREO annexes name their print-run class there).
// Statements of a layer above this one (RGF) attach their run with
// RegistraExecucaoAnexo from that layer.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rreo {

class TAnnexRun;
class TContextoAnexo;
class IAnnexUi;

// ---------------------------------------------------------------- periods
enum class TipoPeriodo {
    Bimestre,     // --periodo 1..6
    Quadrimestre, // --periodo 1..3
    Semestre,     // --periodo S1 | S2
    Mes,          // --periodo M1..M12
    Exercicio     // the whole year: --periodo 1 or nothing
};

struct PeriodoAnexo {
    TipoPeriodo tipo = TipoPeriodo::Bimestre;
    int numero = 0;
    // "2º bimestre", "S1 (1º semestre)", "exercício" ...
    QString descricao() const;
    bool operator==(const PeriodoAnexo &o) const { return tipo == o.tipo && numero == o.numero; }
};

// ---------------------------------------------------------------- a batch run
// A choice of the form a batch run may set by its control's name
// (w284-anexo --opcao NOME=VALOR).
struct OpcaoForm {
    QString nome;      // the control's name: "ckms", "chRecIntra"
    QString descricao; // its caption, and what it changes
    QString valores;   // "0 ou 1", "0 (STN) ou 1 (TCE-PI)"
};

struct PedidoAnexo {
    PeriodoAnexo periodo;
    int divisor = 1;       // 1 or 1000 (the form's unit choice)
    bool geraSigap = false; // also store the SIGAP copies, as the SIGAP export does
    // A plain print as a user makes it from the list (no export mode): the
    // period is chosen through the form's change handler, so the options
    // that follow the period (the sixth bimester's) are set as in the window.
    bool semExportacao = false;
    // The form's choices by control name, set after the period, in order.
    QList<QPair<QString, QString>> opcoes;
};

struct ResultadoAnexo {
    bool concluido = false;
    QString pdf;           // empty: none written
    QString arquivoTexto;  // the import text file; empty: none written
};

// Runs the statement's whole print run for the request, headless, through
// the context and the UI given. Never shows anything itself; errors reach
// the user as messages (the run's own error handling), and `concluido` says
// whether the run reached its end.
using ExecucaoAnexo = std::function<ResultadoAnexo(const PedidoAnexo &, TContextoAnexo &, IAnnexUi &)>;

struct DescricaoAnexo {
    QString codigo;              // "RREO3"
    QString nome;                // "RREO - Anexo III"
    QList<TipoPeriodo> periodos; // the kinds its form offers
    ExecucaoAnexo executa;       // empty: not built yet
    // The choices its form offers a batch run (--opcao); empty: none.
    std::function<QList<OpcaoForm>()> opcoes = {};
    // The statements whose stored tables its run reads (RREO XIV's summary
    // reads the tables of the annexes it sums up; the RGF annexes read the
    // net current revenue that RGF I stores and rewrite the RGF VII summary
    // in turn). Where both are in an export's list, the one later in the
    // list runs after the other ends (ExecutaAnexosSimultaneos).
    QStringList leTabelasDe = {};
    bool construido() const { return bool(executa); }
};

// The whole catalogue, RREO1..RREO14, RGF1..RGF7, AMF1..AMF8 then ARF1.
const QList<DescricaoAnexo> &CatalogoAnexos();
// The statement of a code (case and blanks ignored: "rreo3", "RREO03"); null
// when no statement has that code.
const DescricaoAnexo *ProcuraAnexo(const QString &codigo);
// Attaches (or replaces) the batch run of a catalogued statement and, when
// given, the choices its form offers it. Returns false for a code the
// catalogue lacks.
bool RegistraExecucaoAnexo(const QString &codigo, ExecucaoAnexo executa,
                           std::function<QList<OpcaoForm>()> opcoes = {});

// The period a command-line text names for the statement, or the reason it
// cannot (Portuguese, ready for the user). An empty text is accepted only for
// statements of the whole year.
struct InterpretacaoPeriodo {
    std::optional<PeriodoAnexo> periodo;
    QString erro;
};
InterpretacaoPeriodo InterpretaPeriodo(const DescricaoAnexo &anexo, const QString &texto);

// The codes a user may give, for messages ("RREO1 a RREO14, RGF1 a RGF7, AMF1 a AMF8, ARF1").
QString CodigosAnexos();

// ---------------------------------------------------------------- RREO annexes
// The batch mode of the form-driving protocol for an RREO annex: `Tag` 1 (the
// TCE-MS run, which prints by itself), the bimester preset, the unit chosen;
// the form's show runs the print; then the form closes.
ResultadoAnexo ExecutaLoteRREO(TAnnexRun &run, const PedidoAnexo &pedido);

// The choices of a statement by name, or the reason a name or value is not
// one (Portuguese, for the user); empty when every one is known.
QString ConfereOpcoes(const DescricaoAnexo &anexo, const QList<QPair<QString, QString>> &opcoes);

// A headless run, its form's start and its print, is one operation: the
// context's connections stay open across its steps (see ExecutaImpressao).
ResultadoAnexo ComConexoesSeguras(TContextoAnexo &contexto, const std::function<ResultadoAnexo()> &executa);

// The request's SIGAP choice (`PedidoAnexo::geraSigap`) for the run's context
// while a batch run lasts, given back as it was when it ends. The program's
// GeraSIGAP is left alone: runs side by side each keep their own.
class SigapDoPedido {
public:
    SigapDoPedido(TContextoAnexo &contexto, bool liga);
    ~SigapDoPedido();
    SigapDoPedido(const SigapDoPedido &) = delete;
    SigapDoPedido &operator=(const SigapDoPedido &) = delete;

private:
    TContextoAnexo &m_contexto;
    std::optional<bool> m_antes;
};

template <class TRun>
ExecucaoAnexo ExecucaoRREO()
{
    return [](const PedidoAnexo &pedido, TContextoAnexo &contexto, IAnnexUi &ui) {
        const SigapDoPedido sigap(contexto, pedido.geraSigap);
        return ComConexoesSeguras(contexto, [&] {
            TRun run(contexto, ui);
            return ExecutaLoteRREO(run, pedido);
        });
    };
}

} // namespace rreo

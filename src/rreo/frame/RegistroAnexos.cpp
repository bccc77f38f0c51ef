/*
 * Holds the catalogue of annexes and the steps that turn a textual request into a run.
 * ProcuraAnexo finds the entry for a code; InterpretaPeriodo and ConfereOpcoes then check the
 * period and the option names against that entry, returning messages rather than throwing. Entries
 * carry the function that runs the annex, which RegistraExecucaoAnexo can replace while the
 * program runs. ExecutaLoteRREO drives an RREO form without a user, in the order its events would
 * come. The catalogue is one shared list, so a registration is seen by every later lookup.
 */
#include "rreo/frame/RegistroAnexos.h"

#include "rreo/frame/AnnexRun.h"
#include "sqlset/SQLConnection.h"

#include "rreo/anexo01/RREO01Impressao.h"
#include "rreo/anexo02/RREO02Impressao.h"
#include "rreo/anexo03/RREO03Impressao.h"
#include "rreo/anexo08/RREO08Impressao.h"
#include "rreo/anexo04/RREO04Impressao.h"
#include "rreo/anexo05/RREO05Impressao.h"
#include "rreo/anexo06/RREO06Impressao.h"
#include "rreo/anexo07/RREO07Impressao.h"
#include "rreo/anexo09/RREO09Impressao.h"
#include "rreo/anexo10/RREO10Impressao.h"
#include "rreo/anexo13/RREO13Impressao.h"
#include "rreo/anexo11/RREO11Impressao.h"
#include "rreo/anexo12/RREO12Impressao.h"
#include "rreo/anexo14/RREO14Impressao.h"

#include <QRegularExpression>

#include <stdexcept>

namespace rreo {

namespace {

using T = TipoPeriodo;

// Rows give the code, the title, the period kinds, the run and the options. The RREO rows come
// with their run, while the RGF, AMF, ARF and DCA rows start with an empty one and cannot be
// executed until RegistraExecucaoAnexo supplies it. Codes must be written as normalizaCodigo
// returns them, in capitals without blanks or leading zeros, or lookups will not find them.
QList<DescricaoAnexo> catalogoInicial()
{
    const QList<T> bimestre = {T::Bimestre};
    const QList<T> exercicio = {T::Exercicio};
    const QList<T> quadSem = {T::Quadrimestre, T::Semestre};
    // The period kinds each form offers: RREO annexes by bimester, X and XI
    // for the whole exercise; RGF annex I also by month, V and VI for the
    // whole exercise, the others by four-month period or semester; the
    // annexes of the budget guidelines (AMF, ARF) for the whole exercise.
    QList<DescricaoAnexo> c = {
        {QStringLiteral("RREO1"), QStringLiteral("RREO - Anexo I"), bimestre, ExecucaoRREO<TRREO01Impressao>(), &TRREO01Impressao::opcoesForm},
        {QStringLiteral("RREO2"), QStringLiteral("RREO - Anexo II"), bimestre, ExecucaoRREO<TRREO02Impressao>(), &TRREO02Impressao::opcoesForm},
        {QStringLiteral("RREO3"), QStringLiteral("RREO - Anexo III"), bimestre, ExecucaoRREO<TRREO03Impressao>(), &TRREO03Impressao::opcoesForm},
        {QStringLiteral("RREO4"), QStringLiteral("RREO - Anexo IV"), bimestre, ExecucaoRREO<TRREO04Impressao>(), &TRREO04Impressao::opcoesForm},
        {QStringLiteral("RREO5"), QStringLiteral("RREO - Anexo V"), bimestre, ExecucaoRREO<TRREO05Impressao>(), &TRREO05Impressao::opcoesForm},
        {QStringLiteral("RREO6"), QStringLiteral("RREO - Anexo VI"), bimestre, ExecucaoRREO<TRREO06Impressao>(), &TRREO06Impressao::opcoesForm},
        {QStringLiteral("RREO7"), QStringLiteral("RREO - Anexo VII"), bimestre, ExecucaoRREO<TRREO07Impressao>(), &TRREO07Impressao::opcoesForm},
        {QStringLiteral("RREO8"), QStringLiteral("RREO - Anexo VIII"), bimestre, ExecucaoRREO<TRREO08Impressao>(), &TRREO08Impressao::opcoesForm},
        {QStringLiteral("RREO9"), QStringLiteral("RREO - Anexo IX"), bimestre, ExecucaoRREO<TRREO09Impressao>(), &TRREO09Impressao::opcoesForm},
        {QStringLiteral("RREO10"), QStringLiteral("RREO - Anexo X"), exercicio, ExecucaoRREO<TRREO10Impressao>(), &TRREO10Impressao::opcoesForm},
        {QStringLiteral("RREO11"), QStringLiteral("RREO - Anexo XI"), exercicio, ExecucaoRREO<TRREO11Impressao>(), &TRREO11Impressao::opcoesForm},
        {QStringLiteral("RREO12"), QStringLiteral("RREO - Anexo XII"), bimestre, ExecucaoRREO<TRREO12Impressao>(), &TRREO12Impressao::opcoesForm},
        {QStringLiteral("RREO13"), QStringLiteral("RREO - Anexo XIII"), bimestre, ExecucaoRREO<TRREO13Impressao>(), &TRREO13Impressao::opcoesForm},
        {QStringLiteral("RREO14"), QStringLiteral("RREO - Anexo XIV"), bimestre, ExecucaoRREO<TRREO14Impressao>(), &TRREO14Impressao::opcoesForm},
        {QStringLiteral("RGF1"), QStringLiteral("RGF - Anexo I"), {T::Quadrimestre, T::Semestre, T::Mes}, {}},
        {QStringLiteral("RGF2"), QStringLiteral("RGF - Anexo II"), quadSem, {}},
        {QStringLiteral("RGF3"), QStringLiteral("RGF - Anexo III"), quadSem, {}},
        {QStringLiteral("RGF4"), QStringLiteral("RGF - Anexo IV"), quadSem, {}},
        {QStringLiteral("RGF5"), QStringLiteral("RGF - Anexo V"), exercicio, {}},
        {QStringLiteral("RGF6"), QStringLiteral("RGF - Anexo VI"), exercicio, {}},
        {QStringLiteral("RGF7"), QStringLiteral("RGF - Anexo VII"), quadSem, {}},
        {QStringLiteral("AMF1"), QStringLiteral("AMF - Anexo I"), exercicio, {}},
        {QStringLiteral("AMF2"), QStringLiteral("AMF - Anexo II"), exercicio, {}},
        {QStringLiteral("AMF3"), QStringLiteral("AMF - Anexo III"), exercicio, {}},
        {QStringLiteral("AMF4"), QStringLiteral("AMF - Anexo IV"), exercicio, {}},
        {QStringLiteral("AMF5"), QStringLiteral("AMF - Anexo V"), exercicio, {}},
        {QStringLiteral("AMF6"), QStringLiteral("AMF - Anexo VI"), exercicio, {}},
        {QStringLiteral("AMF7"), QStringLiteral("AMF - Anexo VII"), exercicio, {}},
        {QStringLiteral("AMF8"), QStringLiteral("AMF - Anexo VIII"), exercicio, {}},
        {QStringLiteral("ARF1"), QStringLiteral("ARF - Anexo I"), exercicio, {}},
        {QStringLiteral("DCA"), QStringLiteral("DCA - Anexo I (SICONFI)"), exercicio, {}},
    };
    // Matches the code exactly, without normalizing it; a code that is not in the list changes
    // nothing and gives no sign of it.
    const auto le = [&c](const QString &codigo, const QStringList &fontes) {
        for (DescricaoAnexo &d : c)
            if (d.codigo == codigo)
                d.leTabelasDe = fontes;
    };
    // RREO XIV sums up the tables of I, III to X and XII (XII's aid table
    // for the health sources).
    le(QStringLiteral("RREO14"), {QStringLiteral("RREO1"), QStringLiteral("RREO3"), QStringLiteral("RREO4"),
                                  QStringLiteral("RREO5"), QStringLiteral("RREO6"), QStringLiteral("RREO7"),
                                  QStringLiteral("RREO8"), QStringLiteral("RREO9"), QStringLiteral("RREO10"),
                                  QStringLiteral("RREO12")});
    // RGF I stores the period's net current revenue (RREO_ANEXO03_TOT) that
    // II, III, IV and VII read; II stores the limits III reads; and I, II,
    // III, IV and VI each rewrite their lines of VII's summary
    // (RGF_ANEXO07), which VII reads with V's and VI's copies.
    le(QStringLiteral("RGF2"), {QStringLiteral("RGF1")});
    // The sources are listed in full rather than followed through other entries: RGF3 names RGF1
    // even though RGF2 already does.
    le(QStringLiteral("RGF3"), {QStringLiteral("RGF1"), QStringLiteral("RGF2")});
    le(QStringLiteral("RGF4"), {QStringLiteral("RGF1"), QStringLiteral("RGF2"), QStringLiteral("RGF3")});
    le(QStringLiteral("RGF6"), {QStringLiteral("RGF1"), QStringLiteral("RGF2"), QStringLiteral("RGF3"), QStringLiteral("RGF4")});
    le(QStringLiteral("RGF7"), {QStringLiteral("RGF1"), QStringLiteral("RGF2"), QStringLiteral("RGF3"), QStringLiteral("RGF4"),
                                QStringLiteral("RGF5"), QStringLiteral("RGF6")});
    return c;
}

// Built on first use and then modified in place by RegistraExecucaoAnexo. ProcuraAnexo hands out
// addresses of its entries, so none may be added or removed while a caller holds one.
QList<DescricaoAnexo> &catalogo()
{
    static QList<DescricaoAnexo> c = catalogoInicial();
    return c;
}

// "rreo 03" -> "RREO3": blanks dropped, capitals, leading zeros of the number dropped.
QString normalizaCodigo(const QString &codigo)
{
    // The zeros are dropped only in front of the number: "rgf 07" becomes "RGF7", while "RREO10"
    // keeps its final zero. A code without digits, such as "DCA", does not match the pattern and
    // is returned just in capitals.
    QString s = codigo.simplified().remove(QLatin1Char(' ')).toUpper();
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)0*([0-9]+)$"));
    const QRegularExpressionMatch m = re.match(s);
    return m.hasMatch() ? m.captured(1) + m.captured(2) : s;
}

QString ordinal(int n) { return QString::number(n) + QStringLiteral("º"); }

// What --periodo accepts for a kind, for messages.
QString formaAceita(TipoPeriodo t)
{
    switch (t) {
    case T::Bimestre: return QStringLiteral("1 a 6 (bimestre)");
    case T::Quadrimestre: return QStringLiteral("1 a 3 (quadrimestre)");
    case T::Semestre: return QStringLiteral("S1 ou S2 (semestre)");
    case T::Mes: return QStringLiteral("M1 a M12 (mês)");
    case T::Exercicio: return QStringLiteral("1 ou nada (o exercício inteiro)");
    }
    return {};
}

// The highest number dentro accepts for a kind; it has to agree with the ranges formaAceita shows
// to the user.
int limite(TipoPeriodo t)
{
    switch (t) {
    case T::Bimestre: return 6;
    case T::Quadrimestre: return 3;
    case T::Semestre: return 2;
    case T::Mes: return 12;
    case T::Exercicio: return 1;
    }
    return 0;
}

} // namespace

QString PeriodoAnexo::descricao() const
{
    switch (tipo) {
    case T::Bimestre: return ordinal(numero) + QStringLiteral(" bimestre");
    case T::Quadrimestre: return ordinal(numero) + QStringLiteral(" quadrimestre");
    case T::Semestre: return ordinal(numero) + QStringLiteral(" semestre");
    // Months count from 1 and the list from 0, so M3 reads index 2.
    case T::Mes: return kMesesNome.value(numero - 1);
    case T::Exercicio: return QStringLiteral("exercício");
    }
    return {};
}

const QList<DescricaoAnexo> &CatalogoAnexos() { return catalogo(); }

// Accepts the code as a user types it and returns nullptr when the catalogue has no such annex,
// which callers must test.
const DescricaoAnexo *ProcuraAnexo(const QString &codigo)
{
    const QString chave = normalizaCodigo(codigo);
    for (const DescricaoAnexo &d : catalogo())
        if (d.codigo == chave)
            return &d;
    return nullptr;
}

// Replaces an entry's run and, if given, its options. An empty executa removes the run, whereas
// empty opcoes leave the present options as they were. Returns false, with nothing changed, when
// the code is not in the catalogue, so new annexes need a row in catalogoInicial first.
bool RegistraExecucaoAnexo(const QString &codigo, ExecucaoAnexo executa, std::function<QList<OpcaoForm>()> opcoes)
{
    const QString chave = normalizaCodigo(codigo);
    for (DescricaoAnexo &d : catalogo())
        if (d.codigo == chave) {
            // What the form's start stores goes with the print's changes, or
            // nowhere when the print fails.
            if (!executa)
                d.executa = {};
            else
                d.executa = [executa = std::move(executa)](const PedidoAnexo &pedido, TContextoAnexo &contexto,
                                                           IAnnexUi &ui) {
                    // The connections are held outside and the open changes inside, so alteracoes
                    // is destroyed while both connections are still held, whether the run returns
                    // or throws.
                    return ComConexoesSeguras(contexto, [&] {
                        const TAlteracoesAbertas alteracoes(contexto);
                        return executa(pedido, contexto, ui);
                    });
                };
            if (opcoes)
                d.opcoes = std::move(opcoes);
            return true;
        }
    return false;
}

// Holds the current and the previous exercise's connections for exactly the length of the call.
// The result is computed before the two Hold objects are destroyed, and an exception from executa
// releases them as well.
ResultadoAnexo ComConexoesSeguras(TContextoAnexo &contexto, const std::function<ResultadoAnexo()> &executa)
{
    TSQLConnection::Hold seguraAtual(&contexto.conexao()), seguraAnterior(contexto.conexaoAnterior());
    return executa();
}

// Written by hand, so it has to be changed together with the rows of catalogoInicial.
QString CodigosAnexos() { return QStringLiteral("RREO1 a RREO14, RGF1 a RGF7, AMF1 a AMF8, ARF1, DCA"); }

// Returns either a period or a message in erro, never both filled. The prefix decides the kind: S
// for semester, M for month, a bare number for the others, and blank text for the whole exercise.
InterpretacaoPeriodo InterpretaPeriodo(const DescricaoAnexo &anexo, const QString &texto)
{
    // Capitals let "s1" and "m3" through; the error message quotes the text as the user typed it.
    const QString t = texto.trimmed().toUpper();
    auto aceita = [&](TipoPeriodo tipo) { return anexo.periodos.contains(tipo); };
    // Lists only the forms this annex offers. For RGF1 the ending is "1 a 3 (quadrimestre), ou S1
    // ou S2 (semestre), ou M1 a M12 (mês)".
    auto falha = [&] {
        QStringList formas;
        for (TipoPeriodo tipo : anexo.periodos)
            formas << formaAceita(tipo);
        InterpretacaoPeriodo r;
        r.erro = (t.isEmpty() ? QStringLiteral("Informe o período do %1 (--periodo).").arg(anexo.codigo)
                              : QStringLiteral("Período inválido para o %1: \"%2\".").arg(anexo.codigo, texto.trimmed())) +
                 QStringLiteral(" Use --periodo ") + formas.join(QStringLiteral(", ou ")) + QLatin1Char('.');
        return r;
    };
    auto numero = [](const QString &s) {
        bool ok = false;
        const int n = s.toInt(&ok);
        // toInt alone would accept "+3" or a leading blank, as in "S 1"; requiring a digit first
        // rejects them. The -1 needs no test of its own because dentro refuses anything below 1.
        return ok && !s.isEmpty() && s.at(0).isDigit() ? n : -1;
    };
    // Checks that the annex offers the kind before checking the range. With RGF2, "3" is the third
    // four-month period, "4" exceeds the limit, and "M3" fails because that annex has no months.
    auto dentro = [&](TipoPeriodo tipo, int n) -> InterpretacaoPeriodo {
        if (!aceita(tipo) || n < 1 || n > limite(tipo))
            return falha();
        return {PeriodoAnexo{tipo, n}, {}};
    };

    // Blank text is enough only for annexes of the whole exercise, where there is nothing to
    // choose; it becomes period 1.
    if (t.isEmpty())
        return aceita(T::Exercicio) ? InterpretacaoPeriodo{PeriodoAnexo{T::Exercicio, 1}, {}} : falha();
    if (t.startsWith(QLatin1Char('S')))
        return dentro(T::Semestre, numero(t.mid(1)));
    if (t.startsWith(QLatin1Char('M')))
        return dentro(T::Mes, numero(t.mid(1)));
    const int n = numero(t);
    // The first kind offered in this order takes the bare number, and a number out of its range is
    // refused without trying the next. No row of the catalogue offers two of these three, so the
    // number is not ambiguous: for RGF1, "2" is the second four-month period.
    for (TipoPeriodo tipo : {T::Bimestre, T::Quadrimestre, T::Exercicio})
        if (aceita(tipo))
            return dentro(tipo, n);
    return falha();
}

// ---------------------------------------------------------------- RREO annexes

SigapDoPedido::SigapDoPedido(TContextoAnexo &contexto, bool liga)
    : m_contexto(contexto), m_antes(contexto.geraSigapDoPedido())
{
    // The former setting was saved in m_antes by the initializer list, before this line replaces
    // it.
    contexto.defineGeraSigap(liga);
}

// Puts the former setting back however the scope ends, an exception included. Nested objects
// therefore unwind correctly, each restoring what it found.
SigapDoPedido::~SigapDoPedido() { m_contexto.defineGeraSigap(m_antes); }

// Compares names without regard to case and stops at the first unknown one; an empty result means
// all are known. Values are not examined here: ExecutaLoteRREO passes them to defineOpcao, which
// can still refuse one.
QString ConfereOpcoes(const DescricaoAnexo &anexo, const QList<QPair<QString, QString>> &opcoes)
{
    // An annex may have no options function, and calling an empty std::function would throw.
    const QList<OpcaoForm> conhecidas = anexo.opcoes ? anexo.opcoes() : QList<OpcaoForm>();
    QStringList nomes;
    for (const OpcaoForm &o : conhecidas)
        nomes << o.nome;
    for (const auto &[nome, valor] : opcoes) {
        if (!nomes.contains(nome, Qt::CaseInsensitive))
            return nomes.isEmpty() ? QStringLiteral("o %1 não tem opções (--opcao).").arg(anexo.codigo)
                                   : QStringLiteral("o %1 não tem a opção \"%2\"; as opções são %3 (--opcoes %1).")
                                         .arg(anexo.codigo, nome, nomes.join(QStringLiteral(", ")));
    }
    return {};
}

// Runs the form's handlers in a fixed sequence, sets unit and options, prints once and collects
// the outcome. An option the form refuses throws before the print, so no result is returned for
// that request.
ResultadoAnexo ExecutaLoteRREO(TAnnexRun &run, const PedidoAnexo &pedido)
{
    // The index into the form's period box: the bimester, or the single item
    // of the annexes of the whole exercise.
    const int indice = pedido.periodo.tipo == TipoPeriodo::Bimestre ? pedido.periodo.numero - 1 : 0;

    ResultadoAnexo r;
    if (pedido.semExportacao) {
        // As a user prints from the list: the form shown, the period chosen
        // in its box (its change handler runs), the unit chosen.
        run.Tag = 0;
        // The period is set only after creation and showing, and assigning the field does not run
        // the handler, so combomesChange is called explicitly.
        run.FormCreate();
        run.FormShow();
        run.c.combomes = indice;
        run.combomesChange();
    } else {
        run.Tag = 1;
        // In this route the period is already in varMes and in the box when FormCreate runs, so
        // the start can depend on it, and combomesChange is not called.
        run.varMes = indice;
        run.c.combomes = indice;
        run.FormCreate();
        // The TCE-MS export's print-on-show (`FecharForm`), with the outcome
        // of the print kept: show, print, close.
        run.FecharForm = false;
        run.FormShow();
        // Set again so that the print uses the requested period whatever FormCreate and FormShow
        // left in the box.
        run.c.combomes = indice;
    }
    // Index 1 stands for thousands; every divisor other than 1000 selects index 0.
    run.c.grunid = pedido.divisor == 1000 ? 1 : 0;
    // Applied after the form is shown and its period set, because whether an option applies can
    // depend on the period, as the message says.
    for (const auto &[nome, valor] : pedido.opcoes)
        if (!run.defineOpcao(nome, valor))
            throw std::invalid_argument(QStringLiteral("a opção %1 não se aplica a este anexo neste período.")
                                            .arg(nome)
                                            .toStdString());
    r.concluido = run.BtnImprimirClick();
    // Read after the click, so that the paths are those left by this print; concluido tells
    // whether it finished.
    r.pdf = run.ultimoPdf();
    r.arquivoTexto = run.ultimoArquivoTexto();
    return r;
}

} // namespace rreo

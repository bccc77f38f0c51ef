// Annex VII: unpaid commitments by branch and body ("RREORestosAPagar.xml"),
// and the summary by branch that the annex XIV file reads.
#include "exports/sigap/rreo/EscritoresRREOAnexos.h"

#include "exports/sigap/FormatoSigap.h"
#include "exports/sigap/rreo/SaidaRREO.h"
#include "rreo/frame/StoredTables.h"

namespace sigap {

namespace {

// Each list of elements is paired by position with the list of source columns below it, and the
// loops rely on it. Cancellations are at index 3 here but at index 4 in the unprocessed lists,
// where the liquidated amount comes in between.
const char *const kProcessados[] = {"ppInscExercAnteriores", "ppInscFinalExercAnterior", "ppPagos", "ppCancelados",
                                    "ppSaldo"};
const char *const kColunasProcessados[] = {"RP_ANT", "RP_EXER", "RP_PAGO", "RP_CANC", "RP_APAGAR"};
const char *const kNaoProcessados[] = {"npInscExercAnteriores", "npInscFinalExercAnterior", "npLiquidados",
                                       "npPagos", "npCancelados", "npSaldo"};
const char *const kColunasNaoProcessados[] = {"RPN_ANT", "RPN_EXER", "RPN_LIQUIDADO", "RPN_PAGO", "RPN_CANC",
                                              "RPN_APAGAR"};

// The rows of the two branches themselves, as opposed to their bodies, which share the first
// twelve digits. The row numbering, the older layout's selections and the summary all compare with
// these codes.
const QString kExecutivo = QStringLiteral("0109010101010000");
const QString kLegislativo = QStringLiteral("0109010101020000");

QStringList nomesValores()
{
    // All eleven amounts go into one row definition, even though a row of the older layout fills
    // only the five of one phase or the six of the other.
    QStringList r;
    for (const char *n : kProcessados)
        r << L(n);
    for (const char *n : kNaoProcessados)
        r << L(n);
    return r;
}

// The branch's processed or unprocessed figures, as the file wrote them, into
// one summary row.
void resumo(TClientDataSet &saida, TClientDataSet &res, const QString &contaOrigem, bool processados,
            const QString &conta, const QString &descricao)
{
    // Locate also moves the cursor of saida to the branch's row, from which the copies below read.
    // A branch without a row gets no summary row.
    if (!saida.Locate(QStringLiteral("rapContaLRF"), {contaOrigem}))
        return;
    // The amount fields carry the prefix "ra" before the element name, so processed balances are
    // in "rappSaldo" and unprocessed ones in "ranpSaldo".
    const QString p = processados ? QStringLiteral("rapp") : QStringLiteral("ranp");
    res.Append();
    for (const char *c : {"CodigoEntidade", "Bimestre", "MesAnoMovimento"})
        res.FieldByName(L("rap") + L(c))->SetValue(saida.FieldByName(L("rap") + L(c))->Value());
    res.FieldByName(QStringLiteral("rapContaLRF"))->SetAsString(conta);
    res.FieldByName(QStringLiteral("rapDescricaoContaLRF"))->SetAsString(descricao);
    // Source and target names are paired by position. Only commitments entered at the end of the
    // previous year go into the summary as inscribed; those of earlier years are not copied.
    const char *const origem[] = {"InscFinalExercAnterior", "Cancelados", "Pagos", "Saldo"};
    const char *const destino[] = {"Inscricao", "Cancelamento", "Pagamento", "Saldo"};
    // The amounts are copied as the text already written, so the summary repeats the file's
    // figures digit for digit, including the negative cancellations of the 2014 layout.
    for (int i = 0; i < 4; ++i)
        res.FieldByName(L("rap") + L(destino[i]))->SetAsString(saida.FieldByName(p + L(origem[i]))->AsString());
    res.Post();
}

} // namespace

QList<DefCampo> CamposResumoRP()
{
    // The amounts are text fields because resumo copies formatted text into them. The names must
    // match the ones it builds from "rap" and its list of targets.
    return {{QStringLiteral("rapCodigoEntidade"), ftInteger, 0},   {QStringLiteral("rapBimestre"), ftInteger, 0},
            {QStringLiteral("rapMesAnoMovimento"), ftString, 15},  {QStringLiteral("rapContaLRF"), ftString, 20},
            {QStringLiteral("rapDescricaoContaLRF"), ftString, 255}, {QStringLiteral("rapInscricao"), ftString, 30},
            {QStringLiteral("rapCancelamento"), ftString, 30},     {QStringLiteral("rapPagamento"), ftString, 30},
            {QStringLiteral("rapSaldo"), ftString, 30}};
}

// The key depends on the bimester, so the summaries of different bimesters are stored apart.
QString ChaveResumoRP(const ContextoSigap &ctx) { return ChaveBimestre(ctx, "_RREO_ANEXO14_RESUMO_RP.XML"); }

// Writes the branch and body rows from the stored copy, then the fixed headings, then extracts and
// saves the summary, and generates the XML last. The summary reads rows back from the output
// dataset, so it has to follow every step that may add a branch row.
ResultadoArquivo RREOrestosapagar(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREORestosAPagar.xml"));
    const bool de2014 = ctx.layout == Layout::De2014;
    const QStringList valores = nomesValores();
    QList<DefCampo> extras;
    // The account type exists only in the 2014 layout. The tipo helper checks the same condition,
    // so callers can pass a type in either layout.
    if (de2014)
        extras.append({QStringLiteral("rapTipoContaLRF"), ftString, 1});
    SaidaRREO s(ctx, QStringLiteral("cdsRREO07_sigap"), QStringLiteral("rap"), valores, extras, QStringLiteral("ra"));
    TClientDataSet &saida = s.dataset();
    auto tipo = [&](const QString &t) {
        if (de2014)
            saida.FieldByName(QStringLiteral("rapTipoContaLRF"))->SetAsString(t);
    };
    // Writes a row without setting an amount. The type must be set between nova and grava, while
    // the row is still open.
    auto cabecalho = [&](const char *conta, const char *descricao, const char *t) {
        s.nova(L(conta), U(descricao));
        tipo(L(t));
        s.grava();
    };

    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO07_SIGAP.XML");
    TClientDataSet fonte(QStringLiteral("cdsRREO07"));
    CarregaCopia(ctx, chave, fonte);
    auto c = [&](const char *coluna) { return Coluna(fonte, L(coluna), chave); };
    auto num = [&](const char *coluna) { return ColunaNumero(fonte, L(coluna), chave); };

    if (de2014) {
        // Each step makes a full pass over the copy and takes the rows whose code starts with its
        // prefix. A sixteen-digit prefix picks a single line, while a twelve-digit one takes a
        // branch and its bodies: "010901010101" matches both "0109010101010000" and
        // "0109010101010300".
        struct Passo {
            const char *prefixo, *tipo;
        } const passos[] = {{"0109010101000000", "S"}, {"010901010101", "A"}, {"010901010102", "A"},
                            {"0109010102000000", "A"}, {"0109010103000000", "C"}};
        const QStringList ramos = {kExecutivo, kLegislativo, L("0109010101030000"), L("0109010101040000"),
                                   L("0109010101050000")};
        int n = 0;
        for (const Passo &passo : passos) {
            // Each body of a branch is numbered in the copy's order, whatever
            // code the copy gave it.
            int orgaos = 0;
            for (fonte.First(); !fonte.Eof(); fonte.Next()) {
                const QString codigo = c("SIGAPLRF_RO").toString();
                if (!codigo.startsWith(L(passo.prefixo)))
                    continue;
                // The comparisons below need the code without padding, while nova is given it as
                // stored.
                const QString aparado = codigo.trimmed();
                s.nova(codigo, c("NOME").toString());
                // A branch's own row is marked "S" even when its step says "A", which is left for
                // the bodies.
                tipo(ramos.contains(aparado) ? L("S") : L(passo.tipo));
                const QString raiz = aparado.left(12);
                // Twelve digits of the branch, a two-digit counter and "00" make the new code, so
                // the second body of the executive becomes "0109010101010200". The branch's own
                // row keeps its code and takes no number; otherwise the summary could not find it.
                if (aparado != kExecutivo && aparado != kLegislativo &&
                    (raiz == L("010901010101") || raiz == L("010901010102")))
                    saida.FieldByName(QStringLiteral("rapContaLRF"))
                        ->SetAsString(raiz + QStringLiteral("%1").arg(++orgaos, 2, 10, QLatin1Char('0')) + L("00"));
                for (int i = 0; i < 5; ++i) {
                    if (i == 3) // cancellations reduce the balance: the court wants them negative
                        s.valor(L(kProcessados[i]), -num(kColunasProcessados[i]));
                    else
                        s.valor(L(kProcessados[i]), c(kColunasProcessados[i]));
                }
                // The same sign change as above, one position later because of the liquidated
                // amount: a cancellation of 150.00 goes out as -150.00.
                for (int i = 0; i < 6; ++i) {
                    if (i == 4)
                        s.valor(L(kNaoProcessados[i]), -num(kColunasNaoProcessados[i]));
                    else
                        s.valor(L(kNaoProcessados[i]), c(kColunasNaoProcessados[i]));
                }
                s.grava();
            }
            Progresso(ctx, ++n, 10);
        }
    } else {
        // The older layout: one summed row per line kind and phase, no bodies.
        const QString selecoes[] = {L("0109010101000000"), kExecutivo, kLegislativo, L("0109010102000000"),
                                    L("0109010103000000")};
        int n = 0;
        for (const bool processados : {true, false}) {
            for (const QString &sel : selecoes) {
                const int colunas = processados ? 5 : 6;
                double soma[6] = {0, 0, 0, 0, 0, 0};
                QString nome, contaNaoProc;
                bool achou = false;
                for (fonte.First(); !fonte.Eof(); fonte.Next()) {
                    // The whole code must match, so the bodies of a branch are not added to it.
                    // Several lines with the same code are summed into one row.
                    if (c("SIGAPLRF_RO").toString() != sel)
                        continue;
                    achou = true;
                    nome = c("NOME").toString();
                    // Unprocessed figures go out under an account of their own, which the copy
                    // supplies in a separate column. With several matching lines the last one
                    // gives the account and the name.
                    if (!processados)
                        contaNaoProc = c("SIGAPLRF_RO_NPROC").toString();
                    // Unlike the 2014 layout, cancellations keep the sign they have in the copy.
                    for (int i = 0; i < colunas; ++i)
                        soma[i] += num(processados ? kColunasProcessados[i] : kColunasNaoProcessados[i]);
                }
                // Two phases by five selections make the ten steps. Counting comes before the
                // skip, so a line missing from the copy still advances the progress.
                Progresso(ctx, ++n, 10);
                if (!achou)
                    continue;
                if (sel == kExecutivo)
                    nome = L("EXECUTIVO");
                else if (sel == kLegislativo)
                    nome = L("LEGISLATIVO");
                s.nova(processados ? sel : contaNaoProc, nome);
                for (int i = 0; i < colunas; ++i)
                    s.valor(L(processados ? kProcessados[i] : kNaoProcessados[i]), soma[i]);
                s.grava();
            }
        }
    }

    cabecalho("0109000000000000", "DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ÓRGÃO", "N");
    cabecalho("0109010000000000", "PODER/ÓRGÃO", "N");
    cabecalho("0109010100000000", "RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS LIQUIDADOS", "N");
    cabecalho("0109010101030000", "JUDICIÁRIO", "A");
    cabecalho("0109010101040000", "MINISTÉRIO PÚBLICO", "A");
    cabecalho("0109010101050000", "TRIBUNAL DE CONTAS", "A");
    cabecalho("0109010200000000", "RESTOS A PAGAR NÃO PROCESSADOS", "N");
    if (!de2014) {
        cabecalho("0109010201030000", "JUDICIÁRIO", "");
        cabecalho("0109010201040000", "MINISTÉRIO PÚBLICO", "");
        cabecalho("0109010201050000", "TRIBUNAL DE CONTAS", "");
    }
    // A copy without a legislative line still yields a row for it. This must come before the
    // summary, which then finds the row; the executive has no such substitute.
    if (!s.temConta(kLegislativo))
        cabecalho("0109010101020000", "LEGISLATIVO", "A");
    if (!de2014 && !s.temConta(L("0109010201020000")))
        cabecalho("0109010201020000", "LEGISLATIVO", "");

    // The summary the annex XIV file reads for this bimester.
    TClientDataSet res(QStringLiteral("cdsRREO07_sigap_resumo"));
    PreparaSaida(res, CamposResumoRP());
    // In the 2014 layout one row holds both phases, so the same account is read twice with
    // different prefixes. The older layout has the unprocessed figures in a row of their own,
    // found only if the copy's unprocessed column gave this code.
    const QString naoProcExecutivo = de2014 ? kExecutivo : L("0109010201010000");
    const QString naoProcLegislativo = de2014 ? kLegislativo : L("0109010201020000");
    resumo(saida, res, kExecutivo, true, L("0118060101000000"), L("Poder Executivo"));
    resumo(saida, res, naoProcExecutivo, false, L("0118060201000000"), L("Poder Executivo"));
    resumo(saida, res, kLegislativo, true, L("0118060102000000"), L("Poder Legislativo"));
    resumo(saida, res, naoProcLegislativo, false, L("0118060202000000"), L("Poder Legislativo"));
    // Saved even when no branch was found, so the store then holds a summary without rows for this
    // bimester.
    ctx.armazem().save(ChaveResumoRP(ctx), res);

    return s.gera(QStringLiteral("RREORestosAPagar"));
}

} // namespace sigap

/*
 * Checks the carried commitments, computes the table once and feeds three outputs from it. The
 * computation leaves two results: CdsTemp, in the printed unit and report order, and linhasReais,
 * in reais. The report and the workbook walk CdsTemp from its first row, while the text file reads
 * linhasReais. All three therefore need calcula to have run for the same period.
 */
#include "rreo/anexo07/RREO07Impressao.h"

#include "rreo/anexo07/RelRREO07.h"

#include "platform/ui/Messages.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"

namespace rreo {

// The prefix for a period ending in April and the ORCAM total is "09win04ORCAM".
QString RegistroAN09(int mes, const LinhaAnx7 &l)
{
    QString r = QStringLiteral("09win") + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) +
                EspacosDireita(5, l.exportar);
    // This list fixes the order of the amounts in the record, which differs from the enum's:
    // RPN_ANT goes last. The liquidated and still-to-pay amounts are not exported.
    for (ValorAnx7 i : {RP_ANT, RP_EXER, RP_CANC, RP_PAGO, RPN_EXER, RPN_CANC, RPN_PAGO, RPN_ANT})
        r += FormataValorSinal(ARREDONDA(2, l.v[size_t(i)]));
    return r;
}

// The checks run before the wait form: a carried commitment without its
// codes stops the print with nothing computed or stored.
void TRREO07Impressao::prepara(const PeriodoBimestre &)
{
    const QString aviso = TRREO_ANX7::VerificaRestos(m_ctx.conexao());
    if (aviso.isEmpty())
        return;
    w284::ui::message(w284::ui::MessageKind::Atencao, aviso, w284::ui::mbOK, QStringLiteral("Atenção"));
    // The message has already been shown, so the exception only has to unwind the run.
    throw EAbort();
}

namespace {
// Turns engine steps into a percentage. At least one part avoids a division by zero, and the cap
// holds the bar at 100 when there are more steps than parts. With 40 parts, the third step shows
// 300 / 40 = 7.
struct ProgressoRun : IProgresso {
    ProgressoRun(TAnnexRun &r, int total) : run(r), partes(std::max(1, total)) {}
    void Avanca() override { run.posicionaProgresso(std::min(100, ++feitos * 100 / partes)); }
    TAnnexRun &run;
    int partes, feitos = 0;
};
} // namespace

void TRREO07Impressao::calcula(const PeriodoBimestre &p)
{
    // The year of this date splits the inscribed amounts: in a 2023 run, commitments of 2022 go to
    // the EXER columns and older ones to the ANT columns.
    dataAnterior = QDate(p.exercicio - 1, 12, 31);
    dataFinal = p.dataFinal();
    TAnx7Parametros par;
    par.dataAnterior = dataAnterior;
    par.dataFinal = dataFinal;
    par.divisor = divisor();
    par.bimestre = QString::number(p.bimestre);
    // The engine increments these counters, so without the reset they would add up over successive
    // runs.
    estatisticas = {};
    ProgressoRun progresso(*this, 40);
    linhasReais = TRREO_ANX7::GeraQuadro(m_ctx.conexao(), m_ctx.tabelas(), par, m_ctx.geraSigap(), CdsTemp, &progresso,
                                         &estatisticas);
    // The engine advances once per listed row and once for the totals, so a short table ends well
    // below 100: 12 rows stop at 32.
    posicionaProgresso(100);
}

std::shared_ptr<rpt::Document> TRREO07Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO07 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.mascara = mascaraValor();
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.anoAnterior = QString::number(p.exercicio - 1);
    for (CdsTemp.First(); !CdsTemp.Eof(); CdsTemp.Next()) {
        LinhaAnx7 l;
        l.ordem = CdsTemp.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
        l.grupo = CdsTemp.FieldByName(QStringLiteral("GRUPO"))->AsInteger();
        l.orgao = CdsTemp.FieldByName(QStringLiteral("ORGAO"))->AsString();
        l.nome = CdsTemp.FieldByName(QStringLiteral("NOME"))->AsString();
        // Index i means the same amount in the field-name array and in v, so the two orders must
        // stay aligned.
        for (size_t i = 0; i < kValoresAnx7; ++i)
            l.v[i] = CdsTemp.FieldByName(QString::fromLatin1(kCamposValorAnx7[i]))->AsFloat();
        d.linhas.push_back(l);
    }
    return MontaRelRREO07(d);
}

void TRREO07Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    const QString anterior = QString::number(p.exercicio - 1);
    for (const char *c : {"C14", "H14"})
        planilha.escreve(QString::fromLatin1(c), anterior);
    for (const char *c : {"C15", "H15"})
        planilha.escreve(QString::fromLatin1(c), QString());
    // Rows in report order; a later row of the same workbook line overwrites.
    TClientDataSet &t = CdsTemp;
    for (t.First(); !t.Eof(); t.Next()) {
        const int linha = t.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        if (linha <= 0 || linha >= 29)
            continue;
        const QString n = QString::number(linha);
        auto v = [&](const char *campo) { return t.FieldByName(QString::fromLatin1(campo))->AsFloat(); };
        const std::pair<const char *, const char *> celulas[] = {
            {"B", "RP_ANT"}, {"C", "RP_EXER"}, {"D", "RP_CANC"}, {"E", "RP_PAGO"}, {"F", "RP_APAGAR"},
            {"H", "RPN_EXER"}, {"I", "RPN_CANC"}, {"J", "RPN_PAGO"}, {"K", "RPN_APAGAR"}};
        for (const auto &[col, campo] : celulas)
            planilha.escreve(QString::fromLatin1(col) + n, v(campo));
    }
    planilha.escreve(QStringLiteral("A29"), m_cab.fonteRel);
}

QStringList TRREO07Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    QStringList r;
    // Only totals (I) and (II) carry these marks, so the file gets two records, ORCAM before INTRA
    // whatever the order of the rows.
    for (const char *e : {"ORCAM", "INTRA"})
        for (const LinhaAnx7 &l : linhasReais)
            if (l.exportar == QLatin1String(e))
                r << RegistroAN09(p.dataFinal().month(), l);
    return r;
}

} // namespace rreo

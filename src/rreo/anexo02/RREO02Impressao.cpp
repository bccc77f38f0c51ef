/*
 * Carries annex II from the database read to its outputs. mostraAnexo reads the module's option;
 * calcula passes it to the engine, keeps the resulting lines in reais in linhasReais and fills
 * cdsRREO_ANX2_DES with the same lines divided by the unit and rounded. The SIGAP copy, the report
 * and the workbook read that table, while the detail records of the text file come from
 * linhasReais. calcula must therefore run before those steps.
 */
#include "rreo/anexo02/RREO02Impressao.h"

#include "platform/ui/Messages.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

namespace rreo {

namespace {

QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }
QString ano4(int a) { return QStringLiteral("%1").arg(a, 4, 10, QLatin1Char('0')); }
double r2(double v) { return ARREDONDA(2, v); }

} // namespace

QString RegistroAN02(const QString &tipo, const QString &funcao, const QString &codigo, int ano, int mes,
                     double dotInicial, double credAdd, double liqPeriodo, double empAcumulado)
{
    // Function 4 becomes "04" in a "Des" record, but stays "4" and is filled with a blank on the
    // right in a "Dio" record.
    const QString f = tipo == QLatin1String("Des") ? ZerosEsquerda(funcao, 2) : funcao;
    // The kind, codes and date take 16 characters with the leading "02", and the blanks take 47,
    // so the four amounts must fill 64 for the record to reach 127.
    return QStringLiteral("02") + tipo + EspacosDireita(2, f) + EspacosDireita(3, ZerosEsquerda(codigo, 3)) + ano4(ano) +
           mes2(mes) + FormataValorSinal(dotInicial) + FormataValorSinal(credAdd) + FormataValorSinal(liqPeriodo) +
           FormataValorSinal(empAcumulado) + QString(47, QLatin1Char(' '));
}

QString FechamentoAN02(int ano, int mes)
{
    // The amounts are constant zeros: nothing computed by the run enters this record, which
    // depends on the year and month alone.
    return QStringLiteral("02Con") + EspacosDireita(15, QStringLiteral("SUPERAVIT")) + ano4(ano) + mes2(mes) +
           FormataValorSinal(0) + FormataValorSinal(0) + FormataValorSinal(0);
}

// The module's option for reserve commitments, as the form finds it when
// shown. It reaches DESPESA_NIVEL through the run's own session; the entity
// record that the family's programs share is never written.
void TRREO02Impressao::mostraAnexo()
{
    TSQLQuery q;
    q.SetSQLConnection(&m_ctx.conexao());
    q.SQL.SetText(QStringLiteral("SELECT FIRST 1 COALESCE(RD, 'F') AS RD FROM PARAMEDU"));
    q.Open();
    // COALESCE covers a null RD in an existing row, not a table without rows, hence the Eof test.
    // A blank value also ends as "F", so the option is not left empty, which would make Calcula
    // skip setting it in the session.
    const QString rd = q.Eof() ? QString() : q.FieldByName(QStringLiteral("RD"))->AsString().trimmed();
    q.Close();
    m_opcaoRD = rd.isEmpty() ? QStringLiteral("F") : rd;
}

namespace {
// Lets PreencheTabela, which calls Avanca once per posted row, move a slice of the run's progress.
// It holds only a reference, so the slice must outlive it.
struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    TFaixaProgresso &faixa;
};
} // namespace

// Takes the steps of GeraQuadro one at a time, so that progress can be shown between the read and
// the filling of the table.
void TRREO02Impressao::calcula(const PeriodoBimestre &p)
{
    TAnx2Parametros par;
    par.ANX2_EmpenhadoLiquidado = empenhadoComoLiquidado();
    par.ANX2_DataInicial = p.sqlDataInicial();
    par.ANX2_DataFinal = p.sqlDataFinal();
    par.ANX2_Divisor = divisor();
    par.ANX2_OpcaoRD = m_opcaoRD;
    // The old rows go before the read: if Calcula throws, the dataset does not still show the
    // previous run's figures.
    if (cdsRREO_ANX2_DES.Active())
        cdsRREO_ANX2_DES.EmptyDataSet();
    // Calcula adds to the statement count instead of setting it, so the count restarts here for
    // each run.
    estatisticas = {};
    posicionaProgresso(5);
    linhasReais = TRREO_ANX2_DESPESA::Calcula(m_ctx.conexao(), par, &estatisticas);
    {
        // Calcula reports no progress, so the first half is covered by the read alone; the second
        // half is divided into one step per line.
        TFaixaProgresso faixa(*this, 50, 100, int(linhasReais.size()));
        ProgressoFaixa progresso(faixa);
        TRREO_ANX2_DESPESA::PreencheTabela(linhasReais, par.ANX2_Divisor, cdsRREO_ANX2_DES, &progresso);
        faixa.conclui();
    }
    // Reached only when the read and the filling raised nothing, so a failed run does not store
    // its table.
    m_ctx.tabelas().save(kAnx2Des, cdsRREO_ANX2_DES);
}

void TRREO02Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    // This key carries the bimester, unlike the fixed name that calcula stores under.
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx2), cdsRREO_ANX2_DES);
}

std::shared_ptr<rpt::Document> TRREO02Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO02 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.mascara = mascaraValor();
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.notaSextoBimestre = notaSextoBimestreVisivel();
    // The printed unit: the stored table's rounded values.
    TClientDataSet &t = cdsRREO_ANX2_DES;
    for (t.First(); !t.Eof(); t.Next()) {
        // Only the fields set below are filled; the others, such as funcao, linhaMA and credAdd,
        // keep their defaults. The amounts here are already in the printed unit, unlike those in
        // linhasReais.
        LinhaAnx2 l;
        auto v = [&](const char *c) { return t.FieldByName(QString::fromLatin1(c))->AsFloat(); };
        l.grupo = t.FieldByName(QStringLiteral("GRUPO"))->AsInteger();
        l.ordem = t.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
        l.nome = t.FieldByName(QStringLiteral("NOME"))->AsString();
        l.dotInicial = v("DOT_INICIAL");
        l.dotAtual = v("DOT_ATUAL");
        l.dempPer = v("DEMP_PER");
        l.dempAcum = v("DEMP_ACUM");
        l.dliqPer = v("DLIQ_PER");
        l.dliqAcum = v("DLIQ_ACUM");
        l.rpNaoProcessado = v("RP_NAO_PROCESSADO");
        l.dliqTperc = v("DLIQ_TPERC");
        l.dliqPerc = v("DLIQ_PERC");
        l.saldo = v("SALDO");
        d.linhas.push_back(l);
    }
    return MontaRelRREO02(d);
}

void TRREO02Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    linhasSemPlanilha.clear();
    QString lista;
    TClientDataSet &t = cdsRREO_ANX2_DES;
    for (t.First(); !t.Eof(); t.Next()) {
        TField *linhaMA = t.FieldByName(QStringLiteral("LINHAMA"));
        // Section II lines have no LINHAMA and are passed over; their heading has row 75 and is
        // written.
        if (linhaMA->IsNull())
            continue;
        const int linha = linhaMA->AsInteger();
        const QString nome = t.FieldByName(QStringLiteral("NOME"))->AsString();
        const QString funcao = t.FieldByName(QStringLiteral("FUNCAO"))->AsString().trimmed();
        // Function 4 has row 2 * 4 + 13 = 21, so its six amounts go to B21 through G21.
        if (linha > 0) {
            const QString n = QString::number(linha);
            planilha.escreve(QStringLiteral("B") + n, t.FieldByName(QStringLiteral("DOT_INICIAL"))->AsFloat());
            planilha.escreve(QStringLiteral("C") + n, t.FieldByName(QStringLiteral("DOT_ATUAL"))->AsFloat());
            planilha.escreve(QStringLiteral("D") + n, t.FieldByName(QStringLiteral("DEMP_PER"))->AsFloat());
            planilha.escreve(QStringLiteral("E") + n, t.FieldByName(QStringLiteral("DEMP_ACUM"))->AsFloat());
            planilha.escreve(QStringLiteral("F") + n, t.FieldByName(QStringLiteral("DLIQ_PER"))->AsFloat());
            planilha.escreve(QStringLiteral("G") + n, t.FieldByName(QStringLiteral("DLIQ_ACUM"))->AsFloat());
        } else if (!nome.startsWith(QLatin1String("   ")) && funcao != QLatin1String("0")) {
            linhasSemPlanilha << funcao + QStringLiteral(" - ") + nome;
            lista += QStringLiteral("\r") + funcao + QStringLiteral(" - ") + nome;
        }
    }
    planilha.escreve(QStringLiteral("A77"), m_cab.fonteRel);
    // Shown after the cells are written, so a function without a row does not keep the others out
    // of the workbook.
    if (!lista.trimmed().isEmpty())
        w284::ui::message(w284::ui::MessageKind::Informacao, kSoliciteInclusaoLinha + lista, w284::ui::mbOK,
                          QStringLiteral("Atenção"));
}

// Works on linhasReais, so a run printed in thousands still yields records in reais, rounded to
// cents.
QStringList TRREO02Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const int ano = p.dataFinal().year();
    const int mes = p.dataFinal().month();
    // The initial budget goes out only when the period starts in January; a March to April period
    // sends 0 for it and is dated month 04.
    const bool janeiro = p.dataInicial().month() == 1;
    QStringList r;
    // When committed amounts are taken as liquidated, Calcula has already put the committed value
    // in dliqPer, so no separate case is needed here.
    auto registro = [&](const QString &tipo, const LinhaAnx2 &l) {
        r << RegistroAN02(tipo, QString::number(l.funcao), QString::number(l.codigo), ano, mes,
                          janeiro ? r2(l.dotInicial) : 0.0, r2(l.credAdd), r2(l.dliqPer), r2(l.dempAcum));
    };
    for (const LinhaAnx2 &l : linhasReais)
        if (l.grupo == 1 && l.linhaMA && *l.linhaMA == 0)
            registro(QStringLiteral("Des"), l);
    // Every line of section II: its records never depend on how many lines
    // section I has.
    for (const LinhaAnx2 &l : linhasReais)
        if (l.grupo == 3)
            registro(QStringLiteral("Dio"), l);
    return r;
}

QStringList TRREO02Impressao::registroFechamento(const PeriodoBimestre &p)
{
    return {FechamentoAN02(p.dataFinal().year(), p.dataFinal().month())};
}

} // namespace rreo

/*
 * Prints net current revenue over the twelve months ending with the chosen bimester. mostraAnexo
 * sets which options apply to the entity's state, prepara turns them into parametros, and calcula
 * completes those and has TRREO_ANX3_RCL compute both exercises. calcula also leaves cdsPrint and
 * UltimaColuna behind, which the report and the workbook read, so it must run before them. The
 * text file reads cdsRCL instead, because that table stays in R$ when the printed one is converted
 * to another unit.
 */
#include "rreo/anexo03/RREO03Impressao.h"

#include "rreo/anexo03/RREO_ANX3_Conf.h"

#include "platform/ui/Messages.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <algorithm>

namespace rreo {

namespace {

const char *const kAbrev[] = {"JAN/", "FEV/", "MAR/", "ABR/", "MAI/", "JUN/",
                              "JUL/", "AGO/", "SET/", "OUT/", "NOV/", "DEZ/"};

// Month (1-12) and year of column i (0 = oldest) of the window ending at the
// bimester's last month.
std::pair<int, int> mesDaJanela(int i, int bimestre, int exercicio)
{
    // Bimester 1 gives fim = 2, so column 0 has n = -9 and becomes March of the previous year,
    // while column 11 is February of the exercise. In bimester 6 n runs from 1 to 12 and never
    // reaches back.
    const int fim = 2 * bimestre;          // last month, of the exercise
    const int n = fim - 11 + i;            // may be <= 0: previous exercise
    return n <= 0 ? std::pair{n + 12, exercicio - 1} : std::pair{n, exercicio};
}

double somaSql(TSQLConnection &c, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    // SUM over no matching rows still returns one row, holding NULL; both that and an empty result
    // count as zero.
    const double v = q.Eof() || q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
    q.Close();
    return v;
}

QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

} // namespace

QString JanelaDozeMeses(int bimestre, int exercicio)
{
    const auto [m1, a1] = mesDaJanela(0, bimestre, exercicio);
    const auto [m2, a2] = mesDaJanela(11, bimestre, exercicio);
    return QLatin1String(kAbrev[m1 - 1]) + QString::number(a1) + QStringLiteral(" A ") + QLatin1String(kAbrev[m2 - 1]) +
           QString::number(a2);
}

QStringList TitulosDozeMeses(int bimestre, int exercicio)
{
    QStringList t;
    for (int i = 0; i < 12; ++i) {
        const auto [m, a] = mesDaJanela(i, bimestre, exercicio);
        t << QLatin1String(kAbrev[m - 1]) + QString::number(a);
    }
    return t;
}

QString AvisoSemExercicioAnterior(int bimestre, int exercicio)
{
    // Meant for bimesters 1 to 5. In bimester 6 the window starts in January of the exercise
    // itself, so ano would not be the previous year; prepara checks this before calling.
    const auto [mes, ano] = mesDaJanela(0, bimestre, exercicio);
    return QStringLiteral("Não foi encontrada a Base de Dados do exercício anterior (%1): os meses de %2 a DEZ/%1 "
                          "saem com 0,00 e a Receita Corrente Líquida dos doze meses fica incompleta.")
        .arg(QString::number(ano), QLatin1String(kAbrev[mes - 1]) + QString::number(ano));
}

QString RegistroAN03(const QString &exportar, int ano, int mes, double valor1, double valor2)
{
    // The fixed parts take 2 + 3 + 10 + 4 + 2 + 5 = 26 of the record's 58 characters, which leaves
    // 16 for each signed amount. A change of width in any part shifts all that follow it.
    return QStringLiteral("03") + QString(3, QLatin1Char(' ')) + EspacosDireita(10, exportar) +
           QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')) + mes2(mes) + FormataValorSinal(valor1) +
           FormataValorSinal(valor2) + QString(5, QLatin1Char(' '));
}

// ---------------------------------------------------------------- show

ConfiguracaoVisualizacao TRREO03Impressao::configuracaoVisualizacao() const
{
    ConfiguracaoVisualizacao v = TAnnexRun::configuracaoVisualizacao();
    v.abreNaUltimaPagina = true;
    return v;
}

void TRREO03Impressao::mostraAnexo()
{
    if (Tag == 2)
        c3.chRO = false;
    IStoredTables &store = m_ctx.tabelas();
    {
        TClientDataSet conf(QStringLiteral("cdsConf"));
        Cria_Tabela_Conf(store, conf, m_cab.est);
    }
    // Created only when missing, so data already stored is kept.
    if (!store.exists(kAnx3Dados)) {
        TClientDataSet dados(QStringLiteral("cdsDados"));
        Cria_Tabela_Dados(store, dados);
    }

    // The FUNDEB option: shown for SP only; the stored choice fills the box
    // and is written back by the print run only (closing without printing
    // keeps what the entity had chosen).
    TSQLQuery q;
    q.SetSQLConnection(&m_ctx.conexao());
    q.SQL.SetText(QStringLiteral("SELECT RREO_RCL_FUNDEB, EST FROM CADCLI"));
    q.Open();
    const QString fundeb = q.Eof() ? QString() : q.FieldByName(QStringLiteral("RREO_RCL_FUNDEB"))->AsString().trimmed();
    const QString est = q.Eof() ? QString() : q.FieldByName(QStringLiteral("EST"))->AsString().trimmed();
    q.Close();
    if (est == QLatin1String("SP")) {
        c3.chFundebVisivel = true;
        // An entity that has never stored a choice starts with the box ticked.
        c3.chFundeb = fundeb.isEmpty() || fundeb == QLatin1String("S");
    } else {
        c3.chFundebVisivel = false;
        c3.chFundeb = false;
    }

    // Elsewhere the court's method is hidden and cleared, and the link table is neither read nor
    // created.
    if (est != QLatin1String("RO") && est != QLatin1String("PI")) {
        c3.chRO = false;
        c3.chROVisivel = false;
        return;
    }
    TClientDataSet par(QStringLiteral("cdsPAR"));
    // Called for its effect on the store: par is dropped on return, but the link table now exists
    // with its single line.
    CarregaTabelaVinculo(par);
    const bool pi = est == QLatin1String("PI");
    c3.textoChRO = pi ? kTextoChRO_PI : kTextoChRO_RO;
    c3.textoLblPACS = pi ? kLblPACS_PI : kLblPACS_RO;
    c3.tituloAcordao = pi ? kTituloAcordao_PI : kTituloAcordao_RO;
    c3.obsAcordao = pi ? kObsAcordao_PI : kObsAcordao_RO;
    // Unlike the FUNDEB choice, this one is not stored, so the box starts unticked each time the
    // annex is shown.
    c3.chRO = false;
    c3.chROVisivel = true;
}

void TRREO03Impressao::CarregaTabelaVinculo(TClientDataSet &cdsPAR)
{
    IStoredTables &store = m_ctx.tabelas();
    if (store.load(kLinkRO, cdsPAR)) {
        // The table is written back only when a line with SEQ 2 was really removed.
        if (cdsPAR.Locate(QStringLiteral("SEQ"), {2})) {
            cdsPAR.Delete();
            store.save(kLinkRO, cdsPAR);
        }
        return;
    }
    // The dataset is closed and its old field definitions cleared before the structure is built
    // anew.
    cdsPAR.Close();
    cdsPAR.FieldDefs().clear();
    cdsPAR.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    cdsPAR.FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 80);
    cdsPAR.FieldDefs().Add(QStringLiteral("CONTAS"), ftString, 255);
    cdsPAR.CreateDataSet();
    cdsPAR.Append();
    // preparaParametros looks this line up by SEQ 1. CONTAS stays empty, so a run with chRO ticked
    // stops with a warning until the links are typed in.
    cdsPAR.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(1);
    cdsPAR.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Receitas PSF e PACS"));
    cdsPAR.Post();
    store.save(kLinkRO, cdsPAR);
}

void TRREO03Impressao::SalvaTabelaVinculo(TClientDataSet &cdsPAR)
{
    // A record still being edited is posted first, otherwise the save would miss what was just
    // typed.
    if (cdsPAR.State() == dsEdit || cdsPAR.State() == dsInsert)
        cdsPAR.Post();
    m_ctx.tabelas().save(kLinkRO, cdsPAR);
}

// ---------------------------------------------------------------- run

bool TRREO03Impressao::ocultaLinhasTribunal() const
{
    return (m_cab.est == QLatin1String("RO") || m_cab.est == QLatin1String("PI")) && !c3.chRO;
}

void TRREO03Impressao::prepara(const PeriodoBimestre &p)
{
    // This goes first because it can abort the run over missing links, in which case the notice
    // below is not shown.
    preparaParametros(p);
    // The start-up notice of the missing database is long gone by now: the
    // months it would give print 0,00, so the print says why.
    if (p.bimestre < 6 && !m_ctx.conexaoAnterior())
        w284::ui::aviso(AvisoSemExercicioAnterior(p.bimestre, p.exercicio));
}

void TRREO03Impressao::preparaParametros(const PeriodoBimestre &p)
{
    // Starting from fresh parameters keeps the link filter of an earlier run from leaking into
    // this one.
    parametros = TRclParametros{};
    parametros.RCL_UF = m_cab.est;
    parametros.RCL_ApuracaoTCE = QStringLiteral("N");
    parametros.IndicadorRD = QStringLiteral("R");
    parametros.CnpjExclusao1328 = m_ctx.cnpjExclusao1328();
    // Without the court's method the run keeps "N", indicator "R" and an empty link filter.
    if ((m_cab.est != QLatin1String("RO") && m_cab.est != QLatin1String("PI")) || !c3.chRO)
        return;
    parametros.RCL_ApuracaoTCE = QStringLiteral("S");
    QString lista;
    TClientDataSet par(QStringLiteral("cdsPAR"));
    if (m_ctx.tabelas().load(kLinkRO, par) && par.Locate(QStringLiteral("SEQ"), {1}))
        lista = par.FieldByName(QStringLiteral("CONTAS"))->AsString();
    // A missing table, a missing line and a blank list all end here. Abort throws, so no filter
    // with empty parentheses is ever built.
    if (lista.trimmed().isEmpty()) {
        w284::ui::message(w284::ui::MessageKind::Atencao, kAvisoVinculoRO, w284::ui::mbOK, QStringLiteral("Atençao"));
        Abort();
    }
    // The text starts with AND because it is appended to an existing condition, and the
    // parentheses keep the alternatives for the several links together as one term.
    parametros.RCL_FiltroVinculo =
        QStringLiteral(" AND (") + FILTRO_LIKE_OU(QStringLiteral("(R.VINGRUPO||R.VINCODIGO)  "), lista) + QLatin1Char(')');
    // Must follow the filter, which indicadorRD reads from parametros. In bimester 2 it passes
    // months 5 and 4, the two sides of the point where the window splits between the exercises.
    parametros.IndicadorRD = indicadorRD(p);
}

// The linked resources' revenue against their personnel expense over the
// window decides how line 40 is measured.
QString TRREO03Impressao::indicadorRD(const PeriodoBimestre &p)
{
    // The previous part only for a window that reaches into that exercise.
    return TRREO_ANX3_RCL::CalculaIndicadorRD(m_ctx.conexao(), m_ctx.conexaoAnterior(), parametros.RCL_FiltroVinculo,
                                              2 * p.bimestre + 1, 2 * p.bimestre, p.exercicio);
}

// FUNDEB deduction rule of the SP layout: the transfers received against the
// deductions for its formation over the twelve-month window.
QString TRREO03Impressao::codigoDeducao(const PeriodoBimestre &p)
{
    // With the option off the rule is fixed and no query runs.
    if (!c3.chFundeb)
        return QStringLiteral("9795");
    const int m = p.mesFinal();
    // The comparison picks the side of the window. In bimester 2, m is 4: "> " takes May to
    // December from the previous database and "<= " takes January to April from the current one.
    // In bimester 6 "> 12" matches nothing, so the previous exercise adds zero.
    auto soma = [&](TSQLConnection &c, const QString &codigos, const QString &comparacao) {
        return somaSql(c, QStringLiteral("SELECT SUM(RECEIT.VAREC) FROM RECEIT INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
                                         " WHERE (") +
                              codigos + QStringLiteral(") AND EXTRACT(MONTH FROM RECEIT.DTLAN) ") + comparacao +
                              QString::number(m));
    };
    const QString c1724 = QStringLiteral("R.CODRE LIKE '1724%'");
    // The OR is safe to combine with the month test only because soma puts the codes in
    // parentheses.
    const QString c9795 = QStringLiteral("R.CODRE LIKE '97%' OR R.CODRE LIKE '95%'");
    double recebido = 0, deduzido = 0;
    if (TSQLConnection *ant = m_ctx.conexaoAnterior()) {
        recebido = soma(*ant, c1724, QStringLiteral("> "));
        deduzido = -soma(*ant, c9795, QStringLiteral("> "));
    }
    recebido += soma(m_ctx.conexao(), c1724, QStringLiteral("<= "));
    // Sums of deductions are negated so that negative postings compare as a positive total. Sums
    // of -300 and -200 give 500; with 450 received the rule is "1724", while equal totals give
    // "9795".
    deduzido -= soma(m_ctx.conexao(), c9795, QStringLiteral("<= "));
    return recebido < deduzido ? QStringLiteral("1724") : QStringLiteral("9795");
}

namespace {
// The engine's progress calls move the form's bar through a stretch.
struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    // Held by reference, so the stretch must outlive this object; calcula declares it first.
    TFaixaProgresso &faixa;
};
} // namespace

// The bar's 50 parts: the FUNDEB rule 2, both exercises' engine 46 (it
// advances once per line and once per exercise), the printed table the last 2.
void TRREO03Impressao::calcula(const PeriodoBimestre &p)
{
    IStoredTables &store = m_ctx.tabelas();
    // Steps for one exercise: if Linhas returns 40 lines this is 41, and the bar's stretch is
    // divided into 82 when the previous database is present.
    const int passosEngine = int(TRREO_ANX3_RCL::Linhas(parametros, false, false).size()) + 1;
    parametros.RCL_CodDeducao = codigoDeducao(p);
    posicionaProgresso(2);
    parametros.RCL_DataInicial = p.sqlDataInicial();
    parametros.RCL_DataFinal = p.sqlDataFinal();
    // The engine works in R$ whatever unit was chosen. Dividing here as well would scale the
    // printed table twice and put scaled amounts in the text file.
    parametros.RCL_Divisor = 1;
    const QString fundeb = c3.chFundeb ? QStringLiteral("S") : QStringLiteral("N");
    const QString atualizaFundeb = QStringLiteral("UPDATE CADCLI SET RREO_RCL_FUNDEB = '") + fundeb + QLatin1Char('\'');

    // Both exercises in one call: their databases are read at once and each
    // table is stored once (the engine advances the bar per line and exercise).
    TSQLConnection *anterior = m_ctx.conexaoAnterior();
    // Rows of an earlier run are removed before the engine fills the tables; a dataset not yet
    // opened has nothing to empty.
    if (cdsRCLant.Active())
        cdsRCLant.EmptyDataSet();
    if (cdsRCL.Active())
        cdsRCL.EmptyDataSet();
    // The choice goes to both databases when the previous one is connected; mostraAnexo reads it
    // back from the current one at the next showing.
    if (anterior)
        anterior->ExecuteDirect(atualizaFundeb);
    m_ctx.conexao().ExecuteDirect(atualizaFundeb);
    {
        TFaixaProgresso faixa(*this, 2, 48, passosEngine * (anterior ? 2 : 1));
        ProgressoFaixa progresso(faixa);
        TRREO_ANX3_RCL::CalculaRCL(anterior, m_ctx.conexao(), store, parametros, p.exercicio, cdsRCLant, cdsRCL,
                                   &progresso);
        faixa.conclui();
    }
    posicionaProgresso(49);

    // The printed table in the chosen unit; the totals stay in R$.
    UltimaColuna = 12 + 2 * p.bimestre;
    // The conversion changes the stored table, so it has to come before the load below. With
    // divisor 1 the amounts are already right and the step is skipped.
    if (divisor() != 1)
        TRREO_ANX3_RCL::Acerto_Valores(store, divisor());
    // Without the stored table there is nothing to print, so the run fails here instead of giving
    // an empty report.
    if (!store.load(kAnx3Print, cdsPrint))
        throw EDatabaseError(QStringLiteral("A tabela ") + kAnx3Print + QStringLiteral(" não foi gravada."));
    // Report and workbook walk cdsPrint in this order.
    cdsPrint.SetIndexFieldNames(QStringLiteral("SEQ"));
    posicionaProgresso(50);
}

void TRREO03Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    TClientDataSet xml(QStringLiteral("CDSXml"));
    // Reads the stored table into its own dataset, leaving cdsPrint and its position alone. The
    // copy holds the amounts in the printed unit, under a key that depends on the bimester; when
    // the table is missing no copy is made.
    if (m_ctx.tabelas().load(kAnx3Print, xml)) {
        xml.SetIndexFieldNames(QStringLiteral("SEQ"));
        m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx3), xml);
    }
}

std::shared_ptr<rpt::Document> TRREO03Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    posicionaProgresso(0);
    DadosRelRREO03 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.mascara = mascaraValor();
    d.titulosMeses = TitulosDozeMeses(p.bimestre, p.exercicio);
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    const bool oculta = ocultaLinhasTribunal();
    for (cdsPrint.First(); !cdsPrint.Eof(); cdsPrint.Next()) {
        LinhaRelRREO03 l;
        l.seq = cdsPrint.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        // Compared by SEQ and not by position, so the skip holds even if other lines are added or
        // removed.
        if (oculta && (l.seq == 39 || l.seq == 40))
            continue;
        l.nocat = cdsPrint.FieldByName(QStringLiteral("NOCAT"))->AsString();
        // The window is twelve consecutive columns ending at UltimaColuna. Bimester 2 gives 12 + 4
        // = 16, so VALOR05 to VALOR16 are read; bimester 6 gives 24 and reads VALOR13 to VALOR24.
        // The number is padded to two digits to match the field names.
        for (int i = 0; i < 12; ++i)
            l.meses[size_t(i)] =
                cdsPrint.FieldByName(QStringLiteral("VALOR%1").arg(UltimaColuna - 11 + i, 2, 10, QLatin1Char('0')))->AsFloat();
        l.prevAtual = cdsPrint.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat();
        d.linhas.push_back(l);
    }
    return MontaRelRREO03(d);
}

void TRREO03Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p)
{
    const QStringList titulos = TitulosDozeMeses(p.bimestre, p.exercicio);
    // Sheet columns of the twelve months, oldest in B; the same index picks title, amount and
    // column.
    static const QString colunas = QStringLiteral("BCDEFGHIJKLM");
    for (int i = 0; i < 12; ++i)
        planilha.escreve(colunas.at(i) + QStringLiteral("12"), titulos.at(i));
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    planilha.escreve(QStringLiteral("O12"), QString::number(p.exercicio));
    for (cdsPrint.First(); !cdsPrint.Eof(); cdsPrint.Next()) {
        // TIPO is the sheet row the line is written to: "15" puts the oldest month in B15 and
        // PREV_ATUAL in O15. Lines with an empty or "0" TIPO have no row and are left out.
        const QString tipo = cdsPrint.FieldByName(QStringLiteral("TIPO"))->AsString().trimmed();
        if (tipo.isEmpty() || tipo == QLatin1String("0"))
            continue;
        for (int i = 11; i >= 0; --i) {
            const double v =
                cdsPrint.FieldByName(QStringLiteral("VALOR%1").arg(UltimaColuna - 11 + i, 2, 10, QLatin1Char('0')))->AsFloat();
            planilha.escreve(colunas.at(i) + tipo, v);
        }
        planilha.escreve(QStringLiteral("O") + tipo, cdsPrint.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat());
    }
    planilha.escreve(QStringLiteral("A33"), m_cab.fonteRel);
}

QStringList TRREO03Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    // The current exercise's twelve-month table, always in R$ (the engine
    // runs with divisor 1 whatever unit was printed).
    struct Linha {
        int seq;
        QString exportar;
        double prev, v1, v2;
    };
    // Rows are collected first because the file needs them twice, once for each month of the
    // bimester.
    std::vector<Linha> linhas;
    const int m1 = p.mesInicial(), m2 = p.mesFinal();
    for (cdsRCL.First(); !cdsRCL.Eof(); cdsRCL.Next()) {
        const QString exportar = cdsRCL.FieldByName(QStringLiteral("EXPORTAR"))->AsString();
        // Only lines with an export code go to the file.
        if (exportar.trimmed().isEmpty())
            continue;
        // Here the month number is not padded, so March is VALOR3, unlike the two-digit names of
        // cdsPrint.
        linhas.push_back({cdsRCL.FieldByName(QStringLiteral("SEQ"))->AsInteger(), exportar,
                          cdsRCL.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat(),
                          cdsRCL.FieldByName(QStringLiteral("VALOR%1").arg(m1))->AsFloat(),
                          cdsRCL.FieldByName(QStringLiteral("VALOR%1").arg(m2))->AsFloat()});
    }
    // Stable, so lines sharing a SEQ keep the order they had in the table.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.seq < b.seq; });
    const int ano = p.dataFinal().year();
    QStringList r;
    // All lines of the first month come before those of the second. The forecast is written only
    // in January's records; in every other month that amount is 0.
    for (const Linha &l : linhas)
        r << RegistroAN03(l.exportar, ano, m1, m1 == 1 ? l.prev : 0.0, l.v1);
    for (const Linha &l : linhas)
        r << RegistroAN03(l.exportar, ano, m2, 0.0, l.v2);
    return r;
}

QList<OpcaoForm> TRREO03Impressao::opcoesForm()
{
    // The names listed here must match those tested in defineOpcao, which passes the rest to the
    // base class.
    return TAnnexRun::opcoesForm() + QList<OpcaoForm>{
        {QStringLiteral("chFundeb"), QStringLiteral("Dedução do FUNDEB Conforme Layout AUDESP (entidades de SP)"),
         QStringLiteral("0 ou 1")},
        {QStringLiteral("chRO"), QStringLiteral("Apuração Conforme TCE/RO ou TCE/PI (entidades de RO e PI)"),
         QStringLiteral("0 ou 1")},
    };
}

bool TRREO03Impressao::defineOpcao(const QString &nome, const QString &valor)
{
    // Names match in any letter case. The check receives the box's visibility, so mostraAnexo has
    // to run before options are set by name.
    if (nome.compare(QLatin1String("chFundeb"), Qt::CaseInsensitive) == 0) {
        c3.chFundeb = OpcaoCaixaVisivel(QStringLiteral("chFundeb"), valor, c3.chFundebVisivel,
                                        QStringLiteral("para entidades de SP"));
        return true;
    }
    if (nome.compare(QLatin1String("chRO"), Qt::CaseInsensitive) == 0) {
        c3.chRO = OpcaoCaixaVisivel(QStringLiteral("chRO"), valor, c3.chROVisivel,
                                    QStringLiteral("para entidades de RO e PI"));
        return true;
    }
    return TAnnexRun::defineOpcao(nome, valor);
}

} // namespace rreo

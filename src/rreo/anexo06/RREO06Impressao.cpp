/*
 * Runs annex VI from the ledger to its outputs: the stored tables, the printed report, the
 * workbook and the AN07 text records. calcula has to come first, because the other steps read what
 * it leaves in the object: `linhas` in the printed unit with the typed values joined in,
 * `linhasReais` in reais for the text records, `linhasMA` for the workbook, and the goal. The goal
 * and the previous exercise's typed values share one stored table, which the goal panel and
 * calcula both open through carregaDigitada. The goal is kept in reais and divided only when shown
 * or printed.
 */
#include "rreo/anexo06/RREO06Impressao.h"

#include "rreo/anexo06/RelRREO06.h"
#include "rreo/frame/AmbosExercicios.h"
#include "rreo/frame/Formulas.h"

#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/text/Convert.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"

#include <map>
#include <optional>

namespace rreo {

namespace {

// Pads with zeros to a fixed width, as the records need: month 3 gives "03".
QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }
QString ano4(int a) { return QStringLiteral("%1").arg(a, 4, 10, QLatin1Char('0')); }

// The names run from VALOR01 to VALOR24, the columns over which the typed table's formulas are
// computed. On the META line VALOR01 holds the goal instead of a month.
QStringList camposDigitados()
{
    QStringList c;
    for (int m = 1; m <= 24; ++m)
        c << QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0'));
    return c;
}

// Lets the engine's progress calls move one band of this run's bar. It keeps a reference, so the
// band must outlive it.
struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    TFaixaProgresso &faixa;
};

// The goal line of the typed table (CODRE "META").
bool localizaMeta(TClientDataSet &dig)
{
    // On success the cursor stays on the goal line, and the callers read or edit VALOR01 there
    // without searching again; on failure it has run to the end.
    TField *codre = dig.FieldByName(QStringLiteral("CODRE"));
    for (dig.First(); !dig.Eof(); dig.Next())
        if (codre->AsString().trimmed() == QLatin1String("META"))
            return true;
    return false;
}

// The revenue lines and the expense lines without the goal, as the report
// and the files take them.
bool linhaDoRelatorio(const LinhaAnx6 &l)
{
    // Expense lines of group 7 and above are the ones left out, along with any line that is
    // neither "C" nor "D".
    return l.natu == QLatin1String("C") || (l.natu == QLatin1String("D") && l.grupo < 7);
}

} // namespace

// Two amounts followed by 16 blanks, where the expense record carries four amounts. The amounts
// are expected in reais.
QString RegistroAN07Receita(const QString &codigo, int ano, int mesInicial, double prevAtual, double acumulada)
{
    return QStringLiteral("07Rec") + EspacosDireita(10, codigo) + ano4(ano) + mes2(mesInicial) +
           FormataValorSinal(prevAtual) + FormataValorSinal(acumulada) + QString(16, QLatin1Char(' '));
}

// The second of the four amounts is always written as zero; the bimester's amount and the
// accumulated one follow it.
QString RegistroAN07Despesa(const QString &codigo, int ano, int mesInicial, double prevAtual, double periodo,
                            double acumulada)
{
    return QStringLiteral("07Des") + EspacosDireita(10, codigo) + ano4(ano) + mes2(mesInicial) +
           FormataValorSinal(prevAtual) + FormataValorSinal(0) + FormataValorSinal(periodo) + FormataValorSinal(acumulada);
}

// Closes the set with zero amounts under the code SUPERAVIT. It is dated with the period's final
// month, while the revenue and expense records take the initial one.
QString FechamentoAN07(int ano, int mesFinal)
{
    return QStringLiteral("07Con") + EspacosDireita(10, QStringLiteral("SUPERAVIT")) + ano4(ano) + mes2(mesFinal) +
           FormataValorSinal(0) + FormataValorSinal(0) + FormataValorSinal(0);
}

// ---------------------------------------------------------------- goal panel

bool TRREO06Impressao::carregaDigitada(TClientDataSet &dig)
{
    // Opens the typed table for the panel and for the calculation, creating it if nothing is
    // stored yet, and brings its default lines up to date. It returns false after telling the user
    // why, and then nothing has been written, so callers must not go on to save `dig`.
    IStoredTables &t = m_ctx.tabelas();
    try {
        if (!t.load(inputs::kAnx6Dig, dig)) {
            // A load that finds nothing may still leave the dataset open, and it has to be closed
            // before its fields are defined anew.
            if (dig.Active())
                dig.Close();
            inputs::defineCamposAnx6Dig(dig.FieldDefs());
            dig.CreateDataSet();
        }
    } catch (const std::exception &e) {
        avisoDadosFaltando(QStringLiteral("A tabela dos valores digitados (%1) não pôde ser lida:\r%2\r\r"
                                       "Os valores digitados do exercício anterior e a meta não foram usados; a "
                                       "tabela guardada não foi alterada.")
                            .arg(inputs::kAnx6Dig, QString::fromStdString(e.what())));
        return false;
    }
    // A table whose structure does not fit fails here, on the copy in memory, before the save
    // below can replace the stored one.
    try {
        // The default lines' texts and formulas refreshed; typed values kept.
        for (const inputs::LinhaAnx6Dig &l : inputs::linhasPadraoAnx6Dig())
            inputs::Grava_Linha_Anx6_Dig(dig, l.norde, l.codre, l.calculo, l.tipo, l.nocat, l.seq);
    } catch (const std::exception &) {
        avisoDadosFaltando(inputs::textoErroEstrutura(inputs::kAnx6Dig) +
                        QStringLiteral("\r\rOs valores digitados do exercício anterior e a meta não foram usados; a "
                                       "tabela guardada não foi alterada."));
        return false;
    }
    // Reached only when both steps worked. Merely opening the goal panel therefore rewrites the
    // stored table with the refreshed lines.
    t.save(inputs::kAnx6Dig, dig);
    return true;
}

// Toggles the goal panel: a call with the panel open just closes it. Opening reads the goal afresh
// from the stored table, so a value typed but not confirmed is lost. False means the table could
// not be used and the panel stays closed.
bool TRREO06Impressao::BitBtn1Click()
{
    if (m_painelMeta) {
        m_painelMeta = false;
        return true;
    }
    TClientDataSet dig(QStringLiteral("cdsMetas"));
    if (!carregaDigitada(dig))
        return false;
    // A table without the goal line counts as a goal of zero.
    meta = localizaMeta(dig) ? dig.FieldByName(QStringLiteral("VALOR01"))->AsFloat() : 0.0;
    m_painelMeta = true;
    return true;
}

// Converts to the unit on screen: 1500000 reais show as 1500 when the divisor is 1000. The member
// itself stays in reais.
double TRREO06Impressao::metaExibida() const { return ARREDONDA(2, meta / double(divisor())); }

// Takes the goal as typed in the current unit and stores it in reais: "1500,50" with a divisor of
// 1000 becomes 1500500.00. Empty text is accepted and sets the goal to zero. A false result leaves
// the panel open and both the member and the stored goal as they were.
bool TRREO06Impressao::BitBtn2Click(const QString &textoDigitado)
{
    double valor = 0;
    const QString texto = textoDigitado.trimmed();
    if (!texto.isEmpty() && !w284::text::tryStrToFloat(texto, &valor)) {
        w284::ui::aviso(QStringLiteral("O valor da meta fiscal \"%1\" não é um número. Informe-o com vírgula para os "
                                       "centavos e sem separador de milhar (exemplo: 1500000,00).")
                            .arg(texto));
        return false;
    }
    TClientDataSet dig(QStringLiteral("cdsMetas"));
    if (!carregaDigitada(dig))
        return false;
    if (!localizaMeta(dig)) {
        w284::ui::aviso(QStringLiteral("A linha da meta fiscal não existe na tabela %1.").arg(inputs::kAnx6Dig));
        return false;
    }
    // Reais whatever unit is showing: what was typed in thousands is multiplied.
    const double reais = ARREDONDA(2, valor * double(divisor()));
    // The edit applies to the current record, so nothing may move the cursor between localizaMeta
    // and Post.
    dig.Edit();
    dig.FieldByName(QStringLiteral("VALOR01"))->SetAsCurrency(reais);
    dig.Post();
    m_ctx.tabelas().save(inputs::kAnx6Dig, dig);
    // Set after the save, so a store that throws leaves the old goal in the object and the panel
    // open.
    meta = reais;
    m_painelMeta = false;
    return true;
}

// ---------------------------------------------------------------- the print

TAnx6Parametros TRREO06Impressao::parametros(const PeriodoBimestre &p) const
{
    // Both exercises get their parameters here, so they share the divisor and their columns can be
    // compared and added without conversion.
    TAnx6Parametros par;
    par.ANX6_DataInicial = p.sqlDataInicial();
    par.ANX6_DataFinal = p.sqlDataFinal();
    par.ANX6_Bimestre = p.bimestre;
    par.ANX6_Divisor = divisor();
    par.ANX6_CnpjSemLimiteDeducao = m_ctx.cnpjSemLimiteDeducoesAnx6();
    return par;
}

// Fills everything the output steps use. The order matters: the previous exercise's columns are
// joined before the sixth bimester's adjustment, and cdsReceita and the Maranhão rows are built
// only after both. An error of the reference exercise goes to the caller, while most failures of
// the previous exercise or of the typed table cost only their own values and a notice.
void TRREO06Impressao::calcula(const PeriodoBimestre &p)
{
    IStoredTables &tabelas = m_ctx.tabelas();
    const TAnx6Parametros par = parametros(p);
    m_sigapSalvo = false;
    estatisticas = {};
    estatisticasAnt = {};

    // 1-2. The exercise's table, stored as built, and the same table on the
    // previous exercise's database, both read at once: the previous one on a
    // thread of its own, its table filled afterwards.
    posicionaProgresso(2);
    std::map<int, LinhaAnx6> anterior;
    usouExercicioAnterior = false;
    const int anoAnterior = p.exercicio - 1;
    TSQLConnection *ca = m_ctx.conexaoAnterior();
    std::optional<TAnx6Parametros> parAnt;
    std::exception_ptr erroAnt;
    if (ca) {
        // A failure to build the previous exercise's parameters is kept for later, so it neither
        // stops the reference exercise nor escapes the notice given further down.
        try {
            parAnt = parametros(PeriodoBimestre::de(p.textoCombo, anoAnterior));
        } catch (...) {
            erroAnt = std::current_exception();
        }
    }
    std::vector<LinhaAnx6> linhasAnt;
    // Stays empty when there is no previous database or no parameters for it. The function
    // captures local variables by reference, which is why its results and counts are read only
    // after AmbosExercicios has returned.
    std::function<void()> calculaAnterior;
    if (parAnt)
        calculaAnterior = [&] { linhasAnt = TRREO_ANX6_REC_DES::Calcula(*ca, *parAnt, &estatisticasAnt); };
    ErrosExercicios erros;
    {
        TFaixaProgresso faixa(*this, 2, 60, 72);
        ProgressoFaixa progresso(faixa);
        // Each exercise's exception comes back in its own slot instead of being thrown. The
        // reference exercise's one is looked at first and ends the run.
        erros = AmbosExercicios(calculaAnterior, [&] {
            linhas = TRREO_ANX6_REC_DES::GeraQuadro(m_ctx.conexao(), tabelas, par, cdsReceita, &progresso, &estatisticas,
                                                    &linhasReais);
        });
        faixa.conclui();
    }
    if (erros.atual)
        std::rethrow_exception(erros.atual);
    // The stored table holds reais whatever unit is printed (UNIDADE 1): in
    // thousands its totals are sums of rounded thousands, which annex XIV, its
    // only reader, could not bring back to the cent. The copies the courts
    // read (SIGAP, TCE-MS) are the statement as printed, from cdsReceita.
    {
        // Only the divisor differs from the printed run; the copy leaves `par` as it is for the
        // final table below.
        TAnx6Parametros emReais = par;
        emReais.ANX6_Divisor = 1;
        TClientDataSet reais(QStringLiteral("cdsReceitaReais"));
        TRREO_ANX6_REC_DES::PreencheTabela(linhasReais, emReais, reais);
        tabelas.save(kAnx6, reais);
    }

    if (ca) {
        try {
            // Errors kept from the parameters and from the thread are thrown again here, so that
            // one set of handlers deals with both.
            if (erroAnt)
                std::rethrow_exception(erroAnt);
            if (erros.anterior)
                std::rethrow_exception(erros.anterior);
            // (The empty table the engine's call stores is stored already.)
            TRREO_ANX6_REC_DES::PreencheTabela(linhasAnt, *parAnt, cdsDRP_Ant);
            // Keyed by `ordem`, the number by which the lines of the two exercises are matched in
            // step 4.
            for (const LinhaAnx6 &l : linhasAnt)
                anterior[l.ordem] = l;
            // Set last, so a read that failed halfway is not used at all.
            usouExercicioAnterior = true;
        } catch (const EBancoAnteriorIndisponivel &) {
            throw; // the typed values stand in only for a database that does not exist
        } catch (const std::exception &e) {
            avisoDadosFaltando(QStringLiteral("O banco de dados do exercício de %1 não pôde ser lido:\r%2\r\r"
                                           "As colunas de %1 trazem apenas os valores digitados.")
                                .arg(anoAnterior)
                                .arg(QString::fromStdString(e.what())));
        }
    } else {
        w284::ui::aviso(QStringLiteral("O banco de dados do exercício de %1 não foi encontrado: as colunas de %1 "
                                       "trazem apenas os valores digitados.")
                            .arg(anoAnterior));
    }
    posicionaProgresso(118);

    // 3. the typed values with their formulas, and the goal
    TClientDataSet dig(QStringLiteral("cdsMetas"));
    bool temDigitada = carregaDigitada(dig);
    if (temDigitada) {
        try {
            // The formulas are computed in memory and saved only if none fails. After a failure
            // temDigitada is false, so neither the typed sums nor the goal are taken from this
            // table.
            calculaFormulasSequenciais(dig, camposDigitados());
            tabelas.save(inputs::kAnx6Dig, dig);
        } catch (const EFormulaError &e) {
            avisoDadosFaltando(QStringLiteral("Uma fórmula da tabela dos valores digitados (%1) não pôde ser calculada:\r"
                                           "%2\r\rCorrija-a na digitação; os valores digitados do exercício anterior "
                                           "não foram somados e a tabela guardada não foi alterada.")
                                .arg(inputs::kAnx6Dig, e.message()));
            temDigitada = false;
        }
    }
    // Cleared first, so that the goal of an earlier run or of the panel does not survive when the
    // table cannot be used.
    meta = 0;
    if (temDigitada && localizaMeta(dig))
        meta = dig.FieldByName(QStringLiteral("VALOR01"))->AsFloat();
    if (meta == 0)
        w284::ui::aviso(kMetaNaoDefinidaAnx6);
    std::map<qint64, double> digitados; // typed months 1..2b of each SEQ, in reais (first line of a SEQ)
    if (temDigitada) {
        TField *seq = dig.FieldByName(QStringLiteral("SEQ"));
        for (dig.First(); !dig.Eof(); dig.Next()) {
            // Only whole SEQ numbers can match a line's `ordem`; 12.5 becomes 12 in the
            // conversion, differs from the original and is skipped, as is a null.
            if (seq->IsNull() || seq->AsFloat() != double(qint64(seq->AsFloat())))
                continue;
            const qint64 s = qint64(seq->AsFloat());
            if (digitados.count(s))
                continue;
            double soma = 0;
            // Adds up the year to date: for a period ending in month 6, VALOR01 to VALOR06.
            for (int m = 1; m <= p.mesFinal(); ++m)
                soma += dig.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))->AsFloat();
            digitados[s] = soma;
        }
    }

    // 4. the previous exercise's columns: computed there plus typed here
    const double d = double(divisor());
    for (LinhaAnx6 &l : linhas) {
        if (!linhaDoRelatorio(l))
            continue;
        // With the previous exercise read, a line it lacks gets an explicit zero. Without it the
        // column stays unset, unless a typed value fills it below.
        if (usouExercicioAnterior) {
            const auto it = anterior.find(l.ordem);
            l.acumAnter = it != anterior.end() ? it->second.acumulada : std::optional<double>(0.0);
            if (l.natu == QLatin1String("D"))
                l.rpNaoProcessadoAnter = it != anterior.end() ? it->second.rpNaoProcessado : std::nullopt;
        }
        // Typed sums are in reais and are divided before they join a column already in the printed
        // unit: 250000 typed adds 250.00 when the divisor is 1000. A sum of zero is passed over,
        // so an unset column does not turn into a zero.
        if (const auto it = digitados.find(l.ordem); it != digitados.end() && it->second != 0)
            l.acumAnter = ARREDONDA(2, l.acumAnter.value_or(0) + it->second / d);
    }

    // 5. the sixth bimester: the unprocessed unpaid commitments join the total
    // and the result
    if (TRREO_ANX6_REC_DES::SextoBimestre(par.ANX6_DataFinal)) {
        // The map holds pointers into `linhas`, so the vector must not grow or be reordered while
        // it is in use.
        std::map<int, LinhaAnx6 *> por;
        for (LinhaAnx6 &l : linhas)
            por[l.ordem] = &l;
        const double rp = por[154]->rpNaoProcessado.value_or(0) + por[162]->rpNaoProcessado.value_or(0);
        const double rpAnt = por[154]->rpNaoProcessadoAnter.value_or(0) + por[162]->rpNaoProcessadoAnter.value_or(0);
        LinhaAnx6 &l170 = *por[170];
        LinhaAnx6 &l180 = *por[180];
        const LinhaAnx6 &l90 = *por[90];
        l170.acumulada = ARREDONDA(2, l170.acumulada.value_or(0) + rp);
        l170.acumAnter = ARREDONDA(2, l170.acumAnter.value_or(0) + rpAnt);
        l180.acumulada = ARREDONDA(2, l90.acumulada.value_or(0) - *l170.acumulada);
        l180.acumAnter = ARREDONDA(2, l90.acumAnter.value_or(0) - *l170.acumAnter);
    }

    // 6. the final table, the Maranhão rows (as printed: typed values included)
    TRREO_ANX6_REC_DES::PreencheTabela(linhas, par, cdsReceita);
    // Rebuilt on each run: the goal first, with its amount in the last column, then the revenue
    // lines, then the expense lines. Lines whose linhaMA is 0 have no row in that model and are
    // left out. preenchePlanilha walks the rows in this same order.
    linhasMA.clear();
    linhasMA.push_back({64, 0, 0, 0, ARREDONDA(2, meta / d)});
    for (const bool receita : {true, false})
        for (const LinhaAnx6 &l : linhas)
            if (linhaDoRelatorio(l) && (l.natu == QLatin1String("C")) == receita && l.linhaMA != 0)
                linhasMA.push_back({l.linhaMA, l.prevAtual.value_or(0), l.periodo.value_or(0), l.acumulada.value_or(0),
                                    l.acumAnter.value_or(0)});
    {
        // A small table built just for the store, with one record for each row and the columns
        // named after the sheet's B to E.
        TClientDataSet ma(QStringLiteral("cdsXMLPLA"));
        ma.FieldDefs().Add(QStringLiteral("LINHA"), ftInteger);
        for (const char *c : {"B", "C", "D", "E"})
            ma.FieldDefs().Add(QString::fromLatin1(c), ftCurrency);
        ma.CreateDataSet();
        for (const LinhaMAAnx6 &r : linhasMA) {
            ma.Append();
            ma.FieldByName(QStringLiteral("LINHA"))->SetAsInteger(r.linha);
            ma.FieldByName(QStringLiteral("B"))->SetAsCurrency(r.b);
            ma.FieldByName(QStringLiteral("C"))->SetAsCurrency(r.c);
            ma.FieldByName(QStringLiteral("D"))->SetAsCurrency(r.d);
            ma.FieldByName(QStringLiteral("E"))->SetAsCurrency(r.e);
            ma.Post();
        }
        tabelas.save(kAnx6MA, ma);
    }
    // The TCE-MS run reads the SIGAP copy even without the SIGAP flag.
    if (c.ckms && !m_ctx.geraSigap())
        salvaSigap(p);
    posicionaProgresso(132);
}

// Must come after cdsReceita has its final contents, since the copy is taken from it as it stands.
void TRREO06Impressao::salvaSigap(const PeriodoBimestre &p)
{
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx6), cdsReceita);
    m_sigapSalvo = true;
}

// Skips the save when calcula has already made the copy; calcula resets the flag at its start, so
// a new run writes again.
void TRREO06Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    if (!m_sigapSalvo)
        salvaSigap(p);
}

std::shared_ptr<rpt::Document> TRREO06Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO06 dr;
    dr.cabecalho = m_cab;
    dr.assinaturas = m_ctx.assinaturas();
    dr.rotuloPeriodo = m_rotuloPeriodo;
    dr.rotuloUnidade = rotuloUnidade();
    dr.mascara = mascaraValor();
    dr.layoutPI = layoutPI();
    dr.rotuloReferencia = p.rotuloReferencia();
    dr.notaSextoBimestre = notaSextoBimestreVisivel();
    dr.exercicio = p.exercicio;
    dr.mesFinal = p.mesFinal();
    // The report gets the lines in the printed unit, with the typed values and the sixth
    // bimester's adjustment included.
    for (const LinhaAnx6 &l : linhas)
        if (linhaDoRelatorio(l))
            dr.linhas.push_back(l);
    dr.textoMeta = kTextoMetaAnx6;
    // The constant is a fallback: the goal's text comes from the default typed lines when they
    // include a META entry.
    for (const auto &l : inputs::linhasPadraoAnx6Dig())
        if (l.codre.trimmed() == QLatin1String("META"))
            dr.textoMeta = l.nocat;
    dr.meta = ARREDONDA(2, meta / double(divisor()));
    return MontaRelRREO06(dr);
}

void TRREO06Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    // Both headings use the same final month, one year apart, and each is written twice because
    // the sheet has two tables, headed at rows 12 and 40.
    const QString atual = CabecalhoAcumuladoAnx6(p.exercicio, p.mesFinal());
    const QString anterior = CabecalhoAcumuladoAnx6(p.exercicio - 1, p.mesFinal());
    planilha.escreve(QStringLiteral("D12"), atual);
    planilha.escreve(QStringLiteral("D40"), atual);
    planilha.escreve(QStringLiteral("E12"), anterior);
    planilha.escreve(QStringLiteral("E40"), anterior);
    double soma23[4] = {};
    auto linha = [&](const QString &n, double b, double c, double d, double e) {
        planilha.escreve(QStringLiteral("B") + n, b);
        planilha.escreve(QStringLiteral("C") + n, c);
        planilha.escreve(QStringLiteral("D") + n, d);
        planilha.escreve(QStringLiteral("E") + n, e);
    };
    for (const LinhaMAAnx6 &r : linhasMA) {
        if (r.linha == 0)
            continue;
        if (r.linha == 20) {
            // Row 20 goes out with its sign turned, so 150 is written as -150.
            linha(QStringLiteral("20"), -r.b, -r.c, -r.d, -r.e);
        } else if (r.linha == 23) {
            // Several lines can share row 23, so they are added up here instead of overwriting one
            // another.
            soma23[0] += r.b;
            soma23[1] += r.c;
            soma23[2] += r.d;
            soma23[3] += r.e;
        } else if (r.linha == 25) {
            // The sum is written when row 25 turns up, so the lines of row 23 have to come before
            // it in linhasMA.
            linha(QStringLiteral("23"), soma23[0], soma23[1], soma23[2], soma23[3]);
            linha(QStringLiteral("25"), r.b, r.c, r.d, r.e);
        } else {
            linha(QString::number(r.linha), r.b, r.c, r.d, r.e);
            if (r.linha == 64)
                planilha.escreve(QStringLiteral("E64"), r.e);
        }
    }
    planilha.escreve(QStringLiteral("A65"), m_cab.fonteRel);
}

QStringList TRREO06Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    // Records are dated with the bimester's initial month: March and April go out under month 03.
    const int ano = p.dataFinal().year();
    const int mes = p.dataInicial().month();
    const bool janeiro = mes == 1;
    QStringList r;
    // Reais whatever unit was printed, in the table's order.
    for (const LinhaAnx6 &l : linhasReais)
        if (l.natu == QLatin1String("C") && !l.exportar.isEmpty())
            r << RegistroAN07Receita(l.exportar, ano, mes, janeiro ? l.prevAtual.value_or(0) : 0.0, l.acumulada.value_or(0));
    for (const LinhaAnx6 &l : linhasReais)
        if (l.natu == QLatin1String("D") && l.grupo < 7 && !l.exportar.isEmpty())
            r << RegistroAN07Despesa(l.exportar, ano, mes, janeiro ? l.prevAtual.value_or(0) : 0.0,
                                     l.periodo.value_or(0), l.acumulada.value_or(0));
    return r;
}

// Kept apart from registrosArquivo, so the caller decides where the closing record goes.
QStringList TRREO06Impressao::registroFechamento(const PeriodoBimestre &p)
{
    return {FechamentoAN07(p.dataFinal().year(), p.dataFinal().month())};
}

} // namespace rreo

/*
 * Carries one print of the education annex from the database to its outputs. prepara stops the run
 * with a message when the data cannot support it and picks commitments or liquidations; calcula
 * then reads the figures once and builds the rows twice, in the printed unit for cdsREC_DESP and
 * in R$ for `reais`. The report, the SIGAP copy and the workbook take their figures from
 * cdsREC_DESP, the text records from `reais`, so calcula must run before them.
 */
#include "rreo/anexo08/RREO08Impressao.h"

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

// Returns the first column of the first row as trimmed text. No row and a null both give an empty
// string, which toInt turns into 0, so the counting callers need no separate test.
QString umTexto(TSQLConnection &c, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    const QString v = q.Eof() || q.Fields()[0]->IsNull() ? QString() : q.Fields()[0]->AsString().trimmed();
    q.Close();
    return v;
}

// Lets the row builder report progress through IProgresso without knowing the frame's progress
// band. It holds a reference, so the band must outlive it.
struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    TFaixaProgresso &faixa;
};

} // namespace

QString SqlFichasInfantil()
{
    // A line with no commitment, or whose commitment has no link, still comes through the LEFT
    // JOINs with V.TIPO null, and the last condition accepts it. A line with several commitments
    // comes once per commitment, so whoever lists lines must remove the repeats.
    return QStringLiteral(
        " FROM DESDIS D"
        " JOIN TABPROGRAMA P ON P.PROGRAMA = D.PROGRAMA"
        " JOIN TABPROJATIV A ON A.PROJATIV = D.PROJATIV"
        " LEFT JOIN DESPES E ON E.FICHA = D.FICHA"
        " LEFT JOIN VINCODIGO V ON V.VINGRUPO = E.VINGRUPO AND V.VINCODIGO = E.VINCODIGO"
        " WHERE D.CFPRO LIKE '12.365%'"
        " AND (D.TIPO IN ('FM', 'FO') OR (D.TIPO IN ('EI', 'ED') AND (V.TIPO = 'R' OR V.TIPO IS NULL)))");
}

int ContaFichasInfantilSemMarca(TSQLConnection &conexao)
{
    // COALESCE makes a null mark count as N; a plain comparison with null would drop the
    // unanswered lines. Because of the joined commitments the result can exceed the number of
    // lines, so it serves as a test for none or some.
    return umTexto(conexao, QStringLiteral("SELECT COUNT(*)") + SqlFichasInfantil() +
                                QStringLiteral(" AND COALESCE(D.EDCRECHE, 'N') <> 'S' AND COALESCE(D.EDPREESCOLA, 'N') <> 'S'"))
        .toInt();
}

QString RegistroAN10Receita(const QString &codigo, int ano, int mes, double previsao, double acumulado)
{
    // Prefix, code, year and month take 5 + 10 + 4 + 2 = 21 characters. The 32 blanks stand where
    // the expense record has its third and fourth values, which keeps both kinds at the same 85
    // characters: 16 for each value.
    return QStringLiteral("10Rec") + EspacosDireita(10, codigo) + ano4(ano) + mes2(mes) + FormataValorSinal(previsao) +
           FormataValorSinal(acumulado) + QString(32, QLatin1Char(' '));
}

QString RegistroAN10Despesa(const QString &codigo, int ano, int mes, double dotInicial, double alteracao, double periodo,
                            double acumulado)
{
    return QStringLiteral("10Des") + EspacosDireita(10, codigo) + ano4(ano) + mes2(mes) + FormataValorSinal(dotInicial) +
           FormataValorSinal(alteracao) + FormataValorSinal(periodo) + FormataValorSinal(acumulado);
}

QString FechamentoAN10(int ano, int mes)
{
    // The literal joins the 5-character prefix to a 10-character code, so year and month fall in
    // the same columns as in the other records.
    return QStringLiteral("10ConSDFINFUNDE") + ano4(ano) + mes2(mes) + FormataValorSinal(0) + FormataValorSinal(0) +
           FormataValorSinal(0);
}

// The education module's reserve option, read when the form is shown. It
// would change only the executed columns of DESPESA_NIVEL, and this annex
// reads its forecast from the appropriations themselves; the entity record
// the family's programs share is never written.
void TRREO08Impressao::mostraAnexo()
{
    const QString rd = umTexto(m_ctx.conexao(), QStringLiteral("SELECT FIRST 1 RD FROM PARAMEDU"));
    m_opcaoRD = rd.isEmpty() ? QStringLiteral("F") : rd;
}

void TRREO08Impressao::prepara(const PeriodoBimestre &)
{
    // A database without the education links would print a statement of
    // zeros as if it were right: the user is told what is missing instead.
    auto recusa = [](const QString &texto) {
        w284::ui::message(w284::ui::MessageKind::Atencao, texto, w284::ui::mbOK, QStringLiteral("Atenção"));
        throw EAbort();
    };
    // This check comes first because the count of unmarked lines below names both columns and
    // would fail in the database without them. The system table pads its names, hence the TRIM,
    // and fewer than 2 matches means at least one column is absent.
    if (umTexto(m_ctx.conexao(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DESDIS'"
                                                " AND TRIM(RDB$FIELD_NAME) IN ('EDCRECHE', 'EDPREESCOLA')"))
            .toInt() < 2)
        recusa(kSemColunasInfantil);
    if (umTexto(m_ctx.conexao(), QStringLiteral("SELECT COUNT(*) FROM VINCODIGO")).toInt() == 0)
        recusa(kSemVinculos);
    // One unmarked line is enough to stop: rows 122, 123, 125 and 126 take a line by its S mark,
    // so an unmarked one would be left out of them. EAbort ends the run after the message.
    if (ContaFichasInfantilSemMarca(m_ctx.conexao()) >= 1) {
        w284::ui::message(w284::ui::MessageKind::Atencao, kFichasInfantilSemMarca, w284::ui::mbOK, QStringLiteral("Atenção"));
        throw EAbort();
    }
    // The choice goes beyond the column title: chValor becomes `empenhado` in parametros, which
    // decides the query Le runs and whether unpaid commitments are added to the percentages.
    if (umTexto(m_ctx.conexao(), QStringLiteral("SELECT FIRST 1 EMPENHADOSPR FROM PARAMORC")) == QLatin1String("S")) {
        c.chValor = true;
        m_tituloDespesas = QStringLiteral("DESPESAS EMPENHADAS");
    } else {
        m_tituloDespesas = QStringLiteral("DESPESAS LIQUIDADAS");
    }
}

TAnx8Parametros TRREO08Impressao::parametros(const PeriodoBimestre &p) const
{
    // Reads chValor, so it gives the right answer only after prepara. The bimester is kept as two
    // digits, 3 becoming "03".
    TAnx8Parametros par;
    par.dataInicial = p.dataInicial();
    par.dataFinal = p.dataFinal();
    par.divisor = divisor();
    par.empenhado = c.chValor;
    par.parana = m_cab.est == QLatin1String("PR");
    par.bim = QStringLiteral("%1").arg(p.bimestre, 2, 10, QLatin1Char('0'));
    par.unidade = c.grunid == 0 ? QStringLiteral("1") : QStringLiteral("1000");
    return par;
}

void TRREO08Impressao::calcula(const PeriodoBimestre &p)
{
    const TAnx8Parametros par = parametros(p);
    IStoredTables &store = m_ctx.tabelas();
    // The workbook's copy table, recreated empty at every print.
    store.remove(kAnx8Ma);
    {
        TClientDataSet ma(QStringLiteral("cdsXML"));
        TFieldDefs &d = ma.FieldDefs();
        d.Add(QStringLiteral("LINHA"), ftInteger);
        for (const char *c : {"B", "C", "D", "E", "F", "G", "I"})
            d.Add(QString::fromLatin1(c), ftCurrency);
        ma.CreateDataSet();
        store.save(kAnx8Ma, ma);
    }
    estatisticas = {};
    posicionaProgresso(0);
    // The figures are read once, in reais, and Monta runs twice on them. Dividing the printed rows
    // back would not do, since their values are already rounded in the printed unit.
    const DadosAnx8 dados = TRREO_ANX8::Le(m_ctx.conexao(), par, &estatisticas);
    ResultadoAnx8 r;
    {
        TFaixaProgresso faixa(*this, 0, partesProgresso(), int(LinhasAnx8().size()));
        ProgressoFaixa progresso(faixa);
        r = TRREO_ANX8::Monta(dados, par, &progresso);
        faixa.conclui();
    }
    TAnx8Parametros emReais = par;
    emReais.divisor = 1;
    reais = TRREO_ANX8::Monta(dados, emReais);

    TRREO_ANX8::PreencheTabela(r, par, cdsREC_DESP);
    TRREO_ANX8::PreencheDeduzLimite(r, cdsDeduzLimite);
    // The side table keeps the last print's figures; a failure to store it
    // does not stop the print.
    try {
        store.remove(kAnx8DeduzLimite);
        store.save(kAnx8DeduzLimite, cdsDeduzLimite);
    } catch (...) {
    }
    // This save stands outside the try on purpose of order: salvaTabelasAoFim loads the same key
    // again, so a failure here has to end the run.
    store.save(kAnx8, cdsREC_DESP);
}

void TRREO08Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx8), cdsREC_DESP);
}

std::shared_ptr<rpt::Document> TRREO08Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO08 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.milhares = c.grunid == 1;
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.tituloDespesas = m_tituloDespesas;
    TClientDataSet &t = cdsREC_DESP;
    for (t.First(); !t.Eof(); t.Next()) {
        LinhaRelAnx8 l;
        auto v = [&](const char *c) { return t.FieldByName(QString::fromLatin1(c))->AsFloat(); };
        l.seq = t.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        l.quadro = t.FieldByName(QStringLiteral("QUADRO"))->AsInteger();
        l.nome = t.FieldByName(QStringLiteral("NOME"))->AsString();
        l.prevInicial = v("PREV_INICIAL");
        l.prevAtual = v("PREV_ATUAL");
        l.periodo = v("PERIODO");
        l.acumulado = v("ACUMULADO");
        l.restos = v("RESTOS");
        l.percentual = v("PERCENTUAL");
        d.linhas.push_back(l);
    }
    return MontaRelRREO08(d);
}

void TRREO08Impressao::salvaTabelasAoFim(const PeriodoBimestre &p)
{
    IStoredTables &store = m_ctx.tabelas();
    try {
        store.remove(kAnx8Mde);
        TClientDataSet anexo(QStringLiteral("cdsAux"));
        // The table is read back from the store, not taken from memory. A missing one is thrown as
        // an ordinary exception so that it ends in the message below, which names the file to
        // delete.
        if (!store.load(kAnx8, anexo))
            throw std::runtime_error("annex table not stored");
        TRREO_ANX8::PreencheMde(anexo, cdsMDE);
        store.save(kAnx8Mde, cdsMDE);
        // In thousands the totals are sums of rounded thousands: annex XIV
        // reads its education minimum from the rows in reais.
        TAnx8Parametros emReais = parametros(p);
        emReais.divisor = 1;
        emReais.unidade = QStringLiteral("1");
        TClientDataSet anexoReais(QStringLiteral("cdsAuxReais")), mdeReais(QStringLiteral("cdsMDEReais"));
        TRREO_ANX8::PreencheTabela(reais, emReais, anexoReais);
        TRREO_ANX8::PreencheMde(anexoReais, mdeReais);
        store.save(kAnx8MdeReais, mdeReais);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        w284::ui::message(w284::ui::MessageKind::Atencao,
                          kErroXmlMde + kAnx8Mde + QStringLiteral("\r\n") + kDigiteNovamente, w284::ui::mbOK,
                          QStringLiteral("Atenção"));
        throw EAbort();
    }
}

void TRREO08Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    double soma1[4] = {}, soma2[4] = {};
    TClientDataSet &t = cdsREC_DESP;
    // Stored order (SEQ): row 117 comes after the creche and pre-school rows.
    for (t.First(); !t.Eof(); t.Next()) {
        // LINHAMA is the row's line in the sheet, and 0 marks a row that has no place there.
        // Numbers that match no branch below are skipped as well.
        const int n = t.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        if (n == 0)
            continue;
        const double v[4] = {t.FieldByName(QStringLiteral("PREV_INICIAL"))->AsFloat(),
                             t.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat(),
                             t.FieldByName(QStringLiteral("PERIODO"))->AsFloat(),
                             t.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat()};
        const double pct = t.FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat();
        const QString s = QString::number(n);
        auto quatro = [&](int linha, const double *x) {
            const QString l = QString::number(linha);
            planilha.escreve(QStringLiteral("B") + l, x[0]);
            planilha.escreve(QStringLiteral("C") + l, x[1]);
            planilha.escreve(QStringLiteral("D") + l, x[2]);
            planilha.escreve(QStringLiteral("E") + l, x[3]);
        };
        if ((n >= 1 && n <= 53) || (n >= 58 && n <= 96) || (n >= 141 && n <= 144)) {
            quatro(n, v);
        } else if (n >= 98 && n <= 102) {
            planilha.escreve(QStringLiteral("F") + s, v[3]);
        } else if (n == 103 || n == 104 || (n >= 128 && n <= 135)) {
            planilha.escreve(QStringLiteral("E") + s, v[3]);
        } else if (n == 114 || n == 115) {
            double *soma = n == 114 ? soma1 : soma2;
            for (int i = 0; i < 4; ++i)
                soma[i] += v[i];
        } else if (n >= 117 && n <= 123) {
            if (n == 117) {
                quatro(114, soma1);
                quatro(115, soma2);
            }
            quatro(n, v);
        } else if (n == 149) {
            planilha.escreve(QStringLiteral("B") + s, v[2]);
            planilha.escreve(QStringLiteral("D") + s, v[3]);
        } else if (n >= 153 && n <= 157) {
            planilha.escreve(QStringLiteral("E") + s, v[3]);
            planilha.escreve(QStringLiteral("F") + s, pct);
        }
    }
    planilha.escreve(QStringLiteral("A158"), m_cab.fonteRel);
}

QStringList TRREO08Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const int ano = p.dataFinal().year();
    const int mes = p.dataFinal().month();
    // The forecast is sent only in the file whose period starts in January; later files carry 0.0
    // there. The change pa - pi goes in each file. With 1000 forecast and 1200 current, an expense
    // record holds 1000 and 200 in the first bimester, then 0 and 200.
    const bool janeiro = p.dataInicial().month() == 1;
    QStringList rec, des;
    for (const LinhaAnx8 &l : reais.linhas) {
        if (l.exportar.isEmpty())
            continue;
        const double pi = r2(l.v[cPrevInicial]), pa = r2(l.v[cPrevAtual]);
        // Revenue boards give revenue records and boards above 5 give expense records; a row of
        // board 2 gives none even if it has an export code. The two lists are kept apart so that
        // revenue comes first in the file.
        if (l.quadro == 1 || l.quadro == 3 || l.quadro == 4 || l.quadro == 5)
            rec << RegistroAN10Receita(l.exportar, ano, mes, janeiro ? pa : 0.0, r2(l.v[cAcumulado]));
        else if (l.quadro > 5)
            des << RegistroAN10Despesa(l.exportar, ano, mes, janeiro ? pi : 0.0, r2(pa - pi), r2(l.v[cPeriodo]),
                                       r2(l.v[cAcumulado]));
    }
    return rec + des;
}

QStringList TRREO08Impressao::registroFechamento(const PeriodoBimestre &p)
{
    return {FechamentoAN10(p.dataFinal().year(), p.dataFinal().month())};
}

} // namespace rreo

/*
 * Takes annex V from the typed fiscal goal to its outputs. The calculation reads the accounts once
 * and builds the rows twice, in the printed unit for the report and workbook and in reais for the
 * export file and annex XIV. The report, the sheet and the text records reuse those results, so
 * the calculation must come before them. The goal has its own stored table in reais, is read again
 * in each calculation and is divided only where it is shown in the chosen unit.
 */
#include "rreo/anexo05/RREO05Impressao.h"

#include "platform/text/Convert.h"
#include "platform/ui/Messages.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"

#include <cmath>

namespace rreo {

namespace {

// Fixed widths keep the record's later fields in place: month 4 gives "04".
QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }
QString ano4(int a) { return QStringLiteral("%1").arg(a, 4, 10, QLatin1Char('0')); }

// Turns the calculation's progress calls into steps of the form's bar. It keeps a reference, so
// the range must outlive it.
struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    TFaixaProgresso &faixa;
};

const QString kGrupo = QStringLiteral("GRUPO");

} // namespace

// Builds one type 06 record by plain concatenation, so the order and width of the parts are the
// format. For private revenue in April 2024 it begins "06RecRECPRIVATI202404", followed by the
// values.
QString RegistroAN06(const QString &tipo, const QString &codigo, int ano, int mes, const QList<double> &valores)
{
    QString r = QStringLiteral("06") + tipo + EspacosDireita(10, codigo) + ano4(ano) + mes2(mes);
    for (double v : valores)
        r += FormataValorSinal(v);
    // "Rec" records carry two values and "Con" records four; the blanks stand where the third and
    // fourth would be.
    if (valores.size() == 2)
        r += QString(32, QLatin1Char(' '));
    return r;
}

// Reads an amount as a user types it, with or without "R$" and thousands points. An empty result
// means the text is blank or not a number, which callers must keep apart from a typed zero.
std::optional<double> LeValorDigitado(const QString &texto)
{
    QString t = texto.trimmed();
    // Inner blanks go first, so "R$ 10" and "R$10" are read alike.
    t.remove(QLatin1Char(' '));
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2);
    if (t.isEmpty())
        return std::nullopt;
    if (t.count(QLatin1Char(',')) > 1)
        return std::nullopt;
    // With a comma present the points can only separate thousands: "1.250.000,00" becomes
    // "1250000.00". Without a comma, two or more points are dropped the same way, and a single one
    // is left in place.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (t.count(QLatin1Char('.')) > 1) {
        t.remove(QLatin1Char('.'));
    }
    double v = 0;
    // An infinite or NaN result is refused as well, since it would spread through every amount
    // computed from it.
    if (!w284::text::tryStrToFloat(t, &v) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// ---------------------------------------------------------------- the goal

void TRREO05Impressao::mostraAnexo() { CarregaMeta(); }

// Loads the goal into the members and cdsMetas, creating a zero goal in the store when no table
// could be loaded. The members are reset first, so after a read error or with an empty table the
// goal is zero under its default name.
void TRREO05Impressao::CarregaMeta()
{
    m_valorMeta = 0;
    m_nomeMeta = kNomeMetaAnx5;
    IStoredTables &store = m_ctx.tabelas();
    try {
        if (store.exists(kAnx5Meta) && store.load(kAnx5Meta, cdsMetas)) {
            cdsMetas.First();
            if (!cdsMetas.Eof()) {
                if (TField *n = cdsMetas.FindField(QStringLiteral("NOME")))
                    m_nomeMeta = n->AsString();
                if (TField *v = cdsMetas.FindField(QStringLiteral("VALOR")))
                    m_valorMeta = v->IsNull() ? 0.0 : v->AsFloat();
            }
            return;
        }
    } catch (const std::exception &e) {
        // The typed goal is kept as stored: only a new "Confirmar" replaces it.
        w284::ui::message(w284::ui::MessageKind::Erro,
                          QStringLiteral("A meta fiscal gravada do Anexo V (%1) não pôde ser lida:\r%2\r\r"
                                         "Ela não foi alterada. Informe a meta em \"Parâmetros\" e confirme para gravá-la "
                                         "novamente; até lá o relatório sai com a meta zero.")
                              .arg(kAnx5Meta, QString::fromUtf8(e.what())),
                          w284::ui::mbOK, QStringLiteral("Atenção"));
        // Returning here skips the creation below, which would overwrite the unreadable table with
        // a zero goal.
        cdsMetas.Close();
        return;
    }
    cdsMetas.Close();
    TFieldDefs &d = cdsMetas.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("NOME"), ftString, 100);
    d.Add(QStringLiteral("VALOR"), ftCurrency);
    cdsMetas.CreateDataSet();
    cdsMetas.Append();
    cdsMetas.FieldByName(QStringLiteral("NOME"))->SetAsString(kNomeMetaAnx5);
    cdsMetas.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(0);
    cdsMetas.Post();
    store.save(kAnx5Meta, cdsMetas);
}

// Shows the goal in the chosen unit with a decimal comma and no thousands points, a form
// LeValorDigitado reads back: 1250000 in thousands gives "1250,00".
QString TRREO05Impressao::textoMeta() const
{
    const double v = m_valorMeta / double(divisor());
    QString s = QString::number(v, 'f', 2);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Stores a typed goal and returns true; text that is not a number shows a message and leaves the
// stored goal as it was.
bool TRREO05Impressao::ConfirmaMeta(const QString &texto)
{
    const std::optional<double> lido = LeValorDigitado(texto);
    if (!lido) {
        w284::ui::message(w284::ui::MessageKind::Erro,
                          QStringLiteral("O valor informado para a meta fiscal não é um número: \"%1\".\r"
                                         "Digite somente o valor, por exemplo 1.250.000,00.")
                              .arg(texto.trimmed()),
                          w284::ui::mbOK, QStringLiteral("Atenção"));
        return false;
    }
    // The goal is kept in reais whatever unit shows while it is typed.
    const double reais = ARREDONDA(2, *lido * double(divisor()));
    // The new goal is built in a separate dataset, with the same two fields CarregaMeta creates.
    // If saving throws, m_valorMeta and cdsMetas still hold the old goal.
    TClientDataSet novo(QStringLiteral("cdsMetas"));
    TFieldDefs &d = novo.FieldDefs();
    d.Add(QStringLiteral("NOME"), ftString, 100);
    d.Add(QStringLiteral("VALOR"), ftCurrency);
    novo.CreateDataSet();
    novo.Append();
    novo.FieldByName(QStringLiteral("NOME"))->SetAsString(m_nomeMeta.isEmpty() ? kNomeMetaAnx5 : m_nomeMeta);
    novo.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(reais);
    novo.Post();
    m_ctx.tabelas().save(kAnx5Meta, novo);
    m_valorMeta = reais;
    m_ctx.tabelas().load(kAnx5Meta, cdsMetas);
    return true;
}

// ---------------------------------------------------------------- "Contas"

std::optional<QList<inputs::LinhaConfSQL>> TRREO05Impressao::ItensContas(QDate *dti, QDate *dtf)
{
    // Without a chosen period there are no dates to give, so the user is sent back to the period
    // control and the caller gets an empty result.
    const QString texto = textoCombomes();
    if (texto.trimmed().isEmpty()) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, kEscolhaBimestreAnx5);
        m_ui.focaPeriodo();
        return std::nullopt;
    }
    const CabecalhoAnexo cab = m_ctx.cabecalho();
    const PeriodoBimestre p = PeriodoBimestre::de(texto, cab.exercicio.toInt());
    // The range runs from 1 January to the end of the bimester, not just over its two months.
    // Either pointer may be null when the caller does not need that date.
    if (dti)
        *dti = QDate(p.exercicio, 1, 1);
    if (dtf)
        *dtf = p.dataFinal();
    return TRREO_ANX5::ItensContas(cab.exercicio);
}

// ---------------------------------------------------------------- the run

void TRREO05Impressao::CRIA_XML()
{
    // The stored table goes first and is saved again only by preencheMA, so a run that fails in
    // between leaves no earlier figures to be taken for its own.
    m_ctx.tabelas().remove(kAnx5MA);
    cdsXMLPLA.Close();
    TFieldDefs &d = cdsXMLPLA.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("LINHA"), ftInteger);
    for (const char *c : {"C", "D", "E", "G"})
        d.Add(QString::fromLatin1(c), ftCurrency);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    d.Add(QStringLiteral("DESCRLRF_RO"), ftString, 1024);
    cdsXMLPLA.CreateDataSet();
}

void TRREO05Impressao::preencheMA()
{
    auto linha = [&](int n) {
        cdsXMLPLA.Append();
        cdsXMLPLA.FieldByName(QStringLiteral("LINHA"))->SetAsInteger(n);
    };
    auto valor = [&](const char *c, double v) { cdsXMLPLA.FieldByName(QString::fromLatin1(c))->SetAsFloat(v); };
    for (int grupo : {1, 2, 3})
        for (const LinhaAnx5 &l : linhas) {
            // Each pass takes one group, and a row whose linhaMA is 0 has no place in the
            // workbook.
            if (l.def.grupo != grupo || l.def.linhaMA == 0)
                continue;
            linha(l.def.linhaMA);
            // Group 2 has no previous-exercise amount here: its earlier bimester goes to D, while
            // C and E stay unset.
            if (grupo == 2) {
                valor("D", l.bimAnt);
            } else {
                valor("C", l.exerAnt);
                valor("E", l.bimAnt);
            }
            valor("G", l.bimAtual);
            cdsXMLPLA.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.def.sigap);
            cdsXMLPLA.FieldByName(QStringLiteral("DESCRLRF_RO"))->SetAsString(l.def.nome);
            cdsXMLPLA.Post();
        }
    // The goal, in the printed unit like the rows beside it.
    linha(30);
    valor("G", ARREDONDA(2, m_valorMeta / double(divisor())));
    cdsXMLPLA.Post();
    // Rows were added group by group with the goal last; the index puts them in LINHA order.
    cdsXMLPLA.SetIndexFieldNames(QStringLiteral("LINHA"));
    m_ctx.tabelas().save(kAnx5MA, cdsXMLPLA);
}

// Computes and stores everything the outputs need. The warnings come last, after the tables are
// saved, so they inform the user without stopping the run.
void TRREO05Impressao::calcula(const PeriodoBimestre &p)
{
    TAnx5Parametros par;
    par.ANX5_UF = m_cab.est;
    par.ANX5_Ano = m_cab.exercicio;
    par.ANX5_DataInicial = p.sqlDataInicial();
    par.ANX5_DataFinal = p.sqlDataFinal();
    par.ANX5_Divisor = divisor();
    CRIA_XML();
    estatisticas = {};
    const QString bim = QString::number(p.bimestre);
    LeituraAnx5 leitura;
    {
        // The bar runs from 1 to 18 with one step per row definition and one more; position 19
        // follows once the tables are stored.
        TFaixaProgresso faixa(*this, 1, 18, int(TRREO_ANX5::Definicoes(par.ANX5_UF).size()) + 1);
        ProgressoFaixa progresso(faixa);
        leitura = TRREO_ANX5::GeraQuadro(m_ctx.conexao(), m_ctx.tabelas(), par, cdsNominal, bim, &progresso,
                                         &estatisticas);
        faixa.conclui();
    }
    // Both sets come from the same reading, so they differ only in the divisor and the database is
    // not queried again.
    linhas = TRREO_ANX5::Monta(par, leitura, par.ANX5_Divisor);
    linhasReais = TRREO_ANX5::Monta(par, leitura, 1);
    listasVazias = leitura.listasVazias;
    m_ctx.tabelas().save(kAnx5Aux, cdsNominal);
    // In thousands the nominal result is a sum of rounded thousands that no
    // reader could bring back to the cent: annex XIV reads the lines in reais.
    {
        TClientDataSet emReais(QStringLiteral("cdsNominalReais"));
        TRREO_ANX5::PreencheTabela(linhasReais, bim, 1, emReais);
        m_ctx.tabelas().save(kAnx5AuxReais, emReais);
    }

    // The goal as stored now (another form or run may have changed it).
    CarregaMeta();
    preencheMA();
    posicionaProgresso(19);

    // A row without configured accounts would look like a true zero on paper, so such rows are
    // listed by number and name.
    if (!listasVazias.isEmpty()) {
        QStringList nomes;
        for (const LinhaAnx5 &l : linhas)
            if (listasVazias.contains(l.def.seq))
                nomes << QStringLiteral("%1 - %2").arg(l.def.seq).arg(l.def.nome.trimmed());
        w284::ui::message(w284::ui::MessageKind::Atencao,
                          QStringLiteral("As linhas abaixo do Anexo V não têm contas na configuração do exercício e "
                                         "sairão com valor zero:\r%1\r\rInforme as contas no botão \"Contas\".")
                              .arg(nomes.join(QStringLiteral("\r"))),
                          w284::ui::mbOK, QStringLiteral("Atenção"));
    }
    // Zero also covers a goal that was never typed or could not be read, as CarregaMeta leaves it
    // at zero in those cases.
    if (m_valorMeta == 0)
        w284::ui::message(w284::ui::MessageKind::Personalizada, kAvisoMetaAnx5);
}

// Keeps a copy under a key made from the bimester, so copies of different bimesters do not replace
// one another.
void TRREO05Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx5), cdsNominal);
}

std::shared_ptr<rpt::Document> TRREO05Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO05 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.mascara = mascaraValor();
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.titulos = TitulosColunasAnx5De(p);
    // The pension part is printed for exercises from 2006 on.
    d.partePrevidenciaria = p.exercicio >= 2006;
    // These rows are already in the printed unit; only the goal, kept in reais, is still divided
    // here.
    d.linhas = linhas;
    d.nomeMeta = m_nomeMeta;
    d.valorMeta = ARREDONDA(2, m_valorMeta / double(divisor()));
    return MontaRelRREO05(d);
}

// Writes headings and amounts into fixed cells, with LINHA used directly as the sheet's row
// number. It reads cdsXMLPLA, so preencheMA must have filled it.
void TRREO05Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p)
{
    const TitulosColunasAnx5 t = TitulosColunasAnx5De(p);
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    planilha.escreve(QStringLiteral("B11"), t.a);
    planilha.escreve(QStringLiteral("D11"), t.b);
    planilha.escreve(QStringLiteral("F11"), t.c);
    planilha.escreve(QStringLiteral("B34"), t.prevA);
    planilha.escreve(QStringLiteral("D34"), t.prevB);
    planilha.escreve(QStringLiteral("F34"), t.prevC);
    TClientDataSet &m = cdsXMLPLA;
    for (m.First(); !m.Eof(); m.Next()) {
        const int n = m.FieldByName(QStringLiteral("LINHA"))->AsInteger();
        auto v = [&](const char *c) { return m.FieldByName(QString::fromLatin1(c))->AsFloat(); };
        const QString l = QString::number(n);
        if (n == 17) {
            planilha.escreve(QStringLiteral("B17"), -v("C"));
            planilha.escreve(QStringLiteral("D17"), -v("E"));
            planilha.escreve(QStringLiteral("F17"), -v("G"));
        } else if (n < 21 || n >= 38) {
            planilha.escreve(QStringLiteral("B") + l, v("C"));
            planilha.escreve(QStringLiteral("D") + l, v("E"));
            planilha.escreve(QStringLiteral("F") + l, v("G"));
        } else if (n == 30) {
            planilha.escreve(QStringLiteral("E30"), v("G"));
        }
    }
    planilha.escreve(QStringLiteral("A47"), m_cab.fonteRel);
}

// Lists the export records in a fixed order: private revenue, the goal, then the other rows that
// have an export code. They are dated by the last month of the bimester, so the second one gives
// month 4.
QStringList TRREO05Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const int ano = p.dataFinal().year();
    const int mes = p.dataFinal().month();
    const QString rec = QStringLiteral("Rec"), con = QStringLiteral("Con");
    const QString priv = QStringLiteral("RECPRIVATI");
    QStringList r;
    // Reais whatever unit was printed, the goal included.
    for (const LinhaAnx5 &l : linhasReais)
        if (l.def.exportar == priv)
            r << RegistroAN06(rec, priv, ano, mes, {0, l.bimAtual});
    r << RegistroAN06(rec, QStringLiteral("META_RN"), ano, mes, {0, m_valorMeta});
    for (const LinhaAnx5 &l : linhasReais) {
        // Private revenue already went out as a "Rec" record, and a row without a code is not
        // exported.
        if (l.def.exportar.isEmpty() || l.def.exportar == priv)
            continue;
        r << RegistroAN06(con, l.def.exportar, ano, mes, {0, 0, l.bimAtual, 0});
        // These two rows yield a second record under another code, carrying the previous
        // exercise's amount in the same third value.
        if (l.def.exportar == QLatin1String("RESTOS_ANO"))
            r << RegistroAN06(con, QStringLiteral("RESTOSPGAR"), ano, mes, {0, 0, l.exerAnt, 0});
        else if (l.def.exportar == QLatin1String("RESTOANOPS"))
            r << RegistroAN06(con, QStringLiteral("RESTPGARPS"), ano, mes, {0, 0, l.exerAnt, 0});
    }
    return r;
}

} // namespace rreo

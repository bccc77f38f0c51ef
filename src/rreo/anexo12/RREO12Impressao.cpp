/*
 * Drives the printing of annex XII and the dialog state around it. A print first checks and stores
 * the health link, then reads the database once, builds the rows and stores them in several
 * tables; the report and the text file are made from the rows kept in memory, the workbook from a
 * stored table. Two versions of the rows are held, `resultado` in the printed unit and `reais` in
 * reais, so the calculation must come before any output. The link lists and the minimum-percentage
 * grid are stored tables too, edited through member datasets and saved after each change.
 */
#include "rreo/anexo12/RREO12Impressao.h"

#include "rreo/anexo12/RelRREO12.h"

#include "platform/ui/Messages.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

namespace rreo {

namespace {

QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }
QString ano4(int a) { return QStringLiteral("%1").arg(a, 4, 10, QLatin1Char('0')); }

// Lets the engine, which knows only IProgresso, advance a stretch of the run's progress bar. It
// holds a reference, so the stretch must outlive it.
struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    TFaixaProgresso &faixa;
};

// Values are bound by position to :V0, :V1 and so on, so the statement must name its parameters
// that way. A query without rows counts as 0.
int conta(TSQLConnection &c, const QString &sql, const QVariantList &valores)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.ParamByName(QStringLiteral("V%1").arg(i)).SetValue(valores[i]);
    q.Open();
    const int n = q.Eof() ? 0 : q.Fields()[0]->AsInteger();
    q.Close();
    return n;
}

// Closes the dataset and recreates it empty, so rows it held are lost.
void camposLista(TClientDataSet &cds, const QString &grupo, const QString &codigo)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(grupo, ftString, 255);
    d.Add(codigo, ftString, 255);
    cds.CreateDataSet();
}

// A row still being typed is posted.
void posta(TClientDataSet &t)
{
    if (t.State() == dsEdit || t.State() == dsInsert)
        t.Post();
}

void atencao(const QString &texto)
{
    w284::ui::message(w284::ui::MessageKind::Atencao, texto, w284::ui::mbOK, QStringLiteral("Atenção"));
}

} // namespace

// The record opens with 2 + 3 fixed characters, the code, then year and month as six digits, for
// example 202404. The amounts follow in the order given. A missing accumulated amount is filled
// with 16 blanks, which keeps the record's length, and is thus different from an amount of zero.
QString RegistroAN16(bool receita, const QString &codigo, int ano, int mes, double primeiro, double segundo, double periodo,
                     std::optional<double> acumulada)
{
    return QStringLiteral("16") + (receita ? QStringLiteral("Rec") : QStringLiteral("Des")) + EspacosDireita(10, codigo) +
           ano4(ano) + mes2(mes) + FormataValorSinal(primeiro) + FormataValorSinal(segundo) + FormataValorSinal(periodo) +
           (acumulada ? FormataValorSinal(*acumulada) : QString(16, QLatin1Char(' ')));
}

// Returns an empty string when the pair is accepted, otherwise the message to show. The test is by
// prefix, so the beginning of a group or code is enough. Blank values are not checked, and with a
// blank group the message says "(qualquer)".
QString VerificaVinculo(TSQLConnection &conexao, const QString &grupo, const QString &codigo)
{
    const QString g = grupo.trimmed(), k = codigo.trimmed();
    if (!g.isEmpty() &&
        conta(conexao, QStringLiteral("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO STARTING WITH :V0"), {g}) == 0)
        return kSemVinculosIniciando + g;
    if (!k.isEmpty() &&
        conta(conexao,
              QStringLiteral("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO STARTING WITH :V0 AND VINCODIGO STARTING WITH :V1"),
              {g, k}) == 0)
        return kSemCodigoVinculo.arg(g.isEmpty() ? QStringLiteral("(qualquer)") : g, k);
    return {};
}

// Posting cdsXML saves it from here on, whichever method posts it.
TRREO12Impressao::TRREO12Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui)
{
    // A row of the minimum-percentage grid is kept as soon as it is posted.
    cdsXML.AfterPost = [this](TDataSet &) { m_ctx.tabelas().save(kAnx12Indice, cdsXML); };
}

// The grid's table is created only when none is stored, so percentages already typed survive.
void TRREO12Impressao::FormCreate()
{
    TAnnexRun::FormCreate();
    IStoredTables &store = m_ctx.tabelas();
    if (!store.exists(kAnx12Indice)) {
        TClientDataSet t(QStringLiteral("cdsXML"));
        TFieldDefs &d = t.FieldDefs();
        d.Add(QStringLiteral("NOME"), ftString, 20);
        for (int i = 1; i <= 5; ++i)
            d.Add(QStringLiteral("ANO%1").arg(i), ftFloat);
        d.Add(QStringLiteral("SEQ"), ftFloat);
        t.CreateDataSet();
        const QString nomes[] = {QStringLiteral("% Aplicado"), QStringLiteral("% Mínimo a Aplicar")};
        // SEQ is both the order and the key of the two rows: colunaSaida looks for SEQ 2 to find
        // the minimum, so these numbers must stay.
        for (int s = 1; s <= 2; ++s) {
            t.Append();
            t.FieldByName(QStringLiteral("NOME"))->SetAsString(nomes[s - 1]);
            t.FieldByName(QStringLiteral("SEQ"))->SetAsFloat(s);
            t.Post();
        }
        store.save(kAnx12Indice, t);
    }
}

// Sets the state of the annex's own controls from the entity, PARAMORC and the stored lists. It
// presets chINTRA from the state, replacing a choice made before.
void TRREO12Impressao::mostraAnexo()
{
    // Index 5 is the sixth bimester, where parametrosMotor ignores ChPercentual, so the box has no
    // use there.
    ChPercentualVisivel = c.combomes != 5;
    c.ckmsVisivel = m_cab.est == QLatin1String("MS");
    chINTRA = m_cab.est == QLatin1String("RO");
    TSQLQuery q;
    q.SetSQLConnection(&m_ctx.conexao());
    q.SQL.SetText(QStringLiteral("SELECT FIRST 1 VINGRUPO_SUS, VINCODIGO_SUS FROM PARAMORC ORDER BY ID"));
    q.Open();
    // Without a parameter row the two edits keep what they held.
    if (!q.Eof()) {
        editvincpre = q.Fields()[0]->IsNull() ? QString() : q.Fields()[0]->AsString().trimmed();
        editvinccod = q.Fields()[1]->IsNull() ? QString() : q.Fields()[1]->AsString().trimmed();
    }
    q.Close();
    TClientDataSet sus;
    // A stored list with at least one row takes the place of the single link, whose edits are then
    // disabled; an empty list leaves them enabled.
    vinculoHabilitado = !(m_ctx.tabelas().load(kAnx12Sus, sus) && sus.RecordCount() > 0);
}

void TRREO12Impressao::combomesChange()
{
    TAnnexRun::combomesChange();
    ChPercentualVisivel = c.combomes != 5;
}

// The health parameters are kept before the period is checked, so a print
// without a bimester keeps them too. A pair that names no link of the
// exercise is refused with nothing written; the three columns are written in
// one transaction with bound values.
void TRREO12Impressao::antesDaImpressao()
{
    // This local c is the connection and hides the run's own c, which holds the form's choices.
    TSQLConnection &c = m_ctx.conexao();
    const QString erro = VerificaVinculo(c, editvincpre, editvinccod);
    if (!erro.isEmpty()) {
        atencao(erro);
        // Leaves before the transaction begins, so nothing has to be undone.
        throw EAbort();
    }
    // Blank edits are stored as null, not as empty text.
    auto nulo = [](const QString &s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
    if (!c.Connected())
        c.Open();
    TDBXTransaction *tr = c.BeginTransaction();
    try {
        const int n = c.ExecutePositional(
            QStringLiteral("UPDATE PARAMORC SET STN_ANX16_TIPO = ?, VINGRUPO_SUS = ?, VINCODIGO_SUS = ?"),
            {QStringLiteral("D"), nulo(editvincpre), nulo(editvinccod)});
        // No row updated means that PARAMORC is empty, so its first row is inserted. The update
        // has no condition and reaches every row of the table.
        if (n == 0)
            c.ExecutePositional(QStringLiteral("INSERT INTO PARAMORC (ID, STN_ANX16_TIPO, VINGRUPO_SUS, VINCODIGO_SUS)"
                                               " VALUES (1, ?, ?, ?)"),
                                {QStringLiteral("D"), nulo(editvincpre), nulo(editvinccod)});
        c.CommitFreeAndNil(tr);
    } catch (...) {
        // The error goes on to the caller after the rollback, so the print does not continue with
        // parameters that were not stored.
        c.RollbackIncompleteFreeAndNil(tr);
        throw;
    }
}

void TRREO12Impressao::prepara(const PeriodoBimestre &p)
{
    // Only the sixth bimester brings this notice.
    if (p.bimestre == 6)
        w284::ui::message(w284::ui::MessageKind::Personalizada, kAvisoRestosSaude);
}

// The result has three cases: no value when no table is stored, an empty list when the table has
// no rows or lacks one of the columns, and otherwise the trimmed pairs. The engine receives the
// difference between no list and an empty one.
std::optional<std::vector<ParVinculo>> TRREO12Impressao::lista(const QString &chave, const char *grupo,
                                                                const char *codigo)
{
    TClientDataSet t;
    if (!m_ctx.tabelas().load(chave, t))
        return std::nullopt;
    std::vector<ParVinculo> l;
    // The fields are looked up once; they show the current record as the loop moves on.
    const TField *g = t.FindField(QString::fromLatin1(grupo));
    const TField *k = t.FindField(QString::fromLatin1(codigo));
    if (!g || !k)
        return l;
    for (t.First(); !t.Eof(); t.Next())
        l.push_back({g->AsString().trimmed(), k->AsString().trimmed()});
    return l;
}

// Gathers what comes from the form and the period. The two link lists are not set here; calcula
// adds them.
TAnx12Parametros TRREO12Impressao::parametrosMotor(const PeriodoBimestre &p) const
{
    TAnx12Parametros par;
    par.dataInicial = QDate(p.exercicio, 1, 1);
    par.dataFinal = p.dataFinal();
    par.divisor = divisor();
    par.estado = m_cab.est;
    par.susGrupo = editvincpre;
    par.susCodigo = editvinccod;
    par.intra = chINTRA;
    // In the sixth bimester this is false even if ChPercentual was left on in an earlier one.
    par.percentualEmpenhado = ChPercentual && p.bimestre != 6;
    par.bim = QString::number(p.bimestre);
    return par;
}

// The order of the steps counts: tables are emptied and saved first, the database is read once,
// the rows are built in one or two units, and the percentages are applied last, after the plain
// rows have been stored.
void TRREO12Impressao::calcula(const PeriodoBimestre &p)
{
    IStoredTables &store = m_ctx.tabelas();
    // The workbook's row table, recreated empty at every print.
    store.remove(kAnx12Ma);
    {
        TClientDataSet ma(QStringLiteral("cdsXML"));
        TFieldDefs &d = ma.FieldDefs();
        d.Add(QStringLiteral("LINHA"), ftInteger);
        for (const char *col : {"C", "D", "E", "F"})
            d.Add(QString::fromLatin1(col), ftCurrency);
        ma.CreateDataSet();
        store.save(kAnx12Ma, ma);
    }
    TAnx12Parametros par = parametrosMotor(p);
    par.listaSus = lista(kAnx12Sus, "VINGRUPOSUS", "VINCODIGOSUS");
    par.listaAcoes = lista(kAnx12Acoes, "VINGRUPOACOES", "VINCODIGOACOES");

    estatisticas = {};
    // On a second print the dataset is already open and keeps its columns; only the first print
    // defines them.
    if (cdsAnx.Active())
        cdsAnx.EmptyDataSet();
    else {
        TRREO_ANX12::DefineCampos(cdsAnx);
        cdsAnx.CreateDataSet();
    }
    // The empty table is stored before the read, so if the read throws, the rows of an earlier
    // print do not remain under this key.
    store.save(kAnx12, cdsAnx);
    // `dados` does not depend on one unit alone: the same figures are built again below with
    // divisor 1, without a second read.
    const DadosAnx12 dados = TRREO_ANX12::Le(m_ctx.conexao(), par, &estatisticas);
    {
        // The block ends the progress stretch before the remaining work starts.
        TFaixaProgresso faixa(*this, 0, partesProgresso(), 80);
        ProgressoFaixa progresso(faixa);
        resultado = TRREO_ANX12::Monta(dados, par, &progresso);
        faixa.conclui();
    }
    // The import text file carries reais whatever unit was printed: built
    // again only when the print is in thousands.
    if (par.divisor == 1)
        reais = resultado;
    else {
        // Only the divisor differs from the printed run, so both versions follow the same period,
        // links and options.
        TAnx12Parametros emReais = par;
        emReais.divisor = 1;
        reais = TRREO_ANX12::Monta(dados, emReais);
    }
    TRREO_ANX12::PreencheTabela(resultado, par, cdsAnx);
    store.save(kAnx12, cdsAnx);
    // Both keys start with the same rows. kAnx12 keeps them without the percentages, while
    // kAnx12Aux is written again below if AplicaPercentuais reports true; either way the second
    // table exists for the workbook.
    store.save(kAnx12Aux, cdsAnx);
    // The percentage of application and the gap to the minimum.
    TRREO_ANX12::AplicaPercentuais(reais, p.bimestre == 6 || ChPercentual);
    if (TRREO_ANX12::AplicaPercentuais(resultado, p.bimestre == 6 || ChPercentual)) {
        TRREO_ANX12::PreencheTabela(resultado, par, cdsAnx);
        store.save(kAnx12Aux, cdsAnx);
    }
    // In thousands the totals are sums of rounded thousands and the
    // percentage comes from them: annex XIV reads the finished rows in reais.
    {
        TAnx12Parametros emReais = par;
        emReais.divisor = 1;
        TClientDataSet t(QStringLiteral("cdsAnxReais"));
        TRREO_ANX12::PreencheTabela(reais, emReais, t);
        store.save(kAnx12AuxReais, t);
    }
    // An open grid is left alone, since loading it again could discard a row being typed.
    if (!cdsXML.Active())
        carregaIndice();
}

void TRREO12Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    // Copies cdsAnx as calcula left it, percentages included, so it has to run after calcula.
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx12), cdsAnx);
}

std::shared_ptr<rpt::Document> TRREO12Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    // The rows come from `resultado`, already in the printed unit; the report is only told through
    // `milhares` which unit that is.
    DadosRelRREO12 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.milhares = c.grunid == 1;
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.sextoBimestre = p.bimestre == 6;
    // Gives a label such as "Jan a " followed by the first three letters of the last month's name
    // and the year.
    d.ateBimestre = QStringLiteral("Jan a ") + NOME_MES(p.mesFinal()).left(3) + QLatin1Char(' ') +
                    QString::number(p.exercicio);
    d.linhas = resultado.linhas;
    return MontaRelRREO12(d);
}

// Works from the stored kAnx12Aux table instead of the rows in memory, and throws if that table is
// absent. LINHAMA gives the workbook row for each record, and the row's range decides which
// columns receive which amounts.
void TRREO12Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), QStringLiteral("Referência: ") + p.paresMeses());
    TClientDataSet t;
    if (!m_ctx.tabelas().load(kAnx12Aux, t))
        throw std::runtime_error("Tabela do Anexo XII não encontrada: imprima o anexo novamente.");
    t.SetIndexFieldNames(QStringLiteral("ORDEM"));
    const bool sexto = p.bimestre == 6;
    double soma[4] = {};
    for (t.First(); !t.Eof(); t.Next()) {
        const int n = t.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        // Zero marks a row that has no place in the workbook.
        if (n == 0)
            continue;
        auto v = [&](const char *campo) { return t.FieldByName(QString::fromLatin1(campo))->AsFloat(); };
        const QString s = QString::number(n);
        auto cel = [&](const char *col, double x) { planilha.escreve(QString::fromLatin1(col) + s, x); };
        if (n >= 12 && n <= 44) {
            cel("B", v("PREV_INICIAL"));
            cel("C", v("PREV_ATUAL"));
            cel("D", v("ACUMULADA"));
        } else if ((n >= 49 && n <= 71) || (n >= 133 && n <= 138)) {
            cel("B", v("PREV_INICIAL"));
            cel("C", v("PREV_ATUAL"));
            // These blocks have one column less to fill in the sixth bimester: the accumulated
            // amount goes to D, where the other bimesters put the period's amount and use F for
            // the accumulated one.
            if (sexto) {
                cel("D", v("ACUMULADA"));
            } else {
                cel("D", v("PERIODO"));
                cel("F", v("ACUMULADA"));
            }
        } else if (n >= 82 && n <= 92) {
            cel("C", v("PREV_INICIAL"));
            cel("D", v("PREV_ATUAL"));
            cel("E", v("PERIODO"));
            cel("F", v("ACUMULADA"));
            cel("G", v("NPROCESSADO"));
        } else if ((n >= 100 && n <= 110) || (n >= 118 && n <= 127)) {
            // Column E is not written in these ranges.
            cel("C", v("PREV_INICIAL"));
            cel("D", v("PREV_ATUAL"));
            cel("F", v("ACUMULADA"));
        } else if (n == 139) {
            // Several records may point at row 139, so they are added up and written once after
            // the loop; writing them here would leave only the last. If none does, zeros are
            // written.
            soma[0] += v("PREV_INICIAL");
            soma[1] += v("PREV_ATUAL");
            soma[2] += v("PERIODO");
            soma[3] += v("ACUMULADA");
        }
    }
    // Rounds to four decimals, which removes the residue of adding doubles: 0.1 + 0.2 becomes
    // 3000.0000000000005 when multiplied, rounds to 3000 and is written as 0.3.
    auto cur = [](double x) { return std::round(x * 10000) / 10000; };
    planilha.escreve(QStringLiteral("B139"), cur(soma[0]));
    planilha.escreve(QStringLiteral("C139"), cur(soma[1]));
    planilha.escreve(QStringLiteral("D139"), cur(soma[2]));
    planilha.escreve(QStringLiteral("F139"), cur(soma[3]));
    planilha.escreve(QStringLiteral("A141"), m_cab.fonteRel);
}

// Uses `reais`, so the amounts are the same for a print in thousands. Rows without an export code
// are left out, and all revenue records come before the expense ones, whatever the order of the
// rows.
QStringList TRREO12Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const int ano = p.dataFinal().year();
    const int mes = p.dataFinal().month();
    // The statement starts on 1 January: the first amount is the initial one.
    const bool janeiro = true;
    QStringList rec, des;
    for (const LinhaAnx12 &l : reais.linhas) {
        if (l.exportar.isEmpty())
            continue;
        const double primeiro = janeiro ? l.v[c12PrevInicial] : 0.0;
        // Revenue passes no accumulated amount, so its last field is blank.
        if (l.grupo == 1)
            rec << RegistroAN16(true, l.exportar, ano, mes, primeiro, l.v[c12Periodo], l.v[c12Periodo], std::nullopt);
        else
            des << RegistroAN16(false, l.exportar, ano, mes, primeiro, l.v[c12Alteracao], l.v[c12Periodo],
                                l.v[c12Acumulada]);
    }
    return rec + des;
}

// ---------------------------------------------------------------- the link lists

void TRREO12Impressao::usarLista()
{
    IStoredTables &store = m_ctx.tabelas();
    // The references tie each entry to the member dataset itself, so loading through the entry
    // fills cdsSUS or cdsAcoes.
    struct L {
        TClientDataSet &cds;
        const QString &chave;
        const char *g, *k;
    } listas[] = {{cdsSUS, kAnx12Sus, "VINGRUPOSUS", "VINCODIGOSUS"}, {cdsAcoes, kAnx12Acoes, "VINGRUPOACOES", "VINCODIGOACOES"}};
    for (L &l : listas) {
        if (store.exists(l.chave) && store.load(l.chave, l.cds))
            continue;
        // From this moment an empty list is stored, and lista answers with an empty list where it
        // had answered with none.
        camposLista(l.cds, QString::fromLatin1(l.g), QString::fromLatin1(l.k));
        store.save(l.chave, l.cds);
    }
    pnlVinculosVisivel = true;
}

// Adds the pair to one of the two lists and stores that list at once. If the list is not open,
// usarLista opens both and also shows the panel.
void TRREO12Impressao::adicionaVinculo(bool sus, const QString &grupo, const QString &codigo)
{
    TClientDataSet &t = sus ? cdsSUS : cdsAcoes;
    if (!t.Active())
        usarLista();
    const QString g = sus ? QStringLiteral("VINGRUPOSUS") : QStringLiteral("VINGRUPOACOES");
    const QString k = sus ? QStringLiteral("VINCODIGOSUS") : QStringLiteral("VINCODIGOACOES");
    // A pair already in the list is not added twice. The search is made only while browsing,
    // because it would move away from a row being typed.
    if (t.State() == dsBrowse && t.Locate(g + QLatin1Char(';') + k, {grupo, codigo}))
        return;
    // A row already being edited or inserted receives the pair in place of a new one.
    if (t.State() != dsEdit && t.State() != dsInsert)
        t.Append();
    t.FieldByName(g)->SetAsString(grupo);
    t.FieldByName(k)->SetAsString(codigo);
    t.Post();
    m_ctx.tabelas().save(sus ? kAnx12Sus : kAnx12Acoes, t);
}

void TRREO12Impressao::remover(bool sus)
{
    TClientDataSet &t = sus ? cdsSUS : cdsAcoes;
    // Removal applies to the row the cursor is on, so an empty or closed list is left as it is.
    if (!t.Active() || t.IsEmpty())
        return;
    t.Delete();
    m_ctx.tabelas().save(sus ? kAnx12Sus : kAnx12Acoes, t);
}

// Closes the panel after keeping both lists. A pending row is posted before the save, and each
// stored list is then loaded again.
void TRREO12Impressao::voltar()
{
    IStoredTables &store = m_ctx.tabelas();
    for (auto [t, chave] : {std::pair<TClientDataSet *, QString>{&cdsSUS, kAnx12Sus}, {&cdsAcoes, kAnx12Acoes}}) {
        if (t->Active()) {
            posta(*t);
            store.save(chave, *t);
        }
        if (store.exists(chave))
            store.load(chave, *t);
    }
    // The same rule as in mostraAnexo, applied again because the list may have gained or lost its
    // rows.
    vinculoHabilitado = !(cdsSUS.Active() && cdsSUS.RecordCount() > 0);
    pnlVinculosVisivel = false;
}

// ---------------------------------------------------------------- the minimum-percentage table

void TRREO12Impressao::carregaIndice()
{
    // The order by SEQ puts the applied percentage above the minimum; it is set again after each
    // load.
    if (m_ctx.tabelas().load(kAnx12Indice, cdsXML))
        cdsXML.SetIndexFieldNames(QStringLiteral("SEQ"));
}

void TRREO12Impressao::salvaIndice()
{
    if (!cdsXML.Active())
        return;
    // Posting already saves through AfterPost; the save that follows also covers a grid with no
    // pending row.
    posta(cdsXML);
    m_ctx.tabelas().save(kAnx12Indice, cdsXML);
}

// Five years ending with the exercise, in the order of columns ANO1 to ANO5: 2004 gives 2000,
// 2001, 2002, 2003 and 2004.
QStringList TRREO12Impressao::titulosAnos() const
{
    const int ano = m_cab.exercicio.toInt();
    QStringList t;
    for (int i = 4; i >= 0; --i)
        t << QString::number(ano - i);
    return t;
}

// One command opens and closes the panel; opening loads the stored grid again.
void TRREO12Impressao::parametros()
{
    if (panelsaudeVisivel) {
        // Closing the panel keeps what was typed.
        salvaIndice();
        panelsaudeVisivel = false;
        return;
    }
    carregaIndice();
    panelsaudeVisivel = true;
}

void TRREO12Impressao::indicePostado() { salvaIndice(); }

// Saves the grid when a column is left and, in one case, offers to fill in the minimum percentages
// of the following years.
void TRREO12Impressao::colunaSaida()
{
    if (!cdsXML.Active())
        return;
    const bool editando = cdsXML.State() == dsEdit || cdsXML.State() == dsInsert;
    // The question is reached only with a row being typed, a value above zero in ANO1 and a first
    // title of 2000, which means the exercise 2004. The tests before it keep the message from
    // appearing in other cases.
    if (editando && cdsXML.FieldByName(QStringLiteral("ANO1"))->AsFloat() > 0 &&
        titulosAnos().value(0) == QLatin1String("2000") &&
        w284::ui::message(w284::ui::MessageKind::Confirmacao, kPerguntaMinimos, w284::ui::mbYes | w284::ui::mbNo) ==
            w284::ui::mrYes) {
        // The typed row must be posted before Locate moves the cursor to the minimum row, which
        // may be a different one.
        posta(cdsXML);
        if (cdsXML.Locate(QStringLiteral("SEQ"), {2.0})) {
            // The starting value is ANO1 of the minimum row, even if the applied row was being
            // typed. The four results go to ANO2 up to ANO5.
            const auto m = MinimosSaude(cdsXML.FieldByName(QStringLiteral("ANO1"))->AsFloat());
            cdsXML.Edit();
            for (int i = 0; i < 4; ++i)
                cdsXML.FieldByName(QStringLiteral("ANO%1").arg(i + 2))->SetAsFloat(m[size_t(i)]);
        }
    }
    // Also posts the edit opened above for the calculated years.
    salvaIndice();
}

QList<OpcaoForm> TRREO12Impressao::opcoesForm()
{
    return TAnnexRun::opcoesForm() + QList<OpcaoForm>{
        {QStringLiteral("chINTRA"), QStringLiteral("considerar as despesas intra-orçamentárias"), QStringLiteral("0 ou 1")},
        {QStringLiteral("ChPercentual"), QStringLiteral("bimestres 1 a 5: percentual sobre as despesas empenhadas"),
         QStringLiteral("0 ou 1")},
    };
}

// Names are compared without regard to case, and those not handled here go to the base class.
bool TRREO12Impressao::defineOpcao(const QString &nome, const QString &valor)
{
    if (nome.compare(QLatin1String("chINTRA"), Qt::CaseInsensitive) == 0) {
        // mostraAnexo sets this again from the state, so an option given before it is lost.
        chINTRA = OpcaoLogica(nome, valor);
        return true;
    }
    if (nome.compare(QLatin1String("ChPercentual"), Qt::CaseInsensitive) == 0) {
        ChPercentual = OpcaoLogica(nome, valor);
        return true;
    }
    return TAnnexRun::defineOpcao(nome, valor);
}

} // namespace rreo

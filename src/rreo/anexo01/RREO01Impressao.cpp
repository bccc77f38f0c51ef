#include "rreo/anexo01/RREO01Impressao.h"

#include "rreo/anexo01/RelRREO01.h"

#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "shell/TextoFixo.h"

#include <initializer_list>
#include <utility>

namespace rreo {

namespace {

QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }
QString ano4(int a) { return QStringLiteral("%1").arg(a, 4, 10, QLatin1Char('0')); }

// A Null amount counts as zero here, for the outputs that must carry a number; montaRelatorio
// keeps Null apart instead.
double valor(TClientDataSet &t, const char *campo)
{
    TField *f = t.FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? 0.0 : f->AsFloat();
}

// Lets the table builders advance a progress band through the IProgresso interface. It holds only
// a reference, so the band has to outlive it.
struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    TFaixaProgresso &faixa;
};

// The rows of a table in ORDEM order (the import file's order).
template <typename F>
void porOrdem(TClientDataSet &t, F &&f)
{
    // The table's own index is put back after the loop because the other readers walk the rows in
    // that order. The cursor is moved, and a return inside f skips just the current row.
    const QString indice = t.IndexFieldNames();
    t.SetIndexFieldNames(QStringLiteral("ORDEM"));
    for (t.First(); !t.Eof(); t.Next())
        f();
    t.SetIndexFieldNames(indice);
}

} // namespace

// The code gets a leading 4 for revenue, where the expense record gets a 3, and is followed by
// year and month, so March 2024 reads 202403. Two amounts follow, then sixteen blanks.
QString RegistroAN01Rec(const QString &codigo, int ano, int mes, double prevAtual, double acumulada)
{
    return QStringLiteral("01Rec") + EspacosDireita(15, QStringLiteral("4") + SoNumeros(codigo).trimmed()) + ano4(ano) +
           mes2(mes) + FormataValorSinal(prevAtual) + FormataValorSinal(acumulada) + QString(16, QLatin1Char(' '));
}

QString RegistroAN01Des(const QString &codigo, int ano, int mes, double dotInicial, double credAdd, double dliqPer,
                        double dempAcum)
{
    return QStringLiteral("01Des") + EspacosDireita(15, QStringLiteral("3") + SoNumeros(codigo).trimmed()) + ano4(ano) +
           mes2(mes) + FormataValorSinal(dotInicial) + FormataValorSinal(credAdd) + FormataValorSinal(dliqPer) +
           FormataValorSinal(dempAcum);
}

// The closing record depends on the date alone: its three amounts are fixed zeros, not figures
// from the computed tables.
QString FechamentoAN01(int ano, int mes)
{
    return QStringLiteral("01Con") + EspacosDireita(15, QStringLiteral("SUPERAVIT")) + ano4(ano) + mes2(mes) +
           FormataValorSinal(0) + FormataValorSinal(0) + FormataValorSinal(0);
}

// Left out: the heading of the revenues (1), the intra-budget heading (130,
// or 1001 in the detailed layout), the subtotal (140) and the lines from the
// subtotal with refinancing on (170 to 202). The detailed layout numbers its
// tax lines 4001-4004 and its intra-budget lines 1002-1123 above those: they
// are data lines like their summary counterparts and go to the file.
bool ReceitaNoArquivoAN01(int ordem)
{
    // The detailed layout's lines (intra-budget from 1001, taxes from 4001)
    // repeat codes of the summary lines and stay out: line 4 and line 4004
    // would both write "41110000".
    return ordem != 1 && ordem != 130 && ordem != 140 && ordem < 170;
}

// This is a list of exclusions: an expense line given a new ORDEM goes to the file unless its
// number is added here.
bool DespesaNoArquivoAN01(int ordem)
{
    for (int o : {1, 40, 50, 60, 61, 70, 80, 90, 100})
        if (ordem == o)
            return false;
    return true;
}

void TRREO01Impressao::combomesChange()
{
    // An entity of MS never gets the sixth-bimester option.
    if (m_ctx.cabecalho().est.trimmed().toUpper() == QLatin1String("MS"))
        return;
    TAnnexRun::combomesChange();
}

// Sets the parameters of both sections, reads the database once, builds the tables and saves them.
// The steps depend on each other: the reais copies reuse the same reading, and CRIA_XML copies the
// tables just built.
void TRREO01Impressao::calcula(const PeriodoBimestre &p)
{
    TSQLConnection::Hold segura(&m_ctx.conexao());
    // A TCE-MS run always details both intra-budget sections.
    TAnx1RecParametros rec;
    rec.ANX1REC_Detalhar = (c.ckms || chRecIntra) ? QStringLiteral("S") : QString();
    rec.ANX1REC_UF = m_cab.est.trimmed().toUpper();
    rec.ANX1REC_DataInicial = p.sqlDataInicial();
    rec.ANX1REC_DataFinal = p.sqlDataFinal();
    rec.ANX1REC_Divisor = divisor();
    rec.CnpjLinha22 = m_ctx.cnpjLinha22();
    TAnx1DesParametros des;
    des.ANX1DES_Detalhar = (c.ckms || chDespIntra) ? QStringLiteral("S") : QString();
    des.ANX1DES_ExportaMS = c.ckms;
    des.ANX1DES_EmpenhadoLiquidado = empenhadoComoLiquidado();
    des.ANX1DES_DataInicial = p.sqlDataInicial();
    des.ANX1DES_DataFinal = p.sqlDataFinal();
    des.ANX1DES_Divisor = divisor();
    // Kept before the divisor is changed to 1 further down, so these hold the parameters of the
    // statement as printed.
    ultimaReceita = rec;
    ultimaDespesa = des;

    // Both sections, and the import file's tables in reais, from one reading.
    posicionaProgresso(2);
    // The shared reading is counted under the revenue's statistics; the expense's are only cleared
    // here.
    estatisticasRec = {};
    estatisticasDes = {};
    const anx1::LeituraAnx1 leitura =
        anx1::LeAnx1(m_ctx.conexao(), p.sqlDataInicial(), p.sqlDataFinal(), anx1::SecoesAnx1, &estatisticasRec);
    {
        // Revenue moves the bar from 2 to 45 and expense from 45 to 85, in as many steps as the
        // section has lines plus one. conclui then closes the band before the next one starts.
        const int n = int(TRREO_ANX1_RECEITA::Linhas(rec, false).size()) + 1;
        TFaixaProgresso faixa(*this, 2, 45, n);
        ProgressoFaixa progresso(faixa);
        TRREO_ANX1_RECEITA::GeraQuadro(leitura, &m_ctx.tabelas(), rec, cdsRREO_ANX1_REC, &progresso);
        faixa.conclui();
    }
    {
        const int n = int(TRREO_ANX1_DESPESA::Linhas(des).size()) + 1;
        TFaixaProgresso faixa(*this, 45, 85, n);
        ProgressoFaixa progresso(faixa);
        TRREO_ANX1_DESPESA::GeraQuadro(leitura, des, cdsRREO_ANX1_DES, &progresso);
        faixa.conclui();
    }
    // The import text file and annex XIV carry reais: in thousands, the
    // amounts are computed once more in R$ (the totals of the printed
    // thousands are sums of rounded thousands, which no reader could bring
    // back to the cent), and stored beside the statement as printed, which
    // the TCE-MS file carries. Both record the unit printed.
    if (divisor() != 1) {
        rec.ANX1REC_Divisor = 1;
        rec.ANX1REC_UnidadeImpressao = divisor();
        des.ANX1DES_Divisor = 1;
        des.ANX1DES_UnidadeImpressao = divisor();
        TRREO_ANX1_RECEITA::GeraQuadro(leitura, nullptr, rec, cdsRecReais);
        TRREO_ANX1_DESPESA::GeraQuadro(leitura, des, cdsDesReais);
    } else {
        // A closed table tells the saves below and registrosArquivo that the printed tables are
        // already in reais. Left open, the copies of an earlier run in thousands would be exported
        // in place of this run's figures.
        cdsRecReais.Close();
        cdsDesReais.Close();
    }
    m_ctx.tabelas().save(kAnx1Rec, cdsRREO_ANX1_REC);
    m_ctx.tabelas().save(kAnx1Des, cdsRREO_ANX1_DES);
    // The reais keys are written in either case, from the printed table when no separate copy
    // exists, so whoever loads them need not know the unit printed.
    m_ctx.tabelas().save(kAnx1RecReais, cdsRecReais.Active() ? cdsRecReais : cdsRREO_ANX1_REC);
    m_ctx.tabelas().save(kAnx1DesReais, cdsDesReais.Active() ? cdsDesReais : cdsRREO_ANX1_DES);
    posicionaProgresso(90);
    CRIA_XML();
    posicionaProgresso(100);
}

// The Maranhão copy table, rebuilt on every run in every state.
void TRREO01Impressao::CRIA_XML()
{
    // Builds the flat table that preenchePlanilha loads, in the printed unit. The old copy is
    // removed and the dataset closed before its fields are defined anew.
    IStoredTables &st = m_ctx.tabelas();
    st.remove(kAnx1MA);
    cdsXML.Close();
    TFieldDefs &d = cdsXML.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("LINHA"), ftInteger);
    d.Add(QStringLiteral("TIPO"), ftString, 1);
    for (const char *c : {"B", "C", "D", "E", "F", "G", "H", "I", "J"})
        d.Add(QString::fromLatin1(c), ftCurrency);
    cdsXML.CreateDataSet();
    // One row per line of each table: its workbook line, its kind and the
    // amounts of the workbook's columns.
    using Colunas = std::initializer_list<std::pair<const char *, const char *>>;
    auto copia = [&](TClientDataSet &t, const QString &tipo, Colunas colunas) {
        for (t.First(); !t.Eof(); t.Next()) {
            cdsXML.Append();
            cdsXML.FieldByName(QStringLiteral("LINHA"))->SetAsInteger(t.FieldByName(QStringLiteral("LINHAMA"))->AsInteger());
            cdsXML.FieldByName(QStringLiteral("TIPO"))->SetAsString(tipo);
            // A Null amount is copied as Null and not as zero, so the saved table still tells an
            // empty cell from a nil one.
            for (const auto &[campo, origem] : colunas) {
                TField *f = cdsXML.FieldByName(QString::fromLatin1(campo));
                const TField *o = t.FieldByName(QString::fromLatin1(origem));
                if (o->IsNull())
                    f->Clear();
                else
                    f->SetAsFloat(o->AsFloat());
            }
            cdsXML.Post();
        }
    };
    // Revenue has no source for D and G, which stay Null in its rows; the expense rows below fill
    // all nine columns.
    copia(cdsRREO_ANX1_REC, QStringLiteral("R"),
          {{"B", "PREV_INICIAL"}, {"C", "PREV_ATUAL"}, {"E", "PERIODO"}, {"F", "PERC1"}, {"H", "ACUMULADA"},
           {"I", "PERC2"}, {"J", "AREALIZAR"}});
    copia(cdsRREO_ANX1_DES, QStringLiteral("D"),
          {{"B", "DOT_INICIAL"}, {"C", "CRED_ADD"}, {"D", "DOT_ATUAL"}, {"E", "DEMP_PER"}, {"F", "DEMP_ACUM"},
           {"G", "DLIQ_PER"}, {"H", "DLIQ_ACUM"}, {"I", "DLIQ_PERC"}, {"J", "SALDO"}});
    st.save(kAnx1MA, cdsXML);
}

// Saves the tables as printed, not the reais copies, under keys made from the bimester and a
// suffix for each section.
void TRREO01Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx1Rec), cdsRREO_ANX1_REC);
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx1Des), cdsRREO_ANX1_DES);
}

// Copies the computed tables into plain structures for the report builder, so calcula must have
// filled them for the same period.
std::shared_ptr<rpt::Document> TRREO01Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO01 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.mascara = mascaraValor();
    // The TCE-PI heading follows the layout chosen (an entity of PI may
    // print the STN one).
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.notaSextoBimestre = notaSextoBimestreVisivel();
    d.sextoBimestre = p.bimestre == 6;
    // mesFinal counts from 1 and the list of names from 0. For a period ending in April 2024 the
    // label becomes JAN A ABR 2024.
    d.rotuloAteBimestre = (QStringLiteral("Jan a ") + kMesesNome.at(p.mesFinal() - 1).left(3) + QStringLiteral(" ") +
                           QString::number(p.exercicio)).toUpper();
    TClientDataSet &r = cdsRREO_ANX1_REC;
    for (r.First(); !r.Eof(); r.Next()) {
        LinhaRelRREO01Rec l;
        l.pagina = int(r.FieldByName(QStringLiteral("PAGINA"))->AsInteger());
        l.grupo = int(r.FieldByName(QStringLiteral("GRUPO"))->AsInteger());
        l.nome = r.FieldByName(QStringLiteral("NOME"))->AsString();
        // The position in this list is the index in l.v that the report receives, so the order and
        // the loop's count of 7 have to change together.
        const char *campos[] = {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "PERC1", "ACUMULADA", "PERC2", "AREALIZAR"};
        for (size_t i = 0; i < 7; ++i) {
            TField *f = r.FieldByName(QString::fromLatin1(campos[i]));
            // An empty QVariant stands for Null, which lets the report tell a missing amount from
            // a zero.
            l.v[i] = f->IsNull() ? QVariant() : QVariant(f->AsFloat());
        }
        d.receitas.push_back(l);
    }
    TClientDataSet &e = cdsRREO_ANX1_DES;
    for (e.First(); !e.Eof(); e.Next()) {
        LinhaRelRREO01Des l;
        l.grupo = int(e.FieldByName(QStringLiteral("GRUPO"))->AsInteger());
        l.nome = e.FieldByName(QStringLiteral("NOME"))->AsString();
        // Ten columns here, against the nine of the workbook copy: RP_NAO_PROCESSADO goes to the
        // report but not into that table.
        const char *campos[] = {"DOT_INICIAL", "CRED_ADD", "DOT_ATUAL", "DEMP_PER", "DEMP_ACUM",
                                "DLIQ_PER", "DLIQ_ACUM", "RP_NAO_PROCESSADO", "DLIQ_PERC", "SALDO"};
        for (size_t i = 0; i < 10; ++i) {
            TField *f = e.FieldByName(QString::fromLatin1(campos[i]));
            l.v[i] = f->IsNull() ? QVariant() : QVariant(f->AsFloat());
        }
        d.despesas.push_back(l);
    }
    return MontaRelRREO01(d);
}

void TRREO01Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    TClientDataSet t(QStringLiteral("cdsXML"));
    // Without a saved copy, only the entity name and the period label have been written by then,
    // and the source note in A116 is left out as well.
    if (!m_ctx.tabelas().load(kAnx1MA, t))
        return;
    for (t.First(); !t.Eof(); t.Next()) {
        const int linha = int(t.FieldByName(QStringLiteral("LINHA"))->AsInteger());
        if (linha == 0 || linha == 84 || linha == 114)
            continue;
        const QString n = QString::number(linha);
        const bool receita = t.FieldByName(QStringLiteral("TIPO"))->AsString() == QLatin1String("R");
        auto escreve = [&](const char *celula, const char *campo) {
            planilha.escreve(QString::fromLatin1(celula) + n, valor(t, campo));
        };
        if (receita) {
            // The workbook's columns differ from the copy's letters for revenue: the period's
            // amount, held in E, goes to D, and the year-to-date one, held in H, goes to G.
            // Percentages and the balance are not written.
            escreve("B", "B");
            escreve("C", "C");
            escreve("D", "E");
            escreve("G", "H");
        } else {
            for (const char *c : {"B", "C", "E", "F", "G", "H"})
                escreve(c, c);
        }
    }
    planilha.escreve(QStringLiteral("A116"), m_cab.fonteRel);
}

// Gives the revenue records first, then the expense ones, each in ORDEM order. The closing record
// is not among them; registroFechamento makes it.
QStringList TRREO01Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const int ano = p.dataFinal().year();
    const int mes = p.dataFinal().month();
    // The forecast and the initial appropriation go out only in the period that starts in January;
    // from March on they are written as zero, while the other amounts are sent every time.
    const bool janeiro = p.dataInicial().month() == 1;
    // The reais copies win when calcula left them open; otherwise the printed tables are
    // themselves in reais.
    TClientDataSet &rec = cdsRecReais.Active() ? cdsRecReais : cdsRREO_ANX1_REC;
    TClientDataSet &des = cdsDesReais.Active() ? cdsDesReais : cdsRREO_ANX1_DES;
    QStringList r;
    porOrdem(rec, [&] {
        if (!ReceitaNoArquivoAN01(int(rec.FieldByName(QStringLiteral("ORDEM"))->AsInteger())))
            return;
        r << RegistroAN01Rec(rec.FieldByName(QStringLiteral("CODIGO"))->AsString(), ano, mes,
                             janeiro ? valor(rec, "PREV_ATUAL") : 0.0, valor(rec, "ACUMULADA"));
    });
    porOrdem(des, [&] {
        if (!DespesaNoArquivoAN01(int(des.FieldByName(QStringLiteral("ORDEM"))->AsInteger())))
            return;
        r << RegistroAN01Des(des.FieldByName(QStringLiteral("CODIGO"))->AsString(), ano, mes,
                             janeiro ? valor(des, "DOT_INICIAL") : 0.0, valor(des, "CRED_ADD"), valor(des, "DLIQ_PER"),
                             valor(des, "DEMP_ACUM"));
    });
    return r;
}

QStringList TRREO01Impressao::registroFechamento(const PeriodoBimestre &p)
{
    return {FechamentoAN01(p.dataFinal().year(), p.dataFinal().month())};
}

// Names offered here must also be handled in defineOpcao, or setting them falls through to the
// base class.
QList<OpcaoForm> TRREO01Impressao::opcoesForm()
{
    return TAnnexRun::opcoesForm() + QList<OpcaoForm>{
        {QStringLiteral("chRecIntra"), QStringLiteral("Detalhar Receita Intra-Orçamentárias"), QStringLiteral("0 ou 1")},
        {QStringLiteral("chDespIntra"), QStringLiteral("Detalhar Despesa Intra-Orçamentárias"), QStringLiteral("0 ou 1")},
    };
}

// Names match whatever their case, and true means the option was taken here. The two flags act at
// the next calcula, where a TCE-MS run details both sections whatever they say.
bool TRREO01Impressao::defineOpcao(const QString &nome, const QString &valor)
{
    if (nome.compare(QLatin1String("chRecIntra"), Qt::CaseInsensitive) == 0) {
        chRecIntra = OpcaoLogica(nome, valor);
        return true;
    }
    if (nome.compare(QLatin1String("chDespIntra"), Qt::CaseInsensitive) == 0) {
        chDespIntra = OpcaoLogica(nome, valor);
        return true;
    }
    return TAnnexRun::defineOpcao(nome, valor);
}

} // namespace rreo

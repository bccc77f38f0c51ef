/*
 * Holds the fixed rows of the two annex XIII tables and the code that creates, fills and loads
 * them. CriaTabelas builds a missing table in a temporary dataset, columns first and default rows
 * second, and saves it; Carrega later reads it into the caller's dataset, checks its columns and
 * blocks inserts. Definition, filling and checking share the column lists, so adding a column
 * makes tables stored earlier fail the check. Titles are copied into the stored table, while bold
 * is looked up from the rows here.
 */
#include "rreo/anexo13/RREO_ANX13.h"

#include <utility>

namespace rreo {

// SEQ identifies a row in the stored table and is the key for its bold type, so the numbers must
// stay unique and tied to their items. The leading spaces of a title are its indentation. Changing
// a title affects only tables created afterwards.
const std::vector<LinhaFixaAnx13> &LinhasEspAnx13()
{
    static const std::vector<LinhaFixaAnx13> l = {
        {1, "TOTAL DE ATIVOS", "0117010100000000", true},
        {2, "   Direitos Futuros", "0117010101000000", false},
        {3, "   Ativos Contabilizados na SPE", "0117010102000000", false},
        {4, "   Contrapartida para Provisões de PPP", "0117010103000000", false},
        {5, "TOTAL DE PASSIVO (I)", "0117010200000000", true},
        {6, "   Obrigações Não Relacionadas a Serviços", "0117010201000000", false},
        {7, "   Contrapartida para Ativos da SPE", "0117010202000000", false},
        {8, "   Previsões da PPP", "0117010203000000", false},
        {9, "GARANTIAS DE PPP (II)", "0117010300000000", true},
        {10, "SALDO LÍQUIDO DE PASSIVOS DE PPP (III)=(I-II)", "0117010400000000", true},
        {11, "PASSIVOS CONTINGENTES", "0117010500000000", true},
        {12, "   Contraprestação Futuras", "0117010501000000", false},
        {13, "   Riscos Não Provisionados", "0117010502000000", false},
        {14, "   Outros Passivos Contingentes", "0117010503000000", false},
        {15, "ATIVOS CONTINGENTES", "0117010600000000", true},
        {16, "   Serviços Futuros", "0117010601000000", false},
        {17, "   Outros Ativos Contingentes", "0117010602000000", false},
        {18, "   Investimenstos", "0117010603000000", false},
        {19, "   Inversões Financeiras", "0117010604000000", false},
        {20, "   Amortização da Dívida", "0117010605000000", false},
        {21, "TOTAL (IV)", "0117010700000000", true},
    };
    return l;
}

// The rows share SEQ 1, so an index on SEQ does not tell them apart and their order is the one in
// which they are inserted.
const std::vector<LinhaFixaAnx13> &LinhasDesAnx13()
{
    static const std::vector<LinhaFixaAnx13> l = {
        {1, "Do Ente Federado", "0117020101000000", true},
        {1, "Das Estatais Não-Dependentes", "0117020102000000", true},
        {1, "TOTAL DAS DESPESAS", "0117020200000000", true},
        {1, "RECEITA CORRENTE LÍQUIDA (RCL)", "0117020300000000", true},
        {1, "TOTAL DAS DESPESAS / RCL (%)", "0117020400000000", true},
    };
    return l;
}

namespace anx13 {

namespace {

const QString kSeq = QStringLiteral("SEQ");
const QString kTitulo = QStringLiteral("TITULO");
const QString kSigap = QStringLiteral("SIGAPLRF_RO");
const QStringList kValoresEsp = {QStringLiteral("SALDO_INICIAL"), QStringLiteral("BIMESTRE"), QStringLiteral("ACUMULADA"),
                                 QStringLiteral("SALDO")};

// Eleven names with a two-digit number, COLUNA00 to COLUNA10. The report and the grid build the
// same names on their own, so the pattern must match there.
QStringList valoresDes()
{
    QStringList c;
    for (int i = 0; i <= 10; ++i)
        c << QStringLiteral("COLUNA%1").arg(i, 2, 10, QLatin1Char('0'));
    return c;
}

void preenche(TClientDataSet &cds, const std::vector<LinhaFixaAnx13> &linhas, const QStringList &valores)
{
    // The default rows are the only inserts the tables accept.
    auto trava = std::exchange(cds.BeforeInsert, nullptr);
    for (const LinhaFixaAnx13 &l : linhas) {
        cds.Append();
        cds.FieldByName(kSeq)->SetAsInteger(l.seq);
        cds.FieldByName(kTitulo)->SetAsString(QString::fromUtf8(l.titulo));
        for (const QString &v : valores)
            cds.FieldByName(v)->SetAsFloat(0);
        cds.FieldByName(kSigap)->SetAsString(QString::fromLatin1(l.sigap));
        cds.Post();
    }
    // The caller's insert handler goes back once the rows are in; a dataset that had none still
    // has none.
    cds.BeforeInsert = std::move(trava);
    // Folds the inserts into the base data, so the default rows do not count as pending changes.
    cds.MergeChangeLog();
    cds.First();
}

} // namespace

void DefineEsp(TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(kSeq, ftInteger);
    d.Add(kTitulo, ftString, 120);
    for (const QString &v : kValoresEsp)
        d.Add(v, ftFloat);
    d.Add(kSigap, ftString, 30);
    cds.CreateDataSet();
}

void DefineDes(TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(kSeq, ftInteger);
    d.Add(kTitulo, ftString, 120);
    for (const QString &v : valoresDes())
        d.Add(v, ftFloat);
    d.Add(kSigap, ftString, 30);
    cds.CreateDataSet();
}

void PreencheEsp(TClientDataSet &cds) { preenche(cds, LinhasEspAnx13(), kValoresEsp); }
void PreencheDes(TClientDataSet &cds) { preenche(cds, LinhasDesAnx13(), valoresDes()); }

QStringList CriaTabelas(IStoredTables &store)
{
    QStringList criadas;
    if (!store.exists(kAnx13Esp)) {
        TClientDataSet t(QStringLiteral("cdsXML_ESP"));
        DefineEsp(t);
        PreencheEsp(t);
        store.save(kAnx13Esp, t);
        criadas << kAnx13Esp;
    }
    if (!store.exists(kAnx13Des)) {
        TClientDataSet t(QStringLiteral("cdsXML_DES"));
        DefineDes(t);
        PreencheDes(t);
        store.save(kAnx13Des, t);
        criadas << kAnx13Des;
    }
    return criadas;
}

void Carrega(IStoredTables &store, const QString &chave, TClientDataSet &cds)
{
    const QString nome = chave == kAnx13Esp ? QStringLiteral("especificação das parcerias")
                                            : QStringLiteral("despesas das parcerias");
    const QString mantida = QStringLiteral("\r\rEla foi mantida como está; nada do que foi digitado foi apagado.");
    cds.Close();
    try {
        // This message lacks the note that the table was kept, since there is none in the store.
        if (!store.load(chave, cds))
            throw ETabelaAnx13(QStringLiteral("A tabela de %1 (%2) não existe.").arg(nome, chave));
    } catch (const ETabelaAnx13 &) {
        // Passed on unchanged; the general handler below would wrap the text a second time.
        throw;
    } catch (const std::exception &e) {
        cds.Close();
        throw ETabelaAnx13(QStringLiteral("A tabela de %1 (%2) não pôde ser lida: %3").arg(nome, chave, QString::fromUtf8(e.what())) +
                           mantida);
    }
    QStringList campos = {kSeq, kTitulo, kSigap};
    campos += chave == kAnx13Esp ? kValoresEsp : valoresDes();
    // A table can load and still lack a column, for example COLUNA10. It is closed before the
    // throw, so a caller testing Active does not take it for usable.
    for (const QString &c : campos)
        if (!cds.FindField(c)) {
            cds.Close();
            throw ETabelaAnx13(QStringLiteral("A tabela de %1 (%2) está danificada: falta a coluna %3.").arg(nome, chave, c) +
                               mantida);
        }
    cds.SetIndexFieldNames(kSeq);
    TravaInclusao(cds);
    cds.First();
}

void TravaInclusao(TClientDataSet &cds)
{
    // Throwing from BeforeInsert stops the insert before a row exists.
    cds.BeforeInsert = [](TDataSet &) { throw EAbort(); };
}

} // namespace anx13
} // namespace rreo

/*
 * Gathers figures that other annexes have stored and turns them into the rows of the simplified
 * statement, with amounts brought back to reais. VerificaFontes must pass first: it stops at the
 * first source that is missing, empty or of another bimester, while Monta takes an absent source
 * as nothing to write. Monta starts from the rows of LinhasFixas, fills them annex by annex
 * through the reader class Fonte and appends the unpaid commitments. PreencheTabela and
 * PreencheCreditos then copy its result into datasets; CarregaMde loads the education table on its
 * own. Data passes through the arguments and the store only, and a loaded table lacking a needed
 * column raises EEstruturaAnx14.
 */
#include "rreo/anexo14/RREO_ANX14.h"

#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/anexo04/RREO_ANX4.h"
#include "rreo/anexo05/RREO_ANX5.h"
#include "rreo/anexo06/RREO_ANX6_REC_DES.h"
#include "rreo/anexo07/RREO_ANX7.h"
#include "rreo/anexo08/RREO_ANX8.h"
#include "rreo/anexo09/RREO_ANX9.h"
#include "rreo/anexo10/RREO_ANX10.h"
#include "rreo/anexo12/RREO_ANX12.h"

#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"

#include <cmath>
#include <functional>
#include <map>

namespace rreo {

namespace {

// Annex XII's stored copy of its statement (its percentage row is ORDEM 180).
const QString kFonteSaude = QStringLiteral("RREO_ANEXO12_AUX.XML");
// Cut out of the branch names of annex VII in Monta. It has to match the stored text exactly,
// accents and closing "(I)" included, or the name is printed with it.
const QString kSufixoIntra = QStringLiteral("(exceto Intra-Orçam.)-(I)");

// A required source: its key, the message when it is missing, the annex
// that writes it and, where its rows record it, the column of its bimester.
// Annexes I and IV must record it: a table of theirs without it was stored by
// an older version (annex I's in the unit printed, with no copy in reais) and
// is refused. The others' tables without it are taken as they are.
struct FonteAnx14 {
    // The table as its annex printed it. Where a copy in reais exists, chaveLida swaps this key
    // for the copy's before the figures are read.
    QString chave;
    QString ausente;
    // Its first word also picks the article in comArtigo, so rewording it can change the grammar
    // of the messages.
    QString descricao;
    int anexo;
    // Left empty, as for the RCL, it switches the bimester check off.
    QString campoBimestre;
    // Matters only when the column is missing or blank in every row: true refuses the table, false
    // lets it through. A bimester that is recorded and differs is refused either way.
    bool bimestreObrigatorio = false;
};

// The list order is the order of checking, so it decides which message the user gets when several
// sources fail. Annex VIII, the goals of annexes V and VI and annex X's projection are not in it:
// their absence does not stop Monta.
const std::vector<FonteAnx14> &fontes()
{
    static const std::vector<FonteAnx14> f = {
        {kAnx1Rec,
         QStringLiteral("Arquivo referente ao Balanço Orçamentário da Receita não encontrado! Recalcule o Anexo 1 referente ao periodo em questão!"),
         QStringLiteral("Balanço Orçamentário da Receita"), 1, QStringLiteral("BIMESTRE"), true},
        {kAnx1Des,
         QStringLiteral("Arquivo referente ao Balanço Orçamentário da Despesa não encontrado! Recalcule o Anexo 1 referente ao periodo em questão!"),
         QStringLiteral("Balanço Orçamentário da Despesa"), 1, QStringLiteral("BIMESTRE"), true},
        {kAnx3Tot, QStringLiteral("Arquivo referente a RCL não foi encontrado! Recalcule o anexo 3 referente ao periodo em questão!"),
         QStringLiteral("RCL"), 3, {}},
        {kAnx4,
         QStringLiteral("Arquivo referente as Receitas e Despesas Previdênciárias não foi encontrado! Recalcule o Anexo 4 referente ao periodo em questão!"),
         QStringLiteral("Receitas e Despesas Previdênciárias"), 4, QStringLiteral("BIMESTRE"), true},
        {kAnx5Aux,
         QStringLiteral("Arquivo referente ao Resultado Nominal não foi encontrado! Recalcule o Anexo 5 referente ao periodo em questão!"),
         QStringLiteral("Resultado Nominal"), 5, QStringLiteral("BIMESTRE")},
        {kAnx6,
         QStringLiteral("Arquivo referente ao Resultado Primário não foi encontrado! Recalcule o Anexo 6 referente ao periodo em questão!"),
         QStringLiteral("Resultado Primário"), 6, QStringLiteral("BIMESTRE")},
        {kAnx7,
         QStringLiteral("Arquivo referente aos Restos a Pagar por Poder e Órgâo não foi encontrado! Recalcule o Anexo 7 referente ao periodo em questão!"),
         QStringLiteral("Restos a Pagar por Poder e Órgão"), 7, QStringLiteral("BIM")},
        {kAnx9Receitas,
         QStringLiteral("Arquivo referente as Receitas de Operação de Crédito não foi encontrado! Recalcule o Anexo 9 referente ao periodo em questão!"),
         QStringLiteral("Receitas de Operação de Crédito"), 9, QStringLiteral("BIM")},
        {kAnx9Despesas,
         QStringLiteral("Arquivo referente as Despesas de Capital não foi encontrado! Recalcule o Anexo 9 referente ao periodo em questão!"),
         QStringLiteral("Despesas de Capital"), 9, QStringLiteral("BIM")},
        {kFonteSaude,
         QStringLiteral("Arquivo referente a Receita de Impostos e das Despesas Próprias com Saúde não foi encontrado! Recalcule o Anexo 12 referente ao periodo em questão!"),
         QStringLiteral("Receita de Impostos e das Despesas Próprias com Saúde"), 12, QStringLiteral("BIM")},
    };
    return f;
}

// Annexes I, V, VIII and XII keep the tables the courts and the workbook
// read as the statement was printed, and store beside them the same table in
// reais, which is the one summed here: thousands rounded to the cent cannot
// be brought back to reais. A store an older version wrote has only the
// table it read, whose unit (UNIDADE) brings it back.
QString chaveLida(IStoredTables &store, const QString &chave)
{
    // From the key of the printed table to the key of its copy in reais. Keys outside this map,
    // such as kAnx7, go through chaveLida unchanged.
    static const std::map<QString, QString> emReais = {{kAnx1Rec, kAnx1RecReais},
                                                       {kAnx1Des, kAnx1DesReais},
                                                       {kAnx5Aux, kAnx5AuxReais},
                                                       {kFonteSaude, kAnx12AuxReais},
                                                       {kAnx8Mde, kAnx8MdeReais}};
    const auto it = emReais.find(chave);
    return it != emReais.end() && store.exists(it->second) ? it->second : chave;
}

// A loaded source: absent tables read as empty, amounts come back in reais.
class Fonte {
public:
    // m_chave is declared before m_t and so is set first, which the load relies on. It holds the
    // key really read, after the swap made by chaveLida.
    Fonte(IStoredTables &store, const QString &chave) : m_chave(chaveLida(store, chave)), m_t(QStringLiteral("cdsFonte"))
    {
        m_existe = store.load(m_chave, m_t);
    }
    // Says only that the table was loaded; it may still have no rows.
    bool existe() const { return m_existe; }
    TClientDataSet &t() { return m_t; }

    // The first row whose `campo` equals `valor` (numbers compared as numbers).
    bool acha(const char *campo, double valor)
    {
        // On success the cursor stays on the row found, and reais, numero and texto then read that
        // row. The next search moves it, so callers copy the figures out before searching again.
        if (!m_existe)
            return false;
        // Looked up only after the test above: an absent table just yields false, while a loaded
        // table without the column is a broken structure and throws.
        TField *f = campoObrigatorio(campo);
        // Null cells never match. The small tolerance lets fractional keys be compared although
        // they have no exact binary form.
        for (m_t.First(); !m_t.Eof(); m_t.Next())
            if (!f->IsNull() && std::abs(f->AsFloat() - valor) < 1e-9)
                return true;
        return false;
    }
    // False both for an absent table and for one without rows; otherwise the cursor is on the
    // first row.
    bool primeiro()
    {
        if (!m_existe)
            return false;
        m_t.First();
        return !m_t.Eof();
    }
    // An amount of the current row in reais: times the row's UNIDADE where
    // the table records it (annexes VII and IX store unrounded quotients,
    // which this brings back to the cent).
    double reais(const char *campo)
    {
        // A quotient of 12.34567 with UNIDADE 1000 comes back as 12345.67. With unit 1 the figure
        // is returned as stored, with no rounding.
        const double u = unidade();
        return u == 1.0 ? numero(campo) : ARREDONDA(2, numero(campo) * u);
    }
    // A figure as stored (percentages, typed values kept in reais).
    double numero(const char *campo)
    {
        // A null cell counts as 0, but a missing column throws: a blank amount is normal, a table
        // of another shape is not.
        TField *f = campoObrigatorio(campo);
        return f->IsNull() ? 0.0 : f->AsFloat();
    }
    QString texto(const char *campo)
    {
        TField *f = campoObrigatorio(campo);
        return f->IsNull() ? QString() : f->AsString();
    }

private:
    // Taken from the current row, so the cursor must already be placed. A missing column, a null
    // or blank cell, and a zero or negative unit all give 1, which means the amounts are read as
    // reais already.
    double unidade()
    {
        TField *u = m_t.FindField(QStringLiteral("UNIDADE"));
        if (!u || u->IsNull() || u->AsString().trimmed().isEmpty())
            return 1.0;
        const double v = u->AsFloat();
        return v > 0 ? v : 1.0;
    }
    // Never returns null, so the readers above use its result unchecked. The exception carries the
    // key of the table actually read, which is the one the user is told to delete.
    TField *campoObrigatorio(const char *campo)
    {
        TField *f = m_t.FindField(QString::fromLatin1(campo));
        if (!f)
            throw EEstruturaAnx14(m_chave);
        return f;
    }

    // Keep this member above m_t: members are initialised in order of declaration.
    QString m_chave;
    TClientDataSet m_t;
    bool m_existe = false;
};

// The bimester a source was printed for: the first row that records it; 0
// when none does.
int bimestreDaFonte(TClientDataSet &t, const QString &campo)
{
    // A table without the column gives 0, the same answer as one whose rows are all blank. The
    // caller decides whether that is acceptable.
    TField *f = t.FindField(campo);
    if (!f)
        return 0;
    for (t.First(); !t.Eof(); t.Next()) {
        const QString v = f->IsNull() ? QString() : f->AsString().trimmed();
        // Only the first character counts, so "3" and "3º" both give 3. Text that starts with
        // something other than a digit gives 0, as if nothing were recorded.
        if (!v.isEmpty())
            return v.left(1).toInt();
    }
    return 0;
}

// "às Receitas ...", "à RCL", "ao Resultado ..."
QString comArtigo(const QString &descricao)
{
    // The plurals are tested first because "Receitas" also starts with "Receita"; the other way
    // round, "Receitas de Operação de Crédito" would get "à" instead of "às".
    return descricao.startsWith(QLatin1String("Receitas")) || descricao.startsWith(QLatin1String("Despesas"))
               ? QStringLiteral("às ") + descricao
           : descricao.startsWith(QLatin1String("Receita")) || descricao == QLatin1String("RCL")
               ? QStringLiteral("à ") + descricao
               : QStringLiteral("ao ") + descricao;
}

QString mensagemOutroBimestre(const QString &descricao, int anexo, int doArquivo, int escolhido)
{
    // One arg call replaces every occurrence of its marker, so the annex number given once fills
    // both %2. The description goes in first and is scanned by the later calls, so it must not
    // contain a percent sign followed by a digit.
    return QStringLiteral("O arquivo referente %1 (Anexo %2) foi calculado para o %3º bimestre e não para o %4º! "
                          "Recalcule o Anexo %2 referente ao periodo em questão!")
        .arg(comArtigo(descricao))
        .arg(anexo)
        .arg(doArquivo)
        .arg(escolhido);
}

// A table that does not say which bimester it was printed for (stored by an
// older version) cannot be taken for the one chosen.
QString mensagemSemBimestre(const QString &descricao, int anexo, int escolhido)
{
    return QStringLiteral("O arquivo referente %1 (Anexo %2) não informa o bimestre para o qual foi calculado e não pode "
                          "ser usado para o %3º! Recalcule o Anexo %2 referente ao periodo em questão!")
        .arg(comArtigo(descricao))
        .arg(anexo)
        .arg(escolhido);
}

// A source stored without rows (a run of its annex that stopped midway, in
// an older version) would print as zeros.
QString mensagemFonteVazia(const QString &descricao, int anexo)
{
    return QStringLiteral("O arquivo referente %1 (Anexo %2) está vazio! Recalcule o Anexo %2 referente ao periodo em questão!")
        .arg(comArtigo(descricao))
        .arg(anexo);
}

// Finds a summary row by its order number; group 0 accepts any group and takes the first match.
// The group is needed for ORDEM 11, which exists in groups 1 and 2. The pointer leads into the
// vector and is valid only until a row is added; null means no such row.
LinhaAnx14 *linha(std::vector<LinhaAnx14> &l, double ordem, int grupo = 0)
{
    for (LinhaAnx14 &x : l)
        if (std::abs(x.ordem - ordem) < 1e-9 && (grupo == 0 || x.grupo == grupo))
            return &x;
    return nullptr;
}

// The share of the goal reached, in percent with four decimals: 150 against a goal of 200 gives
// 75. A goal of 0 gives 0 instead of a division by zero.
double razao(double acumulada, double meta) { return meta != 0 ? ARREDONDA(4, acumulada / meta * 100.0) : 0.0; }

} // namespace

// The full message goes to what(), while the bare key is kept beside it.
EEstruturaAnx14::EEstruturaAnx14(const QString &c) : std::runtime_error(MensagemEstruturaAnx14(c).toStdString()), chave(c) {}

// Shared by the exception and by VerificaFontes, so a broken table reads the same to the user
// whether it is found by the check or during the build.
QString MensagemEstruturaAnx14(const QString &chave)
{
    return QStringLiteral("Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\r\nExclua o arquivo:\r\n") +
           chave + QStringLiteral("\r\nSe necessário Digite as informações novamente.");
}

// Returns an empty string when the run may go on, otherwise the message to show. Two passes are
// made: presence and content of the listed sources first, then their bimesters. A missing annex 12
// is therefore reported before a wrong bimester in annex 1.
QString TRREO_ANX14::VerificaFontes(IStoredTables &store, int exercicio, int bimestre)
{
    for (const FonteAnx14 &f : fontes()) {
        TClientDataSet t(QStringLiteral("cdsFonte"));
        // This pass looks at the printed table itself, not its copy in reais, so a store holding
        // only the copy is still reported as missing.
        if (!store.load(f.chave, t))
            return f.ausente;
        if (t.IsEmpty())
            return mensagemFonteVazia(f.descricao, f.anexo);
        // Annex III keeps a row per exercise and a column per bimester, so it has no bimester of
        // its own to compare. What is checked instead is that the cell Monta will read holds a
        // value.
        if (f.chave == kAnx3Tot) {
            // The net current revenue of the exercise's row in the bimester's column.
            TField *ano = t.FindField(QStringLiteral("ANO"));
            TField *bim = t.FindField(QStringLiteral("BIM%1").arg(bimestre));
            if (!ano || !bim)
                return MensagemEstruturaAnx14(f.chave);
            // Stays 0 when no row has the exercise, so a missing year, a blank cell and a stored
            // zero all end in the same message. Only the first row of the year counts.
            double rcl = 0;
            for (t.First(); !t.Eof(); t.Next())
                if (!ano->IsNull() && ano->AsString().trimmed().toInt() == exercicio) {
                    rcl = bim->IsNull() ? 0.0 : bim->AsFloat();
                    break;
                }
            if (rcl == 0)
                return QStringLiteral("Não foi Encontrado Valores da RCL para a referência Selecionada! Recalcule o anexo 3 referente ao periodo em questão!");
        }
    }
    // Sources that record their bimester must be of the bimester chosen: a
    // summary mixing periods would print as if it were one.
    auto confere = [&](const QString &chave, const QString &campo, const QString &descricao, int anexo,
                       bool obrigatorio = false) -> QString {
        // Loaded again because the bimester must be read from the table that will be summed, which
        // may be the copy in reais and not the one tested above.
        TClientDataSet t(QStringLiteral("cdsFonte"));
        // Absence is no error here: the listed sources were already proved present, and annex
        // VIII's statement is checked only if it exists.
        if (campo.isEmpty() || !store.load(chaveLida(store, chave), t))
            return {};
        const int b = bimestreDaFonte(t, campo);
        if (b == 0)
            return obrigatorio ? mensagemSemBimestre(descricao, anexo, bimestre) : QString();
        return b != bimestre ? mensagemOutroBimestre(descricao, anexo, b, bimestre) : QString();
    };
    for (const FonteAnx14 &f : fontes())
        if (QString m = confere(f.chave, f.campoBimestre, f.descricao, f.anexo, f.bimestreObrigatorio); !m.isEmpty())
            return m;
    // Annex VIII is held to the chosen bimester when its statement records one; a missing or
    // undated statement passes.
    return confere(kAnx8, QStringLiteral("BIM"), QStringLiteral("Despesas com Manutenção e Desenvolvimento do Ensino"), 8);
}

// The skeleton that Monta fills, in printing order. ORDEM with GRUPO is the key by which escreve
// finds a row, so changing either here means changing it there too, or the figure is silently
// dropped. Fractions mark detail rows: 10.1 and 10.2 belong under 10. Monta writes nothing to rows
// 14 to 18 and 24 to 28, which leave here as they are printed.
std::vector<LinhaAnx14> TRREO_ANX14::LinhasFixas()
{
    const QString z = QStringLiteral("0000000000000000");
    auto s = [](const char *c) { return QString::fromLatin1(c); };
    auto l = [](const char *natu, int grupo, double ordem, const char *desc, const QString &sigap, int ma) {
        LinhaAnx14 x;
        x.natu = QString::fromLatin1(natu);
        x.grupo = grupo;
        x.ordem = ordem;
        // The labels have accents and are stored as UTF-8; read as Latin-1, like the plain codes,
        // they would come out garbled.
        x.discricao = QString::fromUtf8(desc);
        x.sigap = sigap;
        x.linhaMA = ma;
        return x;
    };
    return {
        l("A", 1, 1, "Previsão Inicial da Receita", s("0118010101000000"), 11),
        l("A", 1, 2, "Previsão Atualizada da Receita", s("0118010102000000"), 12),
        l("A", 1, 3, "Receitas Realizadas", s("0118010103000000"), 13),
        l("A", 1, 4, "Saldos de Exercícios Anteriores", s("0118010105000000"), 15),
        l("A", 1, 5, "Deficit Orçamentário", s("0118010104000000"), 14),
        l("B", 1, 6, "Dotação Inicial", s("0118010201000000"), 17),
        l("B", 1, 7, "Créditos Adicionais", s("0118010202000000"), 18),
        l("B", 1, 8, "Dotação Atualizada", s("0118010203000000"), 19),
        l("B", 1, 9, "Despesas Empenhadas", s("0118010204000000"), 20),
        l("B", 1, 10, "Despesas Executadas", s("0118010205000000"), 21),
        l("B", 1, 10.1, "   Líquidadas", z, 0),
        l("B", 1, 10.2, "   Inscritas em Restos a Pagar Não Processados", z, 0),
        l("B", 1, 11, "Superavit Orçamentário", s("0118010206000000"), 22),
        l("C", 2, 11, "Despesas Empenhadas", s("0118020100000000"), 24),
        l("C", 2, 12, "Despesas Executadas", s("0118020200000000"), 25),
        l("C", 2, 12.1, "   Líquidadas", z, 0),
        l("C", 2, 12.2, "   Inscritas em Restos a Pagar Não Processados", z, 0),
        l("R", 3, 13, "Receita Corrente Líquida", s("0118030100000000"), 27),
        l("P", 4, 14, "REGIME GERAL DE PREVIDÊNCIA SOCIAL", {}, 0),
        l("P", 4, 15, "   Receitas Previdenciárias (I)", {}, 31),
        l("P", 4, 16, "   Despesas Previdenciárias Executadas (II)", {}, 32),
        l("P", 4, 16.1, "      Líquidadas", z, 0),
        l("P", 4, 16.2, "      Inscritas em Restos a Pagar Não Processados", z, 0),
        l("P", 4, 17, "   Resultado Previdenciário (III)=(I-II)", {}, 33),
        l("P", 4, 18, "REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL DOS SERVIDORES PÚBLICOS", s("0118040200000000"), 0),
        l("P", 4, 19, "   Receitas Previdenciárias (IV)", s("0118040201000000"), 35),
        l("P", 4, 20, "   Despesas Previdenciárias Executadas (V)", s("0118040202000000"), 36),
        l("P", 4, 20.1, "      Líquidadas", z, 0),
        l("P", 4, 20.2, "      Inscritas em Restos a Pagar Não Processados", z, 0),
        l("P", 4, 21, "   Resultado Previdenciário (VI)=(IV-V)", s("0118040203000000"), 37),
        l("N", 5, 22, "Resultado Nominal", s("0118050100000000"), 43),
        l("N", 5, 23, "Resultado Primário", s("0118050200000000"), 44),
        l("G", 13, 24, "REGIME GERAL DE PREVIDÊNCIA SOCIAL", {}, 0),
        l("G", 13, 25, "   Receitas Previdenciárias (I)", {}, 71),
        l("G", 13, 26, "   Despesas Previdenciárias (II)", {}, 72),
        l("G", 13, 27, "   Resultado Previdenciário (I-II)", {}, 0),
        l("G", 13, 28, "REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL DOS SERVIDORES PÚBLICOS", {}, 0),
        l("G", 13, 30, "   Receitas Previdenciárias (IV)", {}, 75),
        l("G", 13, 31, "   Despesas Previdenciárias (V)", {}, 76),
        l("G", 13, 32, "   Resultado Previdenciário (IV-V)", {}, 0),
        l("H", 14, 34, "Receita de Capital Resultante de Alienação de Ativos", s("0118100100000000"), 79),
        l("H", 14, 35, "Aplicação dos Recursos da Alienação de Ativos", s("0118100200000000"), 80),
        l("S", 15, 36, "Despesas Próprias com Ações e Serviços Públicos de Saúde", s("0118110100000000"), 85),
        l("S", 15, 36.1, "   Líquidadas", z, 0),
        l("S", 15, 36.2, "   Inscritas em Restos a Pagar Não Processados", z, 0),
    };
}

// A source or source row that is not found leaves its summary rows untouched, without a message,
// which is why VerificaFontes has to run first. A loaded table without an expected column makes
// the whole build throw.
ResumoAnx14 TRREO_ANX14::Monta(IStoredTables &store, const ParametrosAnx14 &p)
{
    ResumoAnx14 r;
    r.linhas = LinhasFixas();
    std::vector<LinhaAnx14> &L = r.linhas;
    // The closing bimester: only then are the unprocessed unpaid commitments added to the primary
    // result and the asset sales filled in.
    const bool sexto = p.bimestre == 6;
    // Writes a row only when both the source row and the summary row exist.
    auto escreve = [&](double ordem, int grupo, const std::function<void(LinhaAnx14 &)> &f) {
        // The pointer is used at once and not kept, so the rows appended later for annex VII
        // cannot leave it dangling.
        if (LinhaAnx14 *x = linha(L, ordem, grupo))
            f(*x);
    };

    // --- annex I: budget balance and expenses by function
    {
        Fonte rec(store, kAnx1Rec);
        // One source row feeds three summary rows. The forecasts go to the accumulated column with
        // the period at 0, since they are not amounts of one bimester.
        if (rec.acha("ORDEM", 140)) {
            const double ini = rec.reais("PREV_INICIAL"), atu = rec.reais("PREV_ATUAL");
            const double per = rec.reais("PERIODO"), acu = rec.reais("ACUMULADA");
            escreve(1, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = ini; });
            escreve(2, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = atu; });
            escreve(3, 0, [&](LinhaAnx14 &x) { x.periodo = per; x.acumulada = acu; });
        }
        if (rec.acha("ORDEM", 200)) {
            const double acu = rec.reais("ACUMULADA");
            escreve(4, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = acu; });
        }
        if (rec.acha("ORDEM", 180)) {
            const double per = rec.reais("PERIODO"), acu = rec.reais("ACUMULADA");
            escreve(5, 0, [&](LinhaAnx14 &x) { x.periodo = per; x.acumulada = acu; });
        }
        Fonte des(store, kAnx1Des);
        // Row 80 supplies the allocations and the committed and liquidated spending. The
        // liquidated figures are written twice, to row 10 of the balance and to row 12 of the
        // expenses by function, so the two blocks agree.
        if (des.acha("ORDEM", 80)) {
            const double ini = des.reais("DOT_INICIAL"), cred = des.reais("CRED_ADD"), atu = des.reais("DOT_ATUAL");
            const double eper = des.reais("DEMP_PER"), eacu = des.reais("DEMP_ACUM");
            const double lper = des.reais("DLIQ_PER"), lacu = des.reais("DLIQ_ACUM");
            escreve(6, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = ini; });
            escreve(7, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = cred; });
            escreve(8, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = atu; });
            escreve(9, 0, [&](LinhaAnx14 &x) { x.periodo = eper; x.acumulada = eacu; });
            escreve(10, 0, [&](LinhaAnx14 &x) { x.periodo = lper; x.acumulada = lacu; });
            escreve(12, 0, [&](LinhaAnx14 &x) { x.periodo = lper; x.acumulada = lacu; });
        }
        // The detail rows under 10 and 12 come from source row 50, not from row 80 that feeds
        // their parents. The unprocessed part has no period figure, hence the 0.
        if (des.acha("ORDEM", 50)) {
            const double lper = des.reais("DLIQ_PER"), lacu = des.reais("DLIQ_ACUM"), rp = des.reais("RP_NAO_PROCESSADO");
            for (double o : {10.1, 12.1})
                escreve(o, 0, [&](LinhaAnx14 &x) { x.periodo = lper; x.acumulada = lacu; });
            for (double o : {10.2, 12.2})
                escreve(o, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = rp; });
        }
        if (des.acha("ORDEM", 90)) {
            const double lacu = des.reais("DLIQ_ACUM");
            // The group has to be given: ORDEM 11 is the surplus in group 1 and the committed
            // expenses in group 2. With group 0 both writes would land on the surplus row.
            escreve(11, 1, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = lacu; });
        }
        if (des.acha("ORDEM", 100)) {
            const double eper = des.reais("DEMP_PER"), eacu = des.reais("DEMP_ACUM");
            escreve(11, 2, [&](LinhaAnx14 &x) { x.periodo = eper; x.acumulada = eacu; });
        }
    }

    // --- annex III: the exercise's net current revenue in the bimester's column
    {
        Fonte tot(store, kAnx3Tot);
        if (tot.existe()) {
            // Bimester 3 reads column BIM3. The byte array is a named variable because reais
            // receives a bare pointer into it.
            const QByteArray bim = QStringLiteral("BIM%1").arg(p.bimestre).toLatin1();
            // The same choice as in VerificaFontes, the first row of the exercise, so the value
            // checked there is the value printed here.
            for (tot.t().First(); !tot.t().Eof(); tot.t().Next())
                if (tot.texto("ANO").trimmed().toInt() == p.exercicio) {
                    const double v = tot.reais(bim.constData());
                    escreve(13, 0, [&](LinhaAnx14 &x) { x.acumulada = v; });
                    break;
                }
        }
    }

    // --- annex IV: the own pension regime
    {
        Fonte iv(store, kAnx4);
        if (iv.acha("SEQ", 27)) {
            const double per = iv.reais("PERIODO"), acu = iv.reais("ACUMULADO");
            escreve(19, 0, [&](LinhaAnx14 &x) { x.periodo = per; x.acumulada = acu; });
        }
        // Read before row 47 because row 20.1 subtracts it. With 1000 accumulated and 150
        // unprocessed, row 20 shows 1000, row 20.2 shows 150 and row 20.1 shows 850. Without
        // source row 30 it stays 0 and row 20.1 equals row 20.
        double naoProcessados = 0;
        if (iv.acha("SEQ", 30)) {
            naoProcessados = iv.reais("RP_NAO_PROCESSADO");
            escreve(20.2, 0, [&](LinhaAnx14 &x) { x.periodo = 0; x.acumulada = naoProcessados; });
        }
        if (iv.acha("SEQ", 47)) {
            const double per = iv.reais("PERIODO"), acu = iv.reais("ACUMULADO");
            escreve(20, 0, [&](LinhaAnx14 &x) { x.periodo = per; x.acumulada = acu; });
            escreve(20.1, 0, [&](LinhaAnx14 &x) { x.periodo = per; x.acumulada = acu - naoProcessados; });
        }
        // The result is taken as annex IV stored it and is not worked out again from rows 19 and
        // 20.
        if (iv.acha("SEQ", 50)) {
            const double per = iv.reais("PERIODO"), acu = iv.reais("ACUMULADO");
            escreve(21, 0, [&](LinhaAnx14 &x) { x.periodo = per; x.acumulada = acu; });
        }
    }

    // --- annexes V and VI: the results against their goals (kept in reais)
    {
        // The goal must be written before the result: razao reads it back from the row's
        // prevInicial. Swapping the two blocks would compute the percentage without the goal.
        Fonte meta(store, kAnx5Meta);
        if (meta.primeiro()) {
            // Read with numero because a typed goal is in reais already and must not be multiplied
            // by a unit.
            const double v = meta.numero("VALOR");
            escreve(22, 0, [&](LinhaAnx14 &x) { x.prevInicial = v; });
        }
        Fonte v(store, kAnx5Aux);
        if (v.acha("SEQ", 10)) {
            const double acu = v.reais("BIM_ATUAL");
            escreve(22, 0, [&](LinhaAnx14 &x) { x.acumulada = acu; x.perc = razao(acu, x.prevInicial); });
        }
        // The same order as above: the typed goal of the primary result first, then the result and
        // its percentage.
        Fonte dig(store, inputs::kAnx6Dig);
        if (dig.acha("SEQ", 200)) {
            const double m = dig.numero("VALOR01");
            escreve(23, 0, [&](LinhaAnx14 &x) { x.prevInicial = m; });
        }
        Fonte vi(store, kAnx6);
        if (vi.acha("ORDEM", 180)) {
            // In bimesters 1 to 5 only the accumulated amount counts. In the sixth, 900
            // accumulated with 50 unprocessed gives 950, and the percentage is taken from that
            // sum.
            const double acu = vi.reais("ACUMULADA") + (sexto ? vi.reais("RP_NAO_PROCESSADO") : 0.0);
            escreve(23, 0, [&](LinhaAnx14 &x) { x.acumulada = acu; x.perc = razao(acu, x.prevInicial); });
        }
    }

    // --- annex X: the projection's exercise and its 10th, 20th and 35th years
    {
        Fonte x10(store, kAnx10Projecao);
        double rec[4] = {0, 0, 0, 0}, des[4] = {0, 0, 0, 0};
        // For exercise 2024 these are 2024, 2034, 2044 and 2059. A year the projection does not
        // hold keeps 0 for both revenue and expense.
        const int anos[4] = {p.exercicio, p.exercicio + 10, p.exercicio + 20, p.exercicio + 35};
        for (int i = 0; i < 4; ++i)
            if (x10.acha("ANO", anos[i])) {
                rec[i] = x10.numero("RECEITA");
                des[i] = x10.numero("DESPESA");
            }
        // These rows use the amount columns for years: PREV_INICIAL is the exercise, PREV_ATUAL is
        // 10 years on, PERIODO 20 and ACUMULADA 35. Whoever prints or exports them must not read
        // PERIODO as a bimester here.
        auto poe = [](LinhaAnx14 &x, const double v[4]) {
            x.prevInicial = v[0];
            x.prevAtual = v[1];
            x.periodo = v[2];
            x.acumulada = v[3];
        };
        // Worked out here from the two figures of each year, so rows 30, 31 and 32 always tie.
        const double res[4] = {rec[0] - des[0], rec[1] - des[1], rec[2] - des[2], rec[3] - des[3]};
        escreve(30, 0, [&](LinhaAnx14 &x) { poe(x, rec); });
        escreve(31, 0, [&](LinhaAnx14 &x) { poe(x, des); });
        escreve(32, 0, [&](LinhaAnx14 &x) { poe(x, res); });
    }

    // --- annex XI: the asset sales over the whole exercise, at its close only
    {
        // Outside the sixth bimester any figures passed in are ignored, and with none passed in
        // the sixth the empty ones are used too.
        const AlienacaoAnx14 a = sexto && p.alienacao ? *p.alienacao : AlienacaoAnx14{};
        escreve(34, 0, [&](LinhaAnx14 &x) { x.acumulada = a.receita; x.saldo = a.receitaSaldo; });
        escreve(35, 0, [&](LinhaAnx14 &x) { x.acumulada = a.aplicacao; x.saldo = a.aplicacaoSaldo; });
    }

    // --- annex XII: the health spending and the percentage applied. The
    // percentage row carries the applied percentage in ACUMULADA and the
    // amount it comes from in ALTERACAO; the liquidated part's percentage is
    // the applied one in proportion to the amount without the unprocessed
    // unpaid commitments.
    {
        Fonte s(store, kFonteSaude);
        if (s.acha("ORDEM", 180)) {
            // A percentage, so it is read as stored; reais would multiply it by the unit of the
            // table.
            const double pct = s.numero("ACUMULADA");
            const double total = s.reais("ALTERACAO"), np = s.reais("NPROCESSADO");
            const double liquidadas = total - np;
            // With 20 percent applied, a total of 1000 and 100 unprocessed, the liquidated part is
            // 900 and its percentage 20 * 900 / 1000 = 18. A total of 0 gives 0.
            const double pctLiq = total != 0 ? ARREDONDA(4, pct * liquidadas / total) : 0.0;
            // In these three rows PERC takes the constant 15 and SALDO the percentage applied, so
            // SALDO is not an amount here. The unprocessed part shows 0.
            escreve(36.2, 0, [&](LinhaAnx14 &x) { x.acumulada = np; x.perc = 15; x.saldo = 0; });
            escreve(36.1, 0, [&](LinhaAnx14 &x) { x.acumulada = liquidadas; x.perc = 15; x.saldo = pctLiq; });
            escreve(36, 0, [&](LinhaAnx14 &x) { x.acumulada = total; x.perc = 15; x.saldo = pct; });
        }
    }

    // --- annex VII: the unpaid commitments of each branch, processed then unprocessed
    {
        Fonte rp(store, kAnx7);
        struct Ramo {
            QString nome;
            // First index: 0 processed, 1 unprocessed. Second index: opening amount (earlier years
            // plus the last exercise), cancelled, paid, still to pay. The loop below fills all
            // eight before the branch is kept.
            double v[2][4];
        };
        // Collected first because each branch is printed twice, and all the processed rows must
        // come before the first unprocessed one.
        std::vector<Ramo> ramos;
        if (rp.existe())
            for (rp.t().First(); !rp.t().Eof(); rp.t().Next()) {
                // Rows of other groups are skipped and do not reach the summary.
                if (int(rp.numero("GRUPO")) != 1)
                    continue;
                Ramo ramo;
                QString nome = rp.texto("NOME");
                const qsizetype i = nome.indexOf(kSufixoIntra);
                if (i >= 0)
                    nome.remove(i, kSufixoIntra.size());
                ramo.nome = QStringLiteral("   ") + nome;
                ramo.v[0][0] = rp.reais("RP_ANT") + rp.reais("RP_EXER");
                ramo.v[0][1] = rp.reais("RP_CANC");
                ramo.v[0][2] = rp.reais("RP_PAGO");
                ramo.v[0][3] = rp.reais("RP_APAGAR");
                ramo.v[1][0] = rp.reais("RPN_ANT") + rp.reais("RPN_EXER");
                ramo.v[1][1] = rp.reais("RPN_CANC");
                ramo.v[1][2] = rp.reais("RPN_PAGO");
                ramo.v[1][3] = rp.reais("RPN_APAGAR");
                ramos.push_back(ramo);
            }
        // Carries on after the last fixed row, 36.2, and does not restart for the second block:
        // three branches take 37 to 39 as processed and 40 to 42 as unprocessed.
        int ordem = 37;
        for (int k = 0; k < 2; ++k)
            for (const Ramo &ramo : ramos) {
                LinhaAnx14 x;
                x.natu = QStringLiteral("U");
                x.grupo = k == 0 ? 6 : 7;
                x.ordem = ordem++;
                x.discricao = ramo.nome;
                x.prevInicial = ramo.v[k][0];
                x.prevAtual = ramo.v[k][1];
                x.periodo = ramo.v[k][2];
                x.acumulada = ramo.v[k][3];
                // Every branch of a block gets the same number, so unlike the order number it does
                // not identify one row.
                x.linhaMA = k == 0 ? 49 : 54;
                L.push_back(x);
            }
    }

    // --- annex IX: credit operations (ORDEM 1) and net capital expenses
    // (ORDEM 5). The revenue row keeps what was realised in ACUMULADA (its
    // PERIODO is always 0); the expense row's execution is what was
    // liquidated (PERIODO) plus, at the close, the unprocessed unpaid
    // commitments (ACUMULADA).
    for (const auto &[chave, ordem] : {std::pair{kAnx9Receitas, 1}, std::pair{kAnx9Despesas, 5}}) {
        Fonte f(store, chave);
        // A source without the row adds no entry, so the list can hold fewer than two. Readers
        // should go by seq, 1 or 5, and not by position.
        if (!f.acha("ORDEM", ordem))
            continue;
        CreditoAnx14 c;
        c.seq = ordem;
        c.nome = f.texto("NOME");
        // For expenses, 500 liquidated with 80 unprocessed gives 580; for revenue ACUMULADA is
        // already the whole figure.
        c.acumulada = ordem == 1 ? f.reais("ACUMULADA") : f.reais("PERIODO") + f.reais("ACUMULADA");
        c.saldo = f.reais("SALDO");
        r.creditos.push_back(c);
    }
    return r;
}

// Returns false when the education table is not stored. Otherwise the dataset holds ACUMULADO in
// reais, sorted by SEQ with the cursor on the first row. The conversion is made in memory and is
// not written back to the store.
bool TRREO_ANX14::CarregaMde(IStoredTables &store, TClientDataSet &cds)
{
    const QString chave = chaveLida(store, kAnx8Mde);
    if (!store.load(chave, cds))
        return false;
    // The education table in the unit printed has no unit of its own: it is
    // the one of the statement annex VIII stored with it.
    double unidade = 1;
    // Consulted only when the printed table was the one loaded. The copy in reais must keep unit
    // 1, or it would be multiplied a second time. A statement that is absent, empty or without a
    // valid unit also leaves 1.
    TClientDataSet anx8(QStringLiteral("cdsAnx08"));
    if (chave == kAnx8Mde && store.load(kAnx8, anx8))
        if (TField *u = anx8.FindField(QStringLiteral("UNIDADE"))) {
            anx8.First();
            if (!anx8.Eof() && !u->IsNull() && u->AsFloat() > 0)
                unidade = u->AsFloat();
        }
    // Checked even when nothing needs converting, so a table without the column is reported here
    // and not later by whoever reads it.
    TField *acu = cds.FindField(QStringLiteral("ACUMULADO"));
    if (!acu)
        throw EEstruturaAnx14(chave);
    // The only column converted is ACUMULADO: 2.5 with unit 1000 becomes 2500.
    if (unidade != 1)
        for (cds.First(); !cds.Eof(); cds.Next()) {
            cds.Edit();
            acu->SetAsCurrency(ARREDONDA(2, acu->AsFloat() * unidade));
            cds.Post();
        }
    // The conversion loop ends past the last row, so the cursor has to be put back.
    cds.SetIndexFieldNames(QStringLiteral("SEQ"));
    cds.First();
    return true;
}

void TRREO_ANX14::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    // Cleared first, so that calling this again on the same dataset does not add the columns
    // twice. The names, DISCRICAO included, are the ones PreencheTabela looks up.
    d.clear();
    d.Add(QStringLiteral("NATU"), ftString, 1);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftFloat);
    d.Add(QStringLiteral("DISCRICAO"), ftString, 100);
    for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "PERC", "SALDO"})
        d.Add(QString::fromLatin1(c), ftCurrency);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

// Replaces whatever the dataset held. Rows go in as the vector has them: the fixed rows first,
// then the branches of annex VII.
void TRREO_ANX14::PreencheTabela(const std::vector<LinhaAnx14> &linhas, TClientDataSet &cds)
{
    // Closed before its columns are redefined; CreateDataSet then opens it empty with the new
    // layout.
    cds.Close();
    DefineCampos(cds);
    cds.CreateDataSet();
    // Currency columns keep four decimals.
    auto moeda = [](double v) { return ARREDONDA(4, v); };
    for (const LinhaAnx14 &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("NATU"))->SetAsString(l.natu);
        cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsFloat(l.ordem);
        // Cut to the declared width of the column. Only branch names, which come from stored data,
        // could exceed it.
        cds.FieldByName(QStringLiteral("DISCRICAO"))->SetAsString(l.discricao.left(100));
        cds.FieldByName(QStringLiteral("PREV_INICIAL"))->SetAsCurrency(moeda(l.prevInicial));
        cds.FieldByName(QStringLiteral("PREV_ATUAL"))->SetAsCurrency(moeda(l.prevAtual));
        cds.FieldByName(QStringLiteral("PERIODO"))->SetAsCurrency(moeda(l.periodo));
        cds.FieldByName(QStringLiteral("ACUMULADA"))->SetAsCurrency(moeda(l.acumulada));
        cds.FieldByName(QStringLiteral("PERC"))->SetAsCurrency(moeda(l.perc));
        cds.FieldByName(QStringLiteral("SALDO"))->SetAsCurrency(moeda(l.saldo));
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.Post();
    }
    cds.First();
}

// Stores the credit operations apart from the summary rows. An empty list still gives an open
// table with its columns and no rows.
void TRREO_ANX14::PreencheCreditos(const std::vector<CreditoAnx14> &creditos, TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    // Floating-point columns, filled with no rounding here, unlike the four-decimal currency
    // columns of the summary table.
    d.Add(QStringLiteral("ACUMULADA"), ftFloat);
    d.Add(QStringLiteral("SALDO"), ftFloat);
    cds.CreateDataSet();
    for (const CreditoAnx14 &c : creditos) {
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(c.seq);
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(c.nome.left(80));
        cds.FieldByName(QStringLiteral("ACUMULADA"))->SetAsFloat(c.acumulada);
        cds.FieldByName(QStringLiteral("SALDO"))->SetAsFloat(c.saldo);
        cds.Post();
    }
    cds.First();
}

} // namespace rreo

/*
 * Keeps the tables behind the data-entry forms: annex VI, annex IV and the yearly totals of net
 * current revenue. Each follows the same two steps, through helpers that other units can call too:
 * CriaTabelaSeAusente stores an empty table when there is none, then EscreveLinhasPadrao loads it,
 * has a callback write the default lines and saves it once. The annex tables are keyed by SEQ and
 * their default texts are rewritten on each run, while the totals are keyed by ANO and a year
 * already there is left alone. The amount columns of the annex tables are defined but not filled
 * here.
 */
#include "inputs/tabelas/TabelasDigitadas.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/TrataErro.h"

#include <QFileInfo>

namespace inputs {

namespace {

// Texts are written as the lists give them; a text wider than its field is
// stored cut to the width.
const std::vector<LinhaAnx6Dig> kAnx6 = {
#define L6(seq, norde, codre, tipo, calculo, nocat)                                                            \
    LinhaAnx6Dig{seq, QStringLiteral(norde), QStringLiteral(codre), QStringLiteral(tipo), QStringLiteral(calculo), \
                 QStringLiteral(nocat)}
    L6(1, "C", "1000.00.00.00", "TI", "2+10+20+30+40+", "RECEITAS PRIMÁRIAS CORRENTES ( I )"),
    L6(2, "C", "1100.00.00.00", "TI", "3+4+5+6+7+8+9+", "  Receita Tributária"),
    L6(3, "C", "1112.02.00.00", "", "", "     IPTU"),
    L6(4, "C", "1113.05.00.00", "", "", "     ISS "),
    L6(5, "C", "1112.08.00.00", "", "", "     ITBI"),
    L6(6, "C", "1112.04.00.00", "", "", "     IRRF"),
    L6(7, "C", "112          ", "", "", "     Taxas"),
    L6(8, "C", "113          ", "", "", "     Contribuição de Melhoria"),
    L6(9, "C", "1100.00.00.01", "", "", "     Outras Receitas Tributárias"),
    L6(10, "C", "1200.00.00.00", "TI", "11+12+", "  Receita de Contribuições"),
    L6(11, "C", "1210.00.00.01", "", "", "     Receitas Previdenciárias"),
    L6(12, "C", "1200.00.00.01", "", "", "     Outras Receitas de Contribuições"),
    L6(20, "C", "1300.00.00.00", "TI", "21+22-", "  Receita Patrimonial Líquida"),
    L6(21, "C", "1300.00.00.01", "", "", "     Receita Patrimonial"),
    L6(22, "C", "1325.00.00.00", "", "", "     (-)Aplicações Financeiras"),
    L6(30, "C", "1700.00.00.00", "TI", "31+32+33+34+35+36+37+38+", "  Transferências Correntes"),
    L6(31, "C", "992          ", "", "", "     LC 61/89"),
    L6(32, "C", "1721.36.00.00", "", "", "     LC 87/96"),
    L6(33, "C", "1722.00.00.00", "", "", "     Convênios"),
    L6(34, "C", "1721.00.00.00", "", "", "     FPM"),
    L6(35, "C", "1722.00.00.00", "", "", "     ICMS"),
    L6(36, "C", "1722.01.02.00", "", "", "     IPVA"),
    L6(37, "C", "1721.01.05.00", "", "", "     ITR"),
    L6(38, "C", "1700.00.00.01", "", "", "     Outras Transferências Correntes"),
    L6(40, "C", "1900.00.00.00", "TI", "41+42+", "  Demais Receitas Correntes"),
    L6(41, "C", "1931.00.00.00", "", "", "     Dívida Ativa"),
    L6(42, "C", "1900.00.00.01", "", "", "     Diversas Receitas Correntes"),
    L6(50, "C", "2000.00.00.00", "", "", "RECEITAS DE CAPITAL (II)"),
    L6(51, "C", "2100.00.00.00", "", "", "  Operações de Crédito (III)"),
    L6(52, "C", "2300.00.00.00", "", "", "  Amortização de Empréstimos (IV)"),
    L6(53, "C", "2200.00.00.00", "", "", "  Alienação de Bens (V)"),
    L6(60, "C", "2400.00.00.00 ", "TI", "61+62+", "  Transferências de Capital"),
    L6(61, "C", "24700.00.00.00", "", "", "     Convênios"),
    L6(62, "C", "24000.00.00.01", "OR", "", "     Outras Transferências de Capital"),
    L6(70, "C", "2500.00.00.00", "", "", "  Outras Receitas de Capital"),
    L6(80, "C", "2000.00.00.10", "TI", "50+51-52-53-", "RECEITAS PRIMÁRIAS DE CAPITAL (VI)=(II-III-IV-V)"),
    L6(90, "C", "RFL          ", "TI", "1+80+", "RECEITA PRIMÁRIA TOTAL(VII)=(I+VI)"),
    L6(150, "D", "3.0.00.00", "TI", "151+152+153+", "DESPESAS CORRENTES (VIII)"),
    L6(151, "D", "3.1.00.00", "", "", "  Pessoal e Encargos Sociais"),
    L6(152, "D", "3.2.00.00", "", "", "  Juros e Encargos da Dívida (IX)"),
    L6(153, "D", "3.3.00.00", "", "", "  Outras Despesas Correntes"),
    L6(154, "D", "DFC      ", "TI", "150+152-", "DESPESAS PRIMÁRIAS CORRENTES (X) = (VIII-IX)"),
    L6(155, "D", "4.0.00.00", "TI", "156+157+161+", "DESPESAS DE CAPITAL (XI)"),
    L6(156, "D", "4.4.00.00", "", "", "  Investimentos"),
    L6(157, "D", "4.5.00.00", "TI", "158+159+160+", "  Inversões Financeiras"),
    L6(158, "D", "4.5.00.66", "", "", "    Concessão de Empréstimos (XII)"),
    L6(159, "D", "4.5.00.64", "", "", "    Aquisição de Título de Capital já Integralizado(XIII)"),
    L6(160, "D", "4.5.00.01", "", "", "    Demais Inversões Financeiras"),
    L6(161, "D", "4.6.00.00", "", "", "  Amortização da Dívida (XIV)"),
    L6(162, "D", "4.0.00.01", "TI", "155+158-159-161-", "DESPESAS PRIMÁRIAS DE CAPITAL (XV)=(XI-XII-XIII-XIV)"),
    L6(163, "D", "9.9.99.00", "", "", "RESERVA DE CONTINGÊNCIA (XVI)"),
    L6(165, "D", "9.9.99.00", "", "", "RESERVA DO RPPS(XVII)"),
    L6(170, "D", "DFL      ", "TI", "154+162+163+165+", "DESPESAS PRIMÁRIAS TOTAL(XVIII)=(X+XV+XVI+XVII)"),
    L6(180, "D", "RPR      ", "TI", "90+170-", "RESULTADO PRIMÁRIO (VII-XVIII)"),
    L6(190, "D", "SEA      ", "", "", "SALDOS DE EXERCÍCIOS ANTERIORES"),
    L6(200, "D", "META     ", "", "", "META DE RESULTADO PRIMÁRIO FIXADA NO ANEXO DE METAS FISCAIS DA LDO P/ O EXERCÍCIO DE REFERÊNCIA"),
#undef L6
};

// Lines 61 and 65 list themselves in their own formulas, as delivered.
const std::vector<LinhaAnx4Prev> kAnx4 = {
#define L4(seq, nocat, calculo) LinhaAnx4Prev{seq, QStringLiteral(nocat), QStringLiteral(calculo)}
    L4(1, "RECEITAS PREVIDENCÍARIAS - RPPS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)", "5+6+7+9+10+11+12+14+15+16+17+19+20+22+23+24+25-"),
    L4(2, "   RECEITAS CORRENTES", "5+6+7+9+10+11+12+14+15+16+17+19+20+22+23+24+"),
    L4(3, "      Receita de Contribuição dos Segurados", "5+6+7+9+10+11+"),
    L4(4, "         Pessoal Civil", "5+6+7+"),
    L4(5, "            Ativo", ""),
    L4(6, "            Inativo", ""),
    L4(7, "            Pensionista", ""),
    L4(8, "         Pessoal Militar", "9+10+11+"),
    L4(9, "            Ativo", ""),
    L4(10, "            Inativo", ""),
    L4(11, "            Pensionista", ""),
    L4(12, "      Outras Receitas de Contribuições", ""),
    L4(13, "      Receita Patrimonial", "14+15+16+"),
    L4(14, "         Receitas Imobiliárias", ""),
    L4(15, "         Receitas de Valores Mobiliários", ""),
    L4(16, "         Outras Receitas Patrimoniais", ""),
    L4(17, "      Receita de Serviços", ""),
    L4(18, "      Outras Receitas Correntes", "19+20+"),
    L4(19, "         Compensação Previdenciária do RGPS para o RPPS", ""),
    L4(20, "         Demais Receitas Correntes", ""),
    L4(21, "   RECEITAS DE CAPITAL", "22+23+24+"),
    L4(22, "      Alienação de Bens, Direitos e Ativos", ""),
    L4(23, "      Amortização de Empréstimo", ""),
    L4(24, "      Outras Receitas de Capital", ""),
    L4(25, "   (-) DEDUÇÕES DA RECEITA", ""),
    L4(26, "RECEITAS PREVIDENCÍARIAS - RPPS (INTRA-ORÇAMENTÁRIAS) (II)", ""),
    L4(27, "TOTAL DAS RECEITAS PREVIDENCÍARIAS - RPPS (III) = (I+II)", "5+6+7+9+10+11+12+14+15+16+17+19+20+22+23+24+25-26+"),
    L4(30, "DESPESAS PREVIDENCÍARIAS - RPPS (EXCETO INTRA-ORÇAMENTÁRIAS) (IV)", "32+33+36+37+38+40+41+42+44+45+"),
    L4(31, "   ADMINISTRAÇÃO", "32+33+"),
    L4(32, "      Despesas Correntes", ""),
    L4(33, "      Despesas de Capital", ""),
    L4(34, "   PREVIDÊNCIA", "36+37+38+40+41+42+44+45+"),
    L4(35, "      Pessoal Civil", "36+37+38+"),
    L4(36, "         Aposentados", ""),
    L4(37, "         Pensões", ""),
    L4(38, "         Outros Benefícios Previdencíarios", ""),
    L4(39, "      Pessoal Militar", "40+41+42+"),
    L4(40, "         Reformas", ""),
    L4(41, "         Pensões", ""),
    L4(42, "         Outros Benefícios Previdencíarios", ""),
    L4(43, "      Outras Despesas Previdencíarias", "44+45+"),
    L4(44, "         Compensação Previdencíaria do RPPS para o RGPS", ""),
    L4(45, "         Demais Despesas Previdencíarias", ""),
    L4(46, "DESPESAS PREVIDENCIÁRIAS - RPPS (INTRA-ORÇAMENTÁRIAS) (V)", ""),
    L4(47, "TOTAL DAS DESPESAS PRECIDENCIÁRIAS - RPPS (VI) = (IV+V)", "30+46+"),
    L4(50, "RESULTADO PREVIDENCÍARIO (VII) = (III-VI)", "27+47-"),
    L4(60, "TOTAL DOS APORTES PARA O EPPS", "61+62+63+65+66+67+"),
    L4(61, "   Plano Financeiro", "61+62+63+"),
    L4(62, "      Recursos para Cobertura de Insufuciências Financeiras", ""),
    L4(63, "      Recursos para Formatação de Reserva", ""),
    L4(64, "      Outros Aportes para o RPPS", ""),
    L4(65, "   Plano Previdenciário", "65+66+67+"),
    L4(66, "      Recursos para Cobertura de Déficit Financeiro", ""),
    L4(67, "      Recursos para Cobertura de Déficit Atuarial", ""),
    L4(68, "      Outros Aportes para o RPPS", ""),
    L4(70, "VALOR", ""),
    L4(75, "CAIXA", ""),
    L4(76, "BANCOS CONTA MOVIMENTO", ""),
    L4(77, "INVESTIMENTOS", ""),
    L4(78, "OUTROS BENS E DIREITOS", ""),
    L4(80, "RECEITAS CORRENTES (VIII)", "84+85+86+88+89+90+91+92+93+94+95+"),
    L4(81, "   Receitas de Contribuições", "84+85+86+88+89+90+91+92+"),
    L4(82, "      Patronal", "84+85+86+88+89+90+"),
    L4(83, "         Pessoal Civil", "84+85+86+"),
    L4(84, "            Ativo", ""),
    L4(85, "            Inativo", ""),
    L4(86, "            Pensionista", ""),
    L4(87, "         Pessoal Militar", "88+89+90+"),
    L4(88, "            Ativo", ""),
    L4(89, "            Inativo", ""),
    L4(90, "            Pensionista", ""),
    L4(91, "      Para Cobertura de Déficit Atuarial", ""),
    L4(92, "      Em Regime de Débitos e Parcelamentos", ""),
    L4(93, "   Receita Patrimonial", ""),
    L4(94, "   Receita de Serviços", ""),
    L4(95, "   Outras Receitas Correntes", ""),
    L4(96, "RECEITAS DE CAPITAL (IX)", "97+98+99+"),
    L4(97, "   Alienação de Bens", ""),
    L4(98, "   Amortização de Empréstimos", ""),
    L4(99, "   Outras Receitas de Capital", ""),
    L4(100, "DEDUÇÕES DA RECEITA (X)", ""),
    L4(101, "TOTAL DAS RECEITAS PREVIDENCIÁRIAS INTRA-ORÇAMENTÁRIAS (XI) = (VIII+IX-X)", "84+85+86+88+89+90+91+92+93+94+95+97+98+99+100-"),
    L4(110, "ADMINISTRAÇÃO (XII)", ""),
    L4(111, "   Despesas Correntes", ""),
    L4(112, "   Despesas de Capital", ""),
    L4(113, "TOTAL DAS DESPESAS PREVIDENCIÁRIAS INTRA-ORÇAMENTÁRIAS (XIII) = (XII)", ""),
#undef L4
};

void gravaTexto(TDataSet &ds, const char *campo, const QString &valor)
{
    ds.FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
}

// Drops a half-written record before an error handler closes the dataset. The state is checked
// first because the failure may have come before Edit or Append, when there is nothing to cancel.
void cancelaEdicao(TDataSet &ds)
{
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Cancel();
}

// Defines the totals' 21 columns in one of two orders. With mesesPrimeiro they run ANO, NOME, MES1
// to MES12, BIM1 to BIM6, SALD_ANT; without it the bimesters and SALD_ANT come before the months.
// The names are the same, so a lookup by name works with either.
void camposTotais(TFieldDefs &defs, bool mesesPrimeiro)
{
    defs.clear();
    defs.Add(QStringLiteral("ANO"), ftInteger);
    defs.Add(QStringLiteral("NOME"), ftString, 40);
    // Run by exactly one of the two tests below. The numbers are not padded: MES1, not MES01.
    auto meses = [&] {
        for (int m = 1; m <= 12; ++m)
            defs.Add(QStringLiteral("MES%1").arg(m), ftCurrency);
    };
    if (mesesPrimeiro)
        meses();
    for (int b = 1; b <= 6; ++b)
        defs.Add(QStringLiteral("BIM%1").arg(b), ftCurrency);
    defs.Add(QStringLiteral("SALD_ANT"), ftCurrency);
    if (!mesesPrimeiro)
        meses();
}

// Makes sure there is a line for the year before and for the year itself: 2024 gives 2023 and
// 2024. Lines of other years stay.
void conteudoTotais(TClientDataSet &dataset, const QString &caminho, int exercicio,
                    const std::function<void(TFieldDefs &)> &campos)
{
    EscreveLinhasPadrao(dataset, caminho, campos, [exercicio](TClientDataSet &ds) {
        for (int ano : {exercicio - 1, exercicio}) {
            // A year already stored is skipped whole, so its figures are not set back to zero.
            if (ds.Locate(QStringLiteral("ANO"), {ano}))
                continue;
            ds.Append();
            ds.FieldByName(QStringLiteral("ANO"))->SetAsInteger(ano);
            gravaTexto(ds, "NOME", QStringLiteral("TOTAL RECEITA CORRENTE LIQUIDA"));
            // A new line starts with zeros in its 19 amount columns instead of unset values.
            for (int m = 1; m <= 12; ++m)
                ds.FieldByName(QStringLiteral("MES%1").arg(m))->SetAsFloat(0);
            for (int b = 1; b <= 6; ++b)
                ds.FieldByName(QStringLiteral("BIM%1").arg(b))->SetAsFloat(0);
            ds.FieldByName(QStringLiteral("SALD_ANT"))->SetAsFloat(0);
            ds.Post();
        }
    });
}

// Reads the year from the shared header dataset, opening it when closed and leaving it open. Empty
// or non-numeric text gives 0, as toInt does on failure.
int exercicioDoCabecalho()
{
    TClientDataSet &cab = dm->cdsCabRel;
    if (!cab.Active())
        cab.Open();
    return cab.FieldByName(QStringLiteral("MEXER"))->AsString().trimmed().toInt();
}

// Both totals tables use this one path when called without one. Whichever is created first fixes
// the stored column order; the other then loads that table as it is, which works because fields
// are found by name.
QString caminhoTotais() { return caminhoTabela(RETORNA_DIRETORIO(QStringLiteral("D")), kAnx3Tot); }

} // namespace

QString textoErroEstrutura(const QString &tabela)
{
    return QStringLiteral("Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\r\n"
                          "Exclua o arquivo:\r\n") +
           tabela + QStringLiteral("\r\nSe necessário Digite as informações novamente.");
}

// Joins folder and file with a slash only where one is missing: "dados" gives "dados/X.XML", while
// a folder ending in either kind of slash is used as it is. An empty folder gives the bare file
// name, not a path from the root.
QString caminhoTabela(const QString &pasta, const QString &arquivo)
{
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))
        return pasta + arquivo;
    return pasta + QLatin1Char('/') + arquivo;
}

// Stores an empty table with the given columns when the path has none, and returns true only then.
// An existing table is not compared with the columns, and the dataset is left untouched. After a
// creation the dataset is closed.
bool CriaTabelaSeAusente(TClientDataSet &dataset, const QString &caminho,
                         const std::function<void(TFieldDefs &)> &campos)
{
    if (dm->XML_DB_EXISTE(caminho))
        return false;
    dataset.Close();
    campos(dataset.FieldDefs());
    dataset.CreateDataSet();
    try {
        dm->SAVE_XML_DB(dataset, caminho);
    } catch (...) {
        // The dataset must not stay open on a table that was not stored; the error itself goes on
        // to the caller.
        dataset.Close();
        throw;
    }
    dataset.Close();
    return true;
}

// Loads the table, or builds it in memory from campos when the store has none, lets escreve write
// into it and saves it once. A failure before that save leaves the stored copy as it was. campos
// serves a missing table alone: a stored one keeps its own columns. escreve has to post its own
// records. On success and in each handler the dataset ends closed, so a caller that wants the data
// must load it again.
void EscreveLinhasPadrao(TClientDataSet &dataset, const QString &caminho,
                         const std::function<void(TFieldDefs &)> &campos,
                         const std::function<void(TClientDataSet &)> &escreve)
{
    dataset.Close();
    // Stays 1 during the run and is set to 0 at the normal end and in each handler, whatever it
    // held before. A new way out of this function has to reset it too.
    dataset.Tag = 1;
    bool guardada = false;
    try {
        // False means the store has no such table, which is no error; a failed read arrives as an
        // exception. The two must stay apart, or an unreadable table would be replaced by a new
        // one.
        guardada = dm->LOAD_XML_DB_ESTRITO(dataset, caminho);
    } catch (const std::exception &e) {
        // A packet that cannot be read, or a database that cannot be reached:
        // told as it is (the table is kept), never as a table to delete.
        dataset.Close();
        dataset.Tag = 0;
        const auto *db = dynamic_cast<const EDatabaseError *>(&e);
        TRATA_ERRO_BANCO(db ? db->message() : QString::fromUtf8(e.what()));
        // Leaves by exception. Were it to return, guardada would still be false and the code below
        // would build a new table and save it over the stored one.
        Abort();
    }
    try {
        if (!guardada) {
            campos(dataset.FieldDefs());
            dataset.CreateDataSet();
        }
        if (!dataset.Active())
            dataset.Open();
        // A filter still on from earlier use could hide a line from Locate, and the writer would
        // then append a second one with the same key.
        dataset.SetFiltered(false);
        escreve(dataset);
    } catch (const EAbort &) {
        // An abort is silent, so it passes on without the structure message; for that, this
        // handler stands before the general one.
        cancelaEdicao(dataset);
        dataset.Close();
        dataset.Tag = 0;
        throw;
    } catch (const std::exception &) {
        // A table whose fields do not match: the user is told which one to
        // delete, and the stored copy stays.
        cancelaEdicao(dataset);
        dataset.Close();
        dataset.Tag = 0;
        w284::ui::aviso(textoErroEstrutura(CHAVE_XML_DB(caminho)));
        Abort();
    }
    try {
        // The only write to the store in this function. It stands outside the try above, so a
        // failed save reaches the caller as it is and is not taken for a mismatch of columns.
        dm->SAVE_XML_DB(dataset, caminho);
    } catch (...) {
        dataset.Close();
        dataset.Tag = 0;
        throw;
    }
    dataset.Close();
    dataset.Tag = 0;
}

// Puts the dataset in edit state on the line with this SEQ, or in insert state on a new line with
// SEQ set; the caller writes the other columns and must post. seq is a double because annex VI
// stores SEQ as a float; integer SEQ columns are served through it too.
void EditaOuAcrescentaSeq(TClientDataSet &dataset, double seq)
{
    if (dataset.Locate(QStringLiteral("SEQ"), {seq})) {
        dataset.Edit();
        return;
    }
    dataset.Append();
    dataset.FieldByName(QStringLiteral("SEQ"))->SetAsFloat(seq);
}

// ---------------------------------------------------------------- annex VI

const std::vector<LinhaAnx6Dig> &linhasPadraoAnx6Dig() { return kAnx6; }

void defineCamposAnx6Dig(TFieldDefs &defs)
{
    defs.clear();
    defs.Add(QStringLiteral("CODRE"), ftString, 13);
    defs.Add(QStringLiteral("RECUR"), ftString, 5);
    defs.Add(QStringLiteral("NOCAT"), ftString, 60);
    defs.Add(QStringLiteral("SEQ"), ftFloat);
    defs.Add(QStringLiteral("TIPO"), ftString, 2);
    defs.Add(QStringLiteral("TPEM"), ftString, 2);
    defs.Add(QStringLiteral("IE"), ftInteger);
    defs.Add(QStringLiteral("DTLAN"), ftDate);
    defs.Add(QStringLiteral("CALCULO"), ftString, 80);
    for (int m = 1; m <= 24; ++m)
        defs.Add(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')), ftCurrency);
    defs.Add(QStringLiteral("NORDE"), ftString, 3);
}

// Writes one line under its SEQ; the amounts and other columns not named here keep what a stored
// line holds. calculo comes before tipo here but after it in LinhaAnx6Dig, and both are texts, so
// a swap would compile unnoticed.
void Grava_Linha_Anx6_Dig(TClientDataSet &dataset, const QString &norde, const QString &codre,
                          const QString &calculo, const QString &tipo, const QString &nocat, double seq)
{
    EditaOuAcrescentaSeq(dataset, seq);
    gravaTexto(dataset, "NORDE", norde);
    gravaTexto(dataset, "CODRE", codre);
    gravaTexto(dataset, "CALCULO", calculo);
    gravaTexto(dataset, "TIPO", tipo);
    gravaTexto(dataset, "NOCAT", nocat);
    dataset.Post();
}

// Rewrites annex VI's default lines and saves once, after the last of them. Stored lines with a
// SEQ outside the list are not removed.
void Carrega_Linhas_Anx6_Dig(TClientDataSet &dataset, const QString &pasta)
{
    EscreveLinhasPadrao(dataset, caminhoTabela(pasta, kAnx6Dig), defineCamposAnx6Dig, [](TClientDataSet &ds) {
        for (const LinhaAnx6Dig &l : kAnx6)
            Grava_Linha_Anx6_Dig(ds, l.norde, l.codre, l.calculo, l.tipo, l.nocat, l.seq);
    });
}

// A new table is saved twice, empty and then with its lines. If the second step fails, the empty
// table remains and a later call fills it.
void Cria_Tabela_Anx6_Dig(TClientDataSet &dataset, const QString &pasta)
{
    CriaTabelaSeAusente(dataset, caminhoTabela(pasta, kAnx6Dig), defineCamposAnx6Dig);
    Carrega_Linhas_Anx6_Dig(dataset, pasta);
}

// ---------------------------------------------------------------- annex IV

const std::vector<LinhaAnx4Prev> &linhasPadraoAnx4Prev() { return kAnx4; }

void defineCamposAnx4Prev(TFieldDefs &defs)
{
    defs.clear();
    defs.Add(QStringLiteral("SEQ"), ftInteger);
    defs.Add(QStringLiteral("TPEM"), ftInteger);
    defs.Add(QStringLiteral("NOCAT"), ftString, 55);
    defs.Add(QStringLiteral("CALCULO"), ftString, 80);
    for (int b = 1; b <= 6; ++b)
        defs.Add(QStringLiteral("VALOR%1").arg(b, 2, 10, QLatin1Char('0')), ftCurrency);
}

void Grava_Linha_Anx4_Prev(TClientDataSet &dataset, int seq, const QString &nocat, const QString &calculo)
{
    EditaOuAcrescentaSeq(dataset, seq);
    dataset.FieldByName(QStringLiteral("TPEM"))->SetAsInteger(0);
    gravaTexto(dataset, "NOCAT", nocat);
    gravaTexto(dataset, "CALCULO", calculo);
    dataset.Post();
}

// Stored titles and formulas are overwritten, so a text changed in kAnx4 reaches existing tables
// the next time this runs.
void Carrega_Linhas_Anx4_Prev(TClientDataSet &dataset, const QString &pasta)
{
    EscreveLinhasPadrao(dataset, caminhoTabela(pasta, kAnx4Prev), defineCamposAnx4Prev, [](TClientDataSet &ds) {
        for (const LinhaAnx4Prev &l : kAnx4)
            Grava_Linha_Anx4_Prev(ds, l.seq, l.nocat, l.calculo);
    });
}

// An existing table skips the creation but still has its default lines rewritten.
void Cria_Tabela_Anx4_Prev(TClientDataSet &dataset, const QString &pasta)
{
    CriaTabelaSeAusente(dataset, caminhoTabela(pasta, kAnx4Prev), defineCamposAnx4Prev);
    Carrega_Linhas_Anx4_Prev(dataset, pasta);
}

// ---------------------------------------------------------------- totals

void defineCamposTotBim(TFieldDefs &defs) { camposTotais(defs, false); }
void defineCamposTotMes(TFieldDefs &defs) { camposTotais(defs, true); }

// caminho is the table's full path here, not a folder as in the annex functions. The column order
// of defineCamposTotBim counts only if the store has no table there.
void Conteudo_Tot_Bim(TClientDataSet &dataset, const QString &caminho, int exercicio)
{
    conteudoTotais(dataset, caminho, exercicio, defineCamposTotBim);
}

void Conteudo_Tot_Mes(TClientDataSet &dataset, const QString &caminho, int exercicio)
{
    conteudoTotais(dataset, caminho, exercicio, defineCamposTotMes);
}

// Also brings an existing table forward to a new year: one that holds 2023 and 2024 gets just the
// line for 2025 when called with 2025.
void Cria_Tabela_Tot_Bim(TClientDataSet &dataset, const QString &caminho, int exercicio)
{
    CriaTabelaSeAusente(dataset, caminho, defineCamposTotBim);
    Conteudo_Tot_Bim(dataset, caminho, exercicio);
}

// Given the path of a table created with the bimesters first, this keeps that order and only adds
// missing years.
void Cria_Tabela_Tot_Mes(TClientDataSet &dataset, const QString &caminho, int exercicio)
{
    CriaTabelaSeAusente(dataset, caminho, defineCamposTotMes);
    Conteudo_Tot_Mes(dataset, caminho, exercicio);
}

// Passes the shared path and the header's year to the three-argument overload, so cdsCabRel must
// stand on the wanted record.
void Cria_Tabela_Tot_Bim(TClientDataSet &dataset) { Cria_Tabela_Tot_Bim(dataset, caminhoTotais(), exercicioDoCabecalho()); }
void Cria_Tabela_Tot_Mes(TClientDataSet &dataset) { Cria_Tabela_Tot_Mes(dataset, caminhoTotais(), exercicioDoCabecalho()); }

} // namespace inputs

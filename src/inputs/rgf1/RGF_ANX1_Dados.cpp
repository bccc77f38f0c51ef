/*
 * Builds and updates the stored table of lines behind RGF annex I, one XML file per entity.
 * Carrega_Linhas_Anx1_RGF loads the file or starts an empty table, completes old structures,
 * writes the fixed lines through Grava_Linha_Anx1_RGF and saves once at the end; the state and the
 * entity read from the database decide which lines and limits apply. Lines are matched by SEQ, so
 * running it again refreshes their texts and keeps the amounts. Atualiza_Linhas_Anx1_RGF is a
 * smaller pass for tables of the state RO. In both, a failure warns the user and ends in an abort,
 * before which nothing is saved unless the save itself is what failed.
 */
#include "inputs/rgf1/RGF_ANX1_Dados.h"

#include "platform/data/DataPacket.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/TrataErro.h"

#include <QFileInfo>

namespace inputs {

namespace {

// One value of the current database, through the data module's connection.
QString consulta(const QString &sql, const QVariant &parametro = QVariant())
{
    TSQLQuery q(QStringLiteral("qrAnx1Rgf"));
    q.SetSQLConnection(&dm->Conexao);
    q.SQL.SetText(sql);
    if (parametro.isValid())
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(parametro.toInt());
    q.Open();
    // No row and a null value both become an empty string, so callers can compare the result
    // directly without testing for null.
    const QString valor = q.Eof() || q.Fields().at(0)->IsNull() ? QString() : q.Fields().at(0)->AsString().trimmed();
    q.Close();
    return valor;
}

// An empty answer matches none of the states tested below, and the table then gets just the common
// lines.
QString estado() { return consulta(QStringLiteral("SELECT EST FROM CADCLI")); }

// TABEMPRESA.<coluna> of the entity of a code; for an empty code, CADCLI's.
QString campoEntidade(const QString &codigo, const QString &coluna)
{
    // The column name is put into the SQL text because a bound parameter can stand for a value but
    // not for a column; the callers here pass the literals TIPO and NOME.
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return consulta(QStringLiteral("SELECT T.%1 FROM CADCLI C JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA").arg(coluna));
    bool ok = false;
    const int empresa = c.toInt(&ok);
    // A code that is not a number gives an empty string without a query, the same answer as an
    // entity that is not found.
    if (!ok)
        return QString();
    return consulta(QStringLiteral("SELECT %1 FROM TABEMPRESA WHERE EMPRESA = :EMPRESA").arg(coluna), empresa);
}

// Only the table's field names are put in upper case, so nome must already be given that way.
bool temCampo(const TClientDataSet &cds, const QString &nome)
{
    for (const auto &f : cds.Fields())
        if (f->FieldName().trimmed().toUpper() == nome)
            return true;
    return false;
}

// Replaces the table's structure with the full field list, keeping every
// value by field name.
void completaEstrutura(TClientDataSet &cds)
{
    TClientDataSet nova(QStringLiteral("cdsAnx1Nova"));
    DefineCamposAnx1Rgf(nova);
    // Columns an older or newer table carries beyond the list are kept too.
    for (const auto &f : cds.Fields())
        if (nova.FieldDefs().IndexOf(f->FieldName()) < 0)
            if (const TFieldDef *d = cds.FieldDefs().Find(f->FieldName()))
                nova.FieldDefs().append(*d);
    // Every definition has to be in place by now, since the data set is created from them. Because
    // extra columns were added above, each FieldByName in the copy below finds its target.
    nova.CreateDataSet();
    for (cds.First(); !cds.Eof(); cds.Next()) {
        nova.Append();
        for (const auto &f : cds.Fields())
            nova.FieldByName(f->FieldName())->SetValue(f->Value());
        nova.Post();
    }
    // The caller's object is kept and just its contents are swapped, so references to it stay
    // valid. Columns that the old table lacked come out null in each row.
    cds.Close();
    cds.SetData(nova.Data());
    cds.Open();
}

// Ends in an abort, so the control never returns to the caller and outer EAbort handlers can pass
// it on without a second message. The user sees the file name without its folder.
[[noreturn]] void falhaEstrutura(const QString &caminho, const QString &inicio)
{
    w284::ui::aviso(inicio + QStringLiteral("Exclua o arquivo:\n") + QFileInfo(caminho).fileName() +
                    QStringLiteral("\nSe necessário Digite as informações novamente."));
    Abort();
}

const QString kMsgEstrutura =
    QStringLiteral("Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\n");
const QString kMsgAtualizacao =
    QStringLiteral("Ocorreram erros na ATUALIZAÇÃO da estrutura do arquivo XML usado para emitir esse relatório.\n");

const QString kNocat19 = QStringLiteral(
    "   Verbas indenizatorias (Substituição, abono permanencia, férias indenizadas, licença premio, 1/3 de férias)");
const QString kCalculo5 = QStringLiteral("6+7+8+9+10+11+13+14+16+17+18+19+");

} // namespace

// In each set the second limit is 95% and the third 90% of the first: 54 gives 51,3 and 48,6. They
// are texts with a decimal comma because they go straight into the line descriptions. Code "0" is
// settled before any query; a blank code is looked up through CADCLI, and whatever is not TIPO 2,
// an entity not found included, gets the last set.
LimitesAnx1Rgf LimitesAnx1(const QString &codigoEntidade)
{
    if (codigoEntidade.trimmed() == QLatin1String("0"))
        return {QStringLiteral("60"), QStringLiteral("57"), QStringLiteral("54")};
    if (campoEntidade(codigoEntidade, QStringLiteral("TIPO")) == QLatin1String("2"))
        return {QStringLiteral("6"), QStringLiteral("5,7"), QStringLiteral("5,4")};
    return {QStringLiteral("54"), QStringLiteral("51,3"), QStringLiteral("48,6")};
}

// The parts are simply joined, so pastaDados must end with its separator: "dados/", entity " 3 "
// and an empty base give "dados/ANX1_RGF_P407_Dados3.XML". An empty code leaves no suffix.
QString CaminhoAnx1Rgf(const QString &pastaDados, const QString &codigoEntidade, const QString &base)
{
    const QString b = base.isEmpty() ? QStringLiteral("ANX1_RGF_P407_Dados") : base;
    return pastaDados + b + codigoEntidade.trimmed() + QStringLiteral(".XML");
}

void DefineCamposAnx1Rgf(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("PAGINA"), ftInteger);
    d.Add(QStringLiteral("CATEC"), ftString, 13);
    d.Add(QStringLiteral("RECUR"), ftString, 5);
    d.Add(QStringLiteral("NOCAT"), ftString, 130);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("TIPO"), ftString, 2);
    d.Add(QStringLiteral("TPEM"), ftString, 2);
    d.Add(QStringLiteral("IE"), ftInteger);
    d.Add(QStringLiteral("DTLAN"), ftDate);
    d.Add(QStringLiteral("CALCULO"), ftString, 80);
    // The number is padded to two digits, so the names run from VALOR01 to VALOR24 and month 7 is
    // VALOR07, not VALOR7.
    for (int m = 1; m <= 24; ++m)
        d.Add(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')), ftCurrency);
    d.Add(QStringLiteral("TOTAL"), ftCurrency);
    d.Add(QStringLiteral("PREV_ATUAL"), ftCurrency);
    d.Add(QStringLiteral("RESTOS"), ftCurrency);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

// Inserts or refreshes one line, with SEQ as its key. On an existing row the amounts, VALOR01 to
// VALOR24, TOTAL, PREV_ATUAL and RESTOS, are not touched, which is what lets the load run again
// over typed figures.
void Grava_Linha_Anx1_RGF(TClientDataSet &DataSet, int PAGINA, const QString &CATEC, int LINHAMA,
                          const QString &CALCULO, const QString &TPEM, const QString &TIPO, int SEQ,
                          const QString &EXPORTAR, const QString &NOCAT, const QString &SIGAPLRF_RO,
                          const QString &RECUR)
{
    // Empty texts are stored as null, so a refresh also wipes an old value from a column whose
    // text is now empty.
    auto texto = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    if (DataSet.Locate(QStringLiteral("SEQ"), {SEQ})) {
        DataSet.Edit();
    } else {
        DataSet.Append();
        DataSet.FieldByName(QStringLiteral("TOTAL"))->Clear();
    }
    DataSet.FieldByName(QStringLiteral("PAGINA"))->SetAsInteger(PAGINA);
    DataSet.FieldByName(QStringLiteral("CATEC"))->SetValue(texto(CATEC));
    DataSet.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(LINHAMA);
    DataSet.FieldByName(QStringLiteral("CALCULO"))->SetValue(texto(CALCULO));
    DataSet.FieldByName(QStringLiteral("TPEM"))->SetValue(texto(TPEM));
    DataSet.FieldByName(QStringLiteral("TIPO"))->SetValue(texto(TIPO));
    DataSet.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(SEQ);
    DataSet.FieldByName(QStringLiteral("EXPORTAR"))->SetValue(texto(EXPORTAR));
    DataSet.FieldByName(QStringLiteral("NOCAT"))->SetValue(texto(NOCAT));
    DataSet.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetValue(texto(SIGAPLRF_RO));
    DataSet.FieldByName(QStringLiteral("RECUR"))->SetValue(texto(RECUR));
    DataSet.Post();
}

// Leaves DataSet closed on success as well as on failure: its work is the stored file, and whoever
// needs the rows must load them afterwards. Lines are added or refreshed but never deleted, so a
// row that no longer applies to the entity stays in the table.
void Carrega_Linhas_Anx1_RGF(TClientDataSet &DataSet, const QString &caminho, const QString &codigoEntidade)
{
    const QString codigo = codigoEntidade.trimmed();
    DataSet.Close();
    // Tag is 1 while the lines are being written and goes back to 0 on each way out, including the
    // two handlers.
    DataSet.Tag = 1;
    try {
        // The database is read before the table is loaded, so a failed query stops the run with
        // the stored file unchanged.
        const LimitesAnx1Rgf lim = LimitesAnx1(codigo);
        const QString uf = estado();
        // True for an entity whose name starts with C in either case; a blank code and code "0"
        // are ruled out without looking at the name.
        const bool convocacao = !codigo.isEmpty() && codigo != QLatin1String("0") &&
                                campoEntidade(codigo, QStringLiteral("NOME")).left(1).toUpper() == QLatin1String("C");

        if (!dm->LOAD_XML_DB_ESTRITO(DataSet, caminho)) {
            DataSet.Close();
            DefineCamposAnx1Rgf(DataSet);
            DataSet.CreateDataSet();
        }
        // Grava_Linha_Anx1_RGF writes both columns on each line, so an older table without one of
        // them has to be rebuilt first.
        if (!temCampo(DataSet, QStringLiteral("EXPORTAR")) || !temCampo(DataSet, QStringLiteral("SIGAPLRF_RO")))
            completaEstrutura(DataSet);
        // Locate must see the whole table: a row hidden by a filter would seem to be missing and
        // be appended a second time.
        DataSet.SetIndexFieldNames(QString());
        DataSet.SetFiltered(false);
        DataSet.First();

        // Shortens the calls below and takes its arguments in another order than
        // Grava_Linha_Anx1_RGF, with SEQ first and TIPO always null. The char arguments are read
        // as Latin-1, so accented text belongs in nocat, which is already a QString.
        auto L = [&](int seq, int pagina, const char *catec, const char *tpem, int linhama, const char *exportar,
                     const char *recur, const char *sigap, const char *calculo, const QString &nocat) {
            Grava_Linha_Anx1_RGF(DataSet, pagina, QString::fromLatin1(catec), linhama, QString::fromLatin1(calculo),
                                 QString::fromLatin1(tpem), QString(), seq, QString::fromLatin1(exportar), nocat,
                                 QString::fromLatin1(sigap), QString::fromLatin1(recur));
        };
        L(1, 1, "210", "TI", 0, "", "00010", "0201010100000000", "2+3+4+", QStringLiteral("DESPESA BRUTA COM PESSOAL (I)"));
        L(2, 1, "210", "VA", 19, "PESS-ATIVO", "00020", "0201010101000000", "", QStringLiteral("   Pessoal Ativo"));
        L(3, 1, "210", "VA", 20, "PESS-INATI", "00030", "0201010102000000", "", QStringLiteral("   Pessoal Inativo e Pensionistas"));
        L(4, 1, "210", "VA", 21, "OUTRASDESP", "00035", "0201010103000000", "",
          QStringLiteral("   Outras Despesas de Pessoal decorrentes de Contratos de Terceirização (§ 1º do art. 18 da LRF)"));
        L(5, 1, "210", "TI", 0, "", "00040", "0201010200000000", "6+7+8+9+10+11+13+14+16+17+18+19+",
          QStringLiteral("DESPESAS NÃO COMPUTADAS (§ 1º do art. 19 da LRF)(II)"));
        L(6, 1, "210", "VA", 23, "INDDEMISSA", "00050", "0201010201000000", "",
          QStringLiteral("   Indenizações por Demissão e Incentivos à Demissão Voluntária"));
        L(7, 1, "210", "VA", 24, "PRECATORIO", "00060", "0201010202000000", "",
          QStringLiteral("   Decorrentes Decisão Judicial de período anterior ao da apuração"));
        L(8, 1, "210", "VA", 25, "DESPEXANTE", "00070", "0201010203000000", "",
          QStringLiteral("   Despesas de Exercícios Anteriores de período anterior ao da apuração"));
        L(9, 1, "210", "VA", 26, "INATRECVIN", "00080", "0201010204000000", "",
          QStringLiteral("   Inativos e Pensionistas com Recursos Vinculados"));
        if (uf == QLatin1String("PR")) {
            L(11, 1, "210", "VA", 0, "", "00081", "0201010204000000", "",
              QStringLiteral("   Despesas com Recursos Vinculados - Acórdão TCE/PR 1509/06"));
            L(12, 1, "210", "VA", 0, "", "00082", "0000000000000000", "13+14+", QStringLiteral("  ACÓRDÃO TCE/PR 1568/06"));
            L(13, 1, "210", "VA", 0, "", "00083", "0000000000000000", "", QStringLiteral("   Pensionistas"));
            L(14, 1, "210", "VA", 0, "", "00084", "0000000000000000", "", QStringLiteral("   IRRF"));
            L(15, 1, "210", "VA", 0, "", "00085", "0000000000000000", "16+17+18+",
              QStringLiteral("  INSTRUÇÃO NORMATIVA TCE/PR 56/2011"));
            L(16, 1, "210", "VA", 0, "", "00086", "0000000000000000", "", QStringLiteral("   Despesas com Recursos Vinculados"));
            L(17, 1, "210", "VA", 0, "", "00087", "0000000000000000", "", QStringLiteral("   Pensionistas"));
            L(18, 1, "210", "VA", 0, "", "00088", "0000000000000000", "", QStringLiteral("   IRRF"));
        } else if (uf == QLatin1String("RO")) {
            L(13, 1, "210", "VA", 0, "", "00083", "0201010205000000", "",
              QStringLiteral("   IRRF Pessoal ativo(Parecer Prévio nº056/2002/TCE-RO)"));
            L(14, 1, "210", "VA", 0, "", "00084", "0201010206000000", "",
              QStringLiteral("   PACS/PSF (Parecer Prévio nº177/2003/TCE-RO)"));
            L(19, 1, "210", "VA", 0, "", "00089", "0201010207000000", "", kNocat19);
        } else if (uf == QLatin1String("PI")) {
            L(14, 1, "210", "VA", 0, "", "00084", "0201010206000000", "",
              QStringLiteral("   Programas com Saúde(Acordão 1.153/2014 TCE-PI)"));
        }
        L(30, 1, "300", "TI", 0, "", "00100", "0201020000000000", "1+5-",
          QStringLiteral("DESPESA LÍQUIDA COM PESSOAL ( III ) = ( I-II )"));
        L(40, 1, "350", "TI", 0, "", "00101", "0201030000000000", "",
          QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP ( IV ) = ( IIIa + IIIb )"));
        L(50, 2, "400", "", 31, "RCL", "00110", "0201050000000000", "", QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL ( V )"));
        L(60, 2, "500", "", 0, "", "00120", "0201060000000000", "",
          QStringLiteral("% DA DESPESA TOTAL COM PESSOAL  - DTP sobre a RCL ( VI ) = IV / V * 100"));
        if (convocacao)
            L(10, 1, "210", "VA", 0, "CONVOCACAO", "00080", "0000000000000000", "",
              QStringLiteral("   Convocação Extraordinária (inciso II, § 6º, art. 57 da CF)"));
        // The limits are part of the description, for example "<54%>", so a change of the entity's
        // TIPO shows up in the text at the next run.
        L(70, 2, "600", "", 0, "", "00130", "0201070000000000", "",
          QStringLiteral("LIMITE MÁXIMO (incisos I, II e III do art.20 da LRF) - <") + lim.maximo + QStringLiteral("%>"));
        L(80, 2, "700", "", 0, "", "00140", "0201080000000000", "",
          QStringLiteral("LIMITE PRUDENCIAL (parágrafo único do art.22 da LRF) - <") + lim.prudencial + QStringLiteral("%>"));
        L(90, 2, "800", "", 0, "", "00150", "0201090000000000", "",
          QStringLiteral("LIMITE DE ALERTA (inciso II do § 1º do art.59 da LRF) - <") + lim.alerta + QStringLiteral("%>"));

        dm->SAVE_XML_DB(DataSet, caminho);
        DataSet.Close();
        DataSet.Tag = 0;
    } catch (const EAbort &) {
        DataSet.Close();
        DataSet.Tag = 0;
        throw;
    } catch (...) {
        DataSet.Close();
        // Tag has to be reset before the call below, which does not return.
        DataSet.Tag = 0;
        falhaEstrutura(caminho, kMsgEstrutura);
    }
}

void Cria_Tabela_Anx1_RGF_Dados(TClientDataSet &DataSet, const QString &pastaDados, const QString &codigoEntidade,
                                const QString &base)
{
    // A missing table is made by the run below, which stores it once.
    Carrega_Linhas_Anx1_RGF(DataSet, CaminhoAnx1Rgf(pastaDados, codigoEntidade, base), codigoEntidade);
}

void Atualiza_Linhas_Anx1_RGF(const QString &caminho)
{
    try {
        if (estado() != QLatin1String("RO"))
            return;
        TClientDataSet t(QStringLiteral("cdsAtualizaAnx1"));
        if (!dm->LOAD_XML_DB_ESTRITO(t, caminho))
            return;
        bool mudou = false;
        if (!temCampo(t, QStringLiteral("SIGAPLRF_RO")) || !temCampo(t, QStringLiteral("EXPORTAR"))) {
            completaEstrutura(t);
            mudou = true;
        }
        t.SetIndexFieldNames(QString());
        t.SetFiltered(false);
        if (!t.Locate(QStringLiteral("SEQ"), {19})) {
            t.Append();
            t.FieldByName(QStringLiteral("PAGINA"))->SetAsInteger(1);
            t.FieldByName(QStringLiteral("CATEC"))->SetAsString(QStringLiteral("210"));
            t.FieldByName(QStringLiteral("RECUR"))->SetAsString(QStringLiteral("00089"));
            t.FieldByName(QStringLiteral("NOCAT"))->SetAsString(kNocat19);
            t.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(19);
            t.FieldByName(QStringLiteral("TPEM"))->SetAsString(QStringLiteral("VA"));
            t.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(0);
            t.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(QStringLiteral("0201010207000000"));
            t.Post();
            mudou = true;
        }
        if (t.Locate(QStringLiteral("SEQ"), {5}) && t.FieldByName(QStringLiteral("CALCULO"))->AsString() != kCalculo5) {
            t.Edit();
            t.FieldByName(QStringLiteral("CALCULO"))->SetAsString(kCalculo5);
            t.Post();
            mudou = true;
        }
        // A table that is already up to date is not written again.
        if (mudou)
            dm->SAVE_XML_DB(t, caminho);
    } catch (const EAbort &) {
        // An abort passes through as it is; in the handler below it would bring up a warning about
        // the file's structure.
        throw;
    } catch (...) {
        falhaEstrutura(caminho, kMsgAtualizacao);
    }
}

} // namespace inputs

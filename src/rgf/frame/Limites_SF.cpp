/*
 * Creates, fills and reads the stored tables of limit rows. GaranteLimites first looks in the
 * store, then tries the importer it is given, and as a last step builds default rows, choosing the
 * set by the table's key. Both sets go through Incluir_Limite, and LeLimites turns a stored table
 * into plain rows. A failure while adding a row aborts the creation before anything is saved.
 */
#include "rgf/frame/Limites_SF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/TrataErro.h"

#include <cmath>

namespace rgf {

namespace {

// Rounds to four decimals, halves away from zero: 1.23456 is scaled to 12345.6, rounds to 12346
// and gives 1.2346.
double moeda(double v) { return std::round(v * 10000.0) / 10000.0; }

// Creates the table with its default rows when the store lacks it.
void cria(rreo::IStoredTables &store, const QString &chave, void (*conteudo)(TClientDataSet &, const QString &))
{
    TClientDataSet cds(QStringLiteral("cdsLimites"));
    DefineCamposLimitesSF(cds);
    // The path only names the file in the error text; saving goes by the key.
    const QString caminho = RETORNA_DIRETORIO(QStringLiteral("D")) + chave;
    conteudo(cds, caminho);
    store.save(chave, cds);
}

} // namespace

void DefineCamposLimitesSF(TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("TIPO"), ftString, 3);
    d.Add(QStringLiteral("DISCRICAO"), ftString, 45);
    d.Add(QStringLiteral("SALD_ANT"), ftFloat);
    d.Add(QStringLiteral("QUAD1"), ftFloat);
    d.Add(QStringLiteral("QUAD2"), ftFloat);
    d.Add(QStringLiteral("QUAD3"), ftFloat);
    cds.CreateDataSet();
}

void Incluir_Limite(TClientDataSet &cds, const QString &caminho, int seq, const QString &tipo, const QString &discricao,
                    double saldAnt, double quad1, double quad2, double quad3)
{
    try {
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(seq);
        cds.FieldByName(QStringLiteral("TIPO"))->SetAsString(tipo);
        // Cut to the field's 45 characters. The third OPR default is longer and is stored ending
        // in "DA RECEI".
        cds.FieldByName(QStringLiteral("DISCRICAO"))->SetAsString(discricao.left(45));
        cds.FieldByName(QStringLiteral("SALD_ANT"))->SetAsFloat(moeda(saldAnt));
        cds.FieldByName(QStringLiteral("QUAD1"))->SetAsFloat(moeda(quad1));
        cds.FieldByName(QStringLiteral("QUAD2"))->SetAsFloat(moeda(quad2));
        cds.FieldByName(QStringLiteral("QUAD3"))->SetAsFloat(moeda(quad3));
        cds.Post();
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        // Drops the half-entered row first, so the dataset is not left in insert state.
        if (cds.State() != dsBrowse)
            cds.Cancel();
        w284::ui::message(w284::ui::MessageKind::Atencao,
                          QStringLiteral("Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\r\n"
                                         "Exclua o arquivo:\r\n") +
                              caminho + QStringLiteral("\r\nSe necessário Digite as informações novamente."),
                          w284::ui::mbOK);
        // Ends the creation here, so `cria` never reaches its save and no partial table is stored.
        Abort();
    }
}

void Conteudo_Limites(TClientDataSet &cds, const QString &caminho)
{
    Incluir_Limite(cds, caminho, 1, QStringLiteral("DCL"), QStringLiteral("DÍVIDA CONSOLIDADA LÍQUIDA"));
    Incluir_Limite(cds, caminho, 2, QStringLiteral("DGC"), QStringLiteral("GARANTIAS E CONTRAGARANTIAS DE VALORES"));
    // Two rows share the type OPE, so TIPO alone doesn't identify a row; SEQ 3 and 4 tell them
    // apart.
    Incluir_Limite(cds, caminho, 3, QStringLiteral("OPE"), QStringLiteral("LIMITE GERAL - CRÉDITO INTERNAS E EXTERNAS"));
    Incluir_Limite(cds, caminho, 4, QStringLiteral("OPE"), QStringLiteral("OPER. CRÉDITO POR ANTECIPAÇÃO DA RECEITA"));
}

void Conteudo_Limites_OPR(TClientDataSet &cds, const QString &caminho)
{
    Incluir_Limite(cds, caminho, 1, QStringLiteral("OPR"), QStringLiteral("Do Período de Referência (III)"));
    Incluir_Limite(cds, caminho, 2, QStringLiteral("OPR"), QStringLiteral("De Períodos Anteriores ao de Referência"));
    Incluir_Limite(cds, caminho, 3, QStringLiteral("OPR"),
                   QStringLiteral("OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA"));
}

ImportaAnterior ImportaAnteriorTdm()
{
    // `dm` is tested on each call, not when the function is built; without it the answer is false
    // and GaranteLimites goes on to the default rows.
    return [](const QString &chave) { return dm && dm->XML_DB_EXISTE(RETORNA_DIRETORIO(QStringLiteral("DA")) + chave); };
}

bool GaranteLimites(rreo::IStoredTables &store, const QString &chave, const ImportaAnterior &importa)
{
    if (store.exists(chave))
        return false;
    // A true from the importer is not enough: the key must also be in the store afterwards, or the
    // defaults are created. The method returns true only when it wrote defaults.
    if (importa && importa(chave) && store.exists(chave))
        return false;
    cria(store, chave, chave == kLimitesOpr ? &Conteudo_Limites_OPR : &Conteudo_Limites);
    return true;
}

std::vector<LinhaLimite> LeLimites(rreo::IStoredTables &store, const QString &chave)
{
    std::vector<LinhaLimite> r;
    TClientDataSet cds(QStringLiteral("cdsLimites"));
    // A table that can't be loaded gives an empty list, the same as a table without rows.
    if (!store.load(chave, cds))
        return r;
    // Amounts that are null or whose column is absent read as 0.
    auto valor = [&](const char *campo) {
        const TField *f = cds.FindField(QString::fromLatin1(campo));
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    for (cds.First(); !cds.Eof(); cds.Next()) {
        LinhaLimite l;
        l.seq = cds.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        l.tipo = cds.FieldByName(QStringLiteral("TIPO"))->AsString().trimmed();
        l.discricao = cds.FieldByName(QStringLiteral("DISCRICAO"))->AsString();
        l.saldAnt = valor("SALD_ANT");
        l.quad1 = valor("QUAD1");
        l.quad2 = valor("QUAD2");
        l.quad3 = valor("QUAD3");
        r.push_back(l);
    }
    return r;
}

} // namespace rgf

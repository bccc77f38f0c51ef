/*
 * Keeps the two stored tables of annex III in shape: the line list and the typed-data table that
 * follows it. Default lines for a state come from the inputs layer, replace the stored line list,
 * and are then carried by SEQ into the typed-data table. The line list therefore has to be stored
 * before the typed data is brought in step. The caller's dataset is only a working buffer, closed
 * again on normal return, and each table is saved only after its whole loop has succeeded.
 */
#include "rreo/anexo03/RREO_ANX3_Conf.h"

#include "inputs/tabelas/TabelasAnexo03.h"
#include "platform/data/ClientDataSet.h"

namespace rreo {

namespace {

void setTexto(TDataSet &ds, const char *campo, const QString &valor)
{
    ds.FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
}

} // namespace

// The base class needs the finished message before this object exists, which is why texto is
// static.
EEstruturaXml::EEstruturaXml(const QString &tabela) : EDatabaseError(texto(tabela)) {}

QString EEstruturaXml::texto(const QString &tabela)
{
    return QStringLiteral("Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\r\n"
                          "Exclua o arquivo:\r\n") +
           tabela + QStringLiteral("\r\nSe necessário Digite as informações novamente.");
}

std::vector<LinhaConfAnx3> linhasPadraoConfAnx3(const QString &uf)
{
    return inputs::linhasPadraoAnexo03(uf);
}

void defineCamposConfAnx3(TFieldDefs &defs)
{
    inputs::defineCamposConfDigita(defs);
}

void defineCamposDadosAnx3(TFieldDefs &defs)
{
    inputs::defineCamposDadosDigita(defs);
}

void Cria_Tabela_Conf(IStoredTables &store, TClientDataSet &dataset, const QString &uf)
{
    if (!store.exists(kAnx3Conf)) {
        dataset.Close();
        defineCamposConfAnx3(dataset.FieldDefs());
        dataset.CreateDataSet();
        store.save(kAnx3Conf, dataset);
        dataset.Close();
    }
    // Runs even when the table already existed, so a change of uf takes effect and edits made to
    // the stored list are replaced.
    Carrega_Conf_Padrao(store, dataset, uf);
}

void Grava_Linha_Conf(TClientDataSet &dataset, const LinhaConfAnx3 &linha)
{
    const bool achou = dataset.Locate(QStringLiteral("SEQ"), {linha.seq});
    if (achou) {
        dataset.Edit();
        // Must come before FILTRO is overwritten below, or the previous condition would be lost.
        dataset.FieldByName(QStringLiteral("FILTROANT"))
            ->SetAsString(dataset.FieldByName(QStringLiteral("FILTRO"))->AsString());
    } else {
        dataset.Append();
    }
    setTexto(dataset, "CODRE", linha.codre);
    setTexto(dataset, "RECUR", linha.recur);
    setTexto(dataset, "SIGAPLRF_RO", linha.sigap);
    setTexto(dataset, "NOCAT", linha.nocat);
    dataset.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(linha.seq);
    setTexto(dataset, "TIPO", linha.tipo);
    setTexto(dataset, "TOTAL", linha.total);
    setTexto(dataset, "TPEM", linha.tpem);
    setTexto(dataset, "CALCULO", linha.calculo);
    setTexto(dataset, "FILTRO", linha.filtro);
    dataset.Post();
}

void Carrega_Conf_Padrao(IStoredTables &store, TClientDataSet &dataset, const QString &uf)
{
    dataset.Close();
    try {
        if (!store.load(kAnx3Conf, dataset)) {
            defineCamposConfAnx3(dataset.FieldDefs());
            dataset.CreateDataSet();
        }
        // Without this, going from RO with 29 lines to MS with 27 would leave lines of the old
        // state behind.
        dataset.EmptyDataSet();
        for (const LinhaConfAnx3 &linha : linhasPadraoConfAnx3(uf))
            Grava_Linha_Conf(dataset, linha);
    } catch (const std::exception &) {
        // Drops the half-written record before closing; the save is not reached, so the stored
        // table is unchanged.
        if (dataset.State() == dsEdit || dataset.State() == dsInsert)
            dataset.Cancel();
        dataset.Close();
        throw EEstruturaXml(kAnx3Conf);
    }
    // Outside the try, so a failing save keeps its own exception instead of becoming
    // EEstruturaXml.
    store.save(kAnx3Conf, dataset);
    dataset.Close();
}

void Cria_Tabela_Dados(IStoredTables &store, TClientDataSet &dataset)
{
    if (!store.exists(kAnx3Dados)) {
        dataset.Close();
        defineCamposDadosAnx3(dataset.FieldDefs());
        dataset.CreateDataSet();
        store.save(kAnx3Dados, dataset);
        dataset.Close();
    }
    Atualiza_Dados_Conf(store, dataset);
}

void Atualiza_Dados_Conf(IStoredTables &store, TClientDataSet &dataset)
{
    dataset.Close();
    try {
        if (!store.load(kAnx3Dados, dataset)) {
            defineCamposDadosAnx3(dataset.FieldDefs());
            dataset.CreateDataSet();
        }
        TClientDataSet conf(QStringLiteral("cdsConf"));
        // With no stored line list the loop is skipped and the typed lines are saved back as they
        // were loaded.
        if (store.load(kAnx3Conf, conf)) {
            // Fetched once: the field follows the current record of conf as the loop advances.
            TField *seq = conf.FieldByName(QStringLiteral("SEQ"));
            for (conf.First(); !conf.Eof(); conf.Next()) {
                if (dataset.Locate(QStringLiteral("SEQ"), {seq->AsInteger()}))
                    dataset.Edit();
                else
                    dataset.Append();
                // Only these descriptive fields are copied; the monthly amounts are left out so
                // that typed values survive an update.
                for (const char *campo : {"CODRE", "RECUR", "NOCAT", "TIPO", "TPEM", "CALCULO", "SIGAPLRF_RO"})
                    setTexto(dataset, campo, conf.FieldByName(QString::fromLatin1(campo))->AsString());
                // Needed for an appended line, which has no SEQ yet; on an edited one it rewrites
                // the same number.
                dataset.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(seq->AsInteger());
                dataset.Post();
            }
        }
    } catch (const std::exception &) {
        if (dataset.State() == dsEdit || dataset.State() == dsInsert)
            dataset.Cancel();
        dataset.Close();
        throw EEstruturaXml(kAnx3Dados);
    }
    store.save(kAnx3Dados, dataset);
    dataset.Close();
}

} // namespace rreo

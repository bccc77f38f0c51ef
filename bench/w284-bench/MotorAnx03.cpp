// Annex III's whole calculation as its print run does it — both exercises'
// engine, the printed table's formula passes, the totals and the stored-table
// saves — against the plain grouped read of the postings it reads: RECEIT by
// revenue record, deducted record and month, both exercises at once, as the
// engine reads them.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDate>

#include <future>

using namespace rreo;

namespace {

int calculo(bench::Ambiente &a, int bimestre)
{
    // The line list and typed-data tables exist, as the form keeps them.
    static bool tabelasCriadas = false;
    if (!tabelasCriadas) {
        TClientDataSet conf, dados;
        Cria_Tabela_Conf(a.store, conf, QStringLiteral("SP"));
        if (!a.store.exists(kAnx3Dados))
            Cria_Tabela_Dados(a.store, dados);
        tabelasCriadas = true;
    }
    TRclParametros p;
    p.RCL_UF = QStringLiteral("SP");
    p.RCL_DataInicial = bench::inicioBimestre(a.ano, bimestre);
    p.RCL_DataFinal = bench::fimBimestre(a.ano, bimestre);
    TClientDataSet cdsAnt(QStringLiteral("cdsRCLant")), cds(QStringLiteral("cdsRCL"));
    RclEstatisticas est;
    TRREO_ANX3_RCL::CalculaRCL(&a.anterior, a.atual, a.store, p, a.ano, cdsAnt, cds, nullptr, &est);
    return est.consultas;
}

// One exercise: every group read, each value taken from the row.
qint64 leAgrupado(TSQLConnection &c)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(QStringLiteral("SELECT FICHA, FICHADEDUZ, EXTRACT(MONTH FROM DTLAN) AS MES, SUM(VAREC) AS VAREC"
                                 " FROM RECEIT GROUP BY 1, 2, 3"));
    q.Open();
    qint64 rows = 0;
    double soma = 0;
    for (; !q.Eof(); q.Next()) {
        soma += q.Fields()[3]->AsFloat() + q.Fields()[2]->AsInteger() + q.Fields()[1]->AsInteger() +
                q.Fields()[0]->AsInteger();
        ++rows;
    }
    q.Close();
    return soma == -1 ? 0 : rows; // the sum keeps the reads from being dropped
}

qint64 piso(bench::Ambiente &a, int)
{
    auto f = std::async(std::launch::async, [&] { return leAgrupado(a.anterior); });
    const qint64 n = leAgrupado(a.atual);
    return n + f.get();
}

const bool registrado = bench::registraMotor({"anx3", {}, calculo, piso, QStringLiteral("RREO3"), {}});

} // namespace

// w284-bench --exporta siconfi: the DCA line tables of the exercise (court
// chart) and the demo SICONFI workbook filled from them, on the bench's demo
// installation; the tables' and the workbook's seconds printed apart.

#include "Exportacoes.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/PlanilhaSiconfi.h"
#include "exports/siconfi/Relacionamentos.h"
#include "platform/workbook/Workbook.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Constructed during static initialisation, so the name can be looked up once main runs. The
// option list is left unnamed because this export reads none of it.
const bench::RegistroExportaBench registro(QStringLiteral("siconfi"), [](const QStringList &,
                                                                         const bench::InstalacaoExporta &inst) {
    const auto conexao = bench::ConectaBanco(inst);
    TSQLConnection &c = *conexao;
    QTemporaryDir dir;
    // The exercise comes from the last four characters of the file's base name: ZORV2013.FDB gives
    // "2013", hence 2013. A name ending in letters would give 0.
    const int ano = QFileInfo(inst.banco).completeBaseName().right(4).toInt();
    // Written before the timer starts, so the making of the demo workbook counts in neither
    // figure.
    const QString modelo = siconfi::EscrevePlanilhaDemo(c, ano, dir.path());

    QElapsedTimer t;
    t.start();
    siconfi::EstatisticasDCA est;
    const siconfi::TabelasDCA tabelas = siconfi::TGeraDCA::Calcula(c, ano, true, &est);
    rreo::TMemoryStoredTables store;
    siconfi::TGeraDCA::Grava(store, tabelas);
    const double sTabelas = double(t.nsecsElapsed()) / 1e9;

    // From here t spans the check, the reading, the filling and the saving, while parte times the
    // first two within it. Those two figures are already inside the workbook's seconds, so the
    // total adds sTabelas and sPlanilha and nothing else.
    t.restart();
    QElapsedTimer parte;
    parte.start();
    const siconfi::ResultadoVerificacao v = siconfi::VerificaRelacionamentos(c, ano, true);
    const double sVerifica = double(parte.nsecsElapsed()) / 1e9;
    parte.restart();
    const siconfi::DadosPlanilha d = siconfi::LeDadosPlanilha(c, tabelas, ano, true);
    const double sRazao = double(parte.nsecsElapsed()) / 1e9;
    w284::workbook::Workbook wb(modelo);
    const siconfi::ResultadoPlanilha r = siconfi::PreenchePlanilha(wb, d);
    wb.saveAs(siconfi::CaminhoCopiaPreenchida(modelo));
    const double sPlanilha = double(t.nsecsElapsed()) / 1e9;
    c.Close();

    int celulas = 0;
    for (const auto &[f, n] : r.celulas)
        celulas += n;
    std::printf("exporta_siconfi_verificacao_s: %.3f\nexporta_siconfi_razao_s: %.3f\n", sVerifica, sRazao);
    std::printf("exporta_siconfi_tabelas_s: %.3f\nexporta_siconfi_consultas: %d\nexporta_siconfi_linhas: %zu\n"
                "exporta_siconfi_planilha_s: %.3f\nexporta_siconfi_celulas: %d\nexporta_siconfi_total_s: %.3f\n",
                sTabelas, est.consultas, tabelas.receita.size() + tabelas.despesa.size() + tabelas.patrimonial.size(),
                sPlanilha, celulas, sTabelas + sPlanilha);
    // A failed check only adds its message after the figures; the tables and the workbook have
    // been produced by then, and the result stays 0.
    if (!v.ok)
        std::printf("exporta_siconfi_verificacao: %s\n", v.mensagem.toLocal8Bit().constData());
    return 0;
});

} // namespace

// w284-bench --exporta tcems --tipo QUA --ref 3: the TCE-MS transparency file
// on the demo installation made an MS entity, with the demo layouts.

#include "Exportacoes.h"

#include "exports/tcems/FerramentaMS.h"
#include "exports/tcems/LayoutsDemoMS.h"
#include "rgf/frame/UMenuRGF.h"
#include "sqlset/SQLConnection.h"

#include <QTextStream>

#include <cstdio>

namespace {

const bench::RegistroExportaBench registro(QStringLiteral("tcems"), [](const QStringList &args,
                                                                       const bench::InstalacaoExporta &inst) {
    bench::ConectaBanco(inst)->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'MS'"));
    tcems::GravaLayoutsDemoMS(inst.dados + QStringLiteral("TABDEF"));
    rgf::RegistraRGF();
    tcems::TemposExportacaoMS tempos;
    const double cpu = bench::SegundosCpuProcesso();
    const int r = bench::ExecutaFerramenta(args, [&tempos](const QStringList &a, QTextStream &out, QTextStream &err) {
        return tcems::ExecutaExportacaoMS(a, out, err, &tempos);
    });
    bench::ImprimeAnexos("tcems", rreo::AnexosSimultaneos(), tempos.anexos, tempos.execucoes, bench::SegundosCpuProcesso() - cpu);
    std::printf("exporta_tcems_escrita_s: %.3f\n", tempos.escrita);
    return r;
});

} // namespace

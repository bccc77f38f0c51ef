// w284-bench --exporta tcems --tipo QUA --ref 3: the TCE-MS transparency file
// on the demo installation made an MS entity, with the demo layouts.

#include "Exportacoes.h"

#include "exports/tcems/FerramentaMS.h"
#include "exports/tcems/LayoutsDemoMS.h"
#include "rgf/frame/UMenuRGF.h"
#include "sqlset/SQLConnection.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const bench::RegistroExportaBench registro(QStringLiteral("tcems"), [](const QStringList &args,
                                                                       const bench::InstalacaoExporta &inst) {
    {
        TSQLConnection c;
        c.SetConnectionName(QStringLiteral("FBConnection"));
        c.SetDriverName(QStringLiteral("Firebird"));
        c.Params.SetValue(QStringLiteral("Database"), inst.banco);
        c.Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        c.LoginPrompt = false;
        c.Open();
        c.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'MS'"));
        c.Close();
    }
    tcems::GravaLayoutsDemoMS(inst.dados + QStringLiteral("TABDEF"));
    rgf::RegistraRGF();
    QTemporaryDir saida;
    QStringList a = args;
    if (!a.contains(QStringLiteral("--saida")))
        a << QStringLiteral("--saida") << saida.path();
    QTextStream out(stdout), err(stderr);
    tcems::TemposExportacaoMS tempos;
    const int r = tcems::ExecutaExportacaoMS(a, out, err, &tempos);
    out.flush();
    err.flush();
    std::printf("exporta_tcems_anexos_s: %.3f\nexporta_tcems_escrita_s: %.3f\n", tempos.anexos, tempos.escrita);
    return r;
});

} // namespace

// w284-bench --exporta sigap --tipo BIM --ref 6: the TCE-RO SIGAP files on the
// demo installation made an RO entity, with the demo's publication records.

#include "Exportacoes.h"

#include "exports/sigap/FerramentaSigap.h"
#include "rgf/frame/UMenuRGF.h"
#include "sqlset/demo/DemoSigap.h"
#include "sqlset/fb/FbClient.h"
#include "sqlset/SQLConnection.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const bench::RegistroExportaBench registro(QStringLiteral("sigap"), [](const QStringList &args,
                                                                       const bench::InstalacaoExporta &inst) {
    QString ano;
    {
        TSQLConnection c;
        c.SetConnectionName(QStringLiteral("FBConnection"));
        c.SetDriverName(QStringLiteral("Firebird"));
        c.Params.SetValue(QStringLiteral("Database"), inst.banco);
        c.Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        c.LoginPrompt = false;
        c.Open();
        c.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'RO'"));
        c.ExecuteDirect(QStringLiteral("DELETE FROM XMLFORFILES WHERE NOMEARQUIVO IN ('PUBLICACAOSIGAP2013.XML', "
                                       "'PROJECAOSIGAP2013.XML')"));
        c.Close();
    }
    {
        fb::ConnectParams p;
        p.database = inst.banco;
        fb::Attachment att = fb::Attachment::attach(p);
        const QString nome = inst.banco.section(QLatin1Char('/'), -1);
        sqlset::demo::writeSigapRO(att, nome.mid(4, 4).toInt(), QStringLiteral("RO"));
        att.detach();
    }
    rgf::RegistraRGF();
    QTemporaryDir saida;
    QStringList a = args;
    if (!a.contains(QStringLiteral("--saida")))
        a << QStringLiteral("--saida") << saida.path();
    QTextStream out(stdout), err(stderr);
    sigap::MedidasSigap tempos;
    const int r = sigap::ExecutaFerramentaSigap(a, out, err, &tempos);
    out.flush();
    err.flush();
    std::printf("exporta_sigap_anexos_s: %.3f\nexporta_sigap_escrita_s: %.3f\n", tempos.anexos, tempos.escrita);
    return r;
});

} // namespace

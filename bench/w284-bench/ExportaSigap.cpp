// w284-bench --exporta sigap --tipo BIM --ref 6: the TCE-RO SIGAP files on the
// demo installation made an RO entity, with the demo's publication records.

#include "Exportacoes.h"

#include "exports/sigap/FerramentaSigap.h"
#include "rgf/frame/UMenuRGF.h"
#include "sqlset/demo/DemoSigap.h"
#include "sqlset/fb/FbClient.h"
#include "sqlset/SQLConnection.h"

#include <QTextStream>

#include <cstdio>

namespace {

const bench::RegistroExportaBench registro(QStringLiteral("sigap"), [](const QStringList &args,
                                                                       const bench::InstalacaoExporta &inst) {
    QString ano;
    {
        // The block destroys this connection before the next one attaches to the same database
        // through the client layer.
        auto c = bench::ConectaBanco(inst);
        c->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'RO'"));
        c->ExecuteDirect(QStringLiteral("DELETE FROM XMLFORFILES WHERE NOMEARQUIVO IN ('PUBLICACAOSIGAP2013.XML', "
                                       "'PROJECAOSIGAP2013.XML')"));
    }
    {
        fb::ConnectParams p;
        p.database = inst.banco;
        fb::Attachment att = fb::Attachment::attach(p);
        const QString nome = inst.banco.section(QLatin1Char('/'), -1);
        // Skips the four-letter prefix of the file name and takes the next four characters:
        // ZORV2013.FDB gives 2013. The path must use forward slashes, since the name is cut at the
        // last one.
        sqlset::demo::writeSigapRO(att, nome.mid(4, 4).toInt(), QStringLiteral("RO"));
        att.detach();
    }
    rgf::RegistraRGF();
    sigap::MedidasSigap tempos;
    // Read after the database has been prepared, so the difference printed below covers the
    // export's processor time and not the updates above.
    const double cpu = bench::SegundosCpuProcesso();
    // The lambda may hold tempos by reference because ExecutaFerramenta calls it before returning;
    // the figures are read afterwards.
    const int r = bench::ExecutaFerramenta(args, [&tempos](const QStringList &a, QTextStream &out, QTextStream &err) {
        return sigap::ExecutaFerramentaSigap(a, out, err, &tempos);
    });
    bench::ImprimeAnexos("sigap", rreo::AnexosSimultaneos(), tempos.anexos, tempos.execucoes, bench::SegundosCpuProcesso() - cpu);
    std::printf("exporta_sigap_escrita_s: %.3f\n", tempos.escrita);
    return r;
});

} // namespace

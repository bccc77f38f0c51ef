/*
 * Keeps the table of exports by name and the helpers they share. Registrar objects in the exports'
 * own source files fill the table during static initialisation, and ExecutaExporta later looks a
 * name up and hands the arguments and the installation to the callable found. That callable can
 * open the database, run its tool through ExecutaFerramenta and pass the measured times to
 * ImprimeAnexos. The table is the only state kept between calls.
 */
#include "Exportacoes.h"

#include "rreo/frame/AnexosSimultaneos.h"
#include "sqlset/SQLConnection.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>

namespace bench {

namespace {

// A function-local static is built on first use. Registrars in other source files run in no fixed
// order, so a plain global map might not exist yet when the first of them inserts.
QMap<QString, ExecutaExportaBench> &registro()
{
    static QMap<QString, ExecutaExportaBench> r;
    return r;
}

} // namespace

std::unique_ptr<TSQLConnection> ConectaBanco(const InstalacaoExporta &inst)
{
    auto c = std::make_unique<TSQLConnection>();
    c->SetConnectionName(QStringLiteral("FBConnection"));
    c->SetDriverName(QStringLiteral("Firebird"));
    c->Params.SetValue(QStringLiteral("Database"), inst.banco);
    c->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c->LoginPrompt = false;
    c->Open();
    return c;
}

int ExecutaFerramenta(const QStringList &args, const EntradaFerramenta &executa)
{
    QTemporaryDir saida;
    QStringList a = args;
    if (!a.contains(QStringLiteral("--saida")))
        a << QStringLiteral("--saida") << saida.path();
    QTextStream out(stdout), err(stderr);
    const int r = executa(a, out, err);
    out.flush();
    err.flush();
    return r;
}

double SegundosCpuProcesso()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    // Whole seconds and microseconds are summed apart: 1.6 s of user and 0.7 s of system time give
    // 1 + 1300000 / 1e6 = 2.3.
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

void ImprimeAnexos(const char *nome, int simultaneas, double anexos, const std::vector<rreo::MedidaExecucao> &execucoes,
                   double cpuProcesso)
{
    double soma = 0, somaCpu = 0;
    for (const rreo::MedidaExecucao &m : execucoes) {
        soma += m.segundos;
        somaCpu += m.segundosCpu;
    }
    // With runs of 4 s and 5 s inside 6 s of wall time the ratio is 6 / 9 = 0.67. With no runs the
    // sum is 0 and 0.00 is printed instead of dividing.
    std::printf("exporta_%s_simultaneas: %d\nexporta_%s_anexos_s: %.3f\nexporta_%s_soma_anexos_s: %.3f\n"
                "exporta_%s_razao: %.2f\nexporta_%s_soma_anexos_cpu_s: %.3f\nexporta_%s_processo_cpu_s: %.3f\n",
                nome, simultaneas, nome, anexos, nome, soma, nome, soma > 0 ? anexos / soma : 0.0, nome, somaCpu, nome,
                cpuProcesso);
    for (const rreo::MedidaExecucao &m : execucoes)
        std::printf("exporta_%s_%s_s: %.3f\n", nome, m.codigo.toLower().toLocal8Bit().constData(), m.segundos);
}

RegistroExportaBench::RegistroExportaBench(const QString &nome, ExecutaExportaBench executa)
{
    // The name must be given in lower case, because the lookup lowers the requested one. A second
    // registration under the same name replaces the first.
    registro().insert(nome, std::move(executa));
}

int ExecutaExporta(const QString &nome, const QStringList &args, const InstalacaoExporta &inst)
{
    const auto it = registro().constFind(nome.toLower());
    if (it == registro().constEnd()) {
        std::fprintf(stderr, "w284-bench: exportação desconhecida: \"%s\" (%s).\n", nome.toLocal8Bit().constData(),
                     registro().keys().join(QStringLiteral(", ")).toLocal8Bit().constData());
        return 2;
    }
    return (*it)(args, inst);
}

} // namespace bench

#pragma once
// w284-bench --exporta NAME [the export's options]: one export run headless
// on the bench's copy of the demo installation, the annex prints' seconds and
// the writing's seconds printed apart. One source file per export.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTextStream;
class TSQLConnection;

namespace rreo {
struct MedidaExecucao;
}

namespace bench {

struct InstalacaoExporta {
    QString config;    // configuration folder (W284_CONFIG_DIR is set to it)
    QString dados;     // base folder (ARQ<year>/ZORV<year>.FDB, TABDEF/)
    QString banco;     // the exercise's database file
};

// The installation's database, open (embedded, as SYSDBA).
std::unique_ptr<TSQLConnection> ConectaBanco(const InstalacaoExporta &inst);

// Runs an export's tool entry into a throw-away folder unless the request
// names one (--saida), its output flushed before the bench prints its figures.
using EntradaFerramenta = std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)>;
int ExecutaFerramenta(const QStringList &args, const EntradaFerramenta &executa);

// The processor seconds (user and system) this process has used so far.
double SegundosCpuProcesso();

// The annex runs' figures of an export, "exporta_<nome>_...": how many ran at
// once, the wall time from the first start to the last end, the sum of the
// runs' own times and their ratio (wall ÷ sum; 1 when they ran one after the
// other), the runs' own processor time and the process's over the export,
// then each run's own seconds.
void ImprimeAnexos(const char *nome, int simultaneas, double anexos, const std::vector<rreo::MedidaExecucao> &execucoes,
                   double cpuProcesso);

using ExecutaExportaBench = std::function<int(const QStringList &args, const InstalacaoExporta &inst)>;

// Result: 0 done, 1 failed, 2 unknown export or wrong request.
int ExecutaExporta(const QString &nome, const QStringList &args, const InstalacaoExporta &inst);

// Registers an export (from its own source file, at start).
struct RegistroExportaBench {
    RegistroExportaBench(const QString &nome, ExecutaExportaBench executa);
};

} // namespace bench

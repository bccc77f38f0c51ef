// w284-exporta ... siconfi --planilha FILE [--saida DIR]: the DCA line tables
// rebuilt, the relationship checks, and the treasury workbook's copy filled.

#include "Subcomandos.h"

#include "exports/siconfi/ExecucaoDCA.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/InterfaceLote.h"
#include "shell/BaseDados.h"
#include "shell/ConexaoBanco.h"

#include <QDir>
#include <QTextStream>

#include <memory>

namespace {

const QString kUso = QStringLiteral("siconfi --planilha ARQUIVO [--saida PASTA]");

int executa(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString planilha, saida;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        QString *destino = a == QLatin1String("--planilha") ? &planilha : a == QLatin1String("--saida") ? &saida : nullptr;
        if (!destino || i + 1 >= args.size()) {
            err << "w284-exporta: opção desconhecida ou sem valor: \"" << a << "\".\nuso: w284-exporta [--config PASTA] " << kUso
                << "\n";
            return 2;
        }
        *destino = args.at(++i);
    }
    if (planilha.isEmpty()) {
        err << "w284-exporta: informe a planilha (--planilha).\n";
        return 2;
    }
    if (!saida.isEmpty() && !QDir().mkpath(saida)) {
        err << "w284-exporta: não foi possível criar a pasta de saída \"" << saida << "\".\n";
        return 2;
    }
    rreo::TInterfaceLote ui;  // every message of the run is recorded
    const std::unique_ptr<Tdm> modulo = exporta::ConectaModulo(ui, err);
    if (!modulo)
        return 1;
    TSQLConnection &c = modulo->Conexao;
    const bool usaTce = siconfi::UsaPlanoTceDe(c);
    if (usaTce && !siconfi::TemBalancete14(c)) {
        err << "w284-exporta: " << siconfi::MensagemSemBalancete14() << "\n";
        return 1;
    }
    siconfi::OpcoesDCA o;
    o.exportar = true;
    o.recalcular = true;
    o.planilha = QDir::current().absoluteFilePath(planilha);
    o.pastaSaida = saida.isEmpty() ? QString() : QDir::current().absoluteFilePath(saida);
    rreo::TTabelasTdm tabelas;
    siconfi::UiSemJanelaDCA lote;
    const siconfi::ResultadoDCA r = siconfi::ExecutaDCA(c, tabelas, usaTce, modulo->PLANO_PCASP(), o, lote);
    if (!r.concluido || !r.exportacao) {
        exporta::EscreveMensagens(ui, err);
        err << "w284-exporta: a planilha do SICONFI não foi preenchida.\n";
        return 1;
    }
    ui.limpaMensagens();  // the closing notes are for a user at the workbook
    out << "Planilha: " << QDir::toNativeSeparators(r.exportacao->copia) << "\n";
    for (const auto &[folha, n] : r.exportacao->resultado.celulas)
        out << folha << ": " << n << " células\n";
    out.flush();
    return 0;
}

const exporta::RegistroSubcomando registro(QStringLiteral("siconfi"), kUso, executa);

} // namespace

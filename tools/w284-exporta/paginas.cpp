// w284-exporta ... paginas: the publication pages of the "Paginas" button
// over the PDFs in the exercise's publication folder, without the browser.

#include "Subcomandos.h"

#include "exports/siconfi/PaginasPublicacao.h"
#include "rreo/frame/InterfaceLote.h"
#include "shell/BaseDados.h"

#include <QDir>
#include <QTextStream>

#include <memory>

namespace {

const QString kUso = QStringLiteral("paginas");

int executa(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty()) {
        err << "w284-exporta: opção desconhecida: \"" << args.first() << "\".\nuso: w284-exporta [--config PASTA] " << kUso << "\n";
        return 2;
    }
    rreo::TInterfaceLote ui;  // every message of the run is recorded
    const std::unique_ptr<Tdm> modulo = exporta::ConectaModulo(ui, err);
    if (!modulo)
        return 1;
    siconfi::ResultadoPaginas r;
    try {
        r = siconfi::GeradorDaInstalacao().Executa();
    } catch (const std::exception &e) {
        exporta::EscreveMensagens(ui, err);
        err << "w284-exporta: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    exporta::EscreveMensagens(ui, err);
    for (const QString &p : r.escritas)
        out << "Página: " << QDir::toNativeSeparators(p) << "\n";
    for (const QString &b : r.banners)
        out << "Imagem: " << QDir::toNativeSeparators(b) << "\n";
    out.flush();
    if (!r.abreNavegador) {
        err << "w284-exporta: as páginas do exercício não foram geradas.\n";
        return 1;
    }
    return 0;
}

const exporta::RegistroSubcomando registro(QStringLiteral("paginas"), kUso, executa);

} // namespace

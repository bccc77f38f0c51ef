/*
 * Shows a finished statement on screen and writes its import text file, both through the run's
 * context. `destino` tells the caller the outcome of the writing: it is cleared on entry and
 * filled only by the callback given to gravaArquivo. A failed write ends in EAbort, so steps that
 * depend on the file belong after the call.
 */
#include "rgf/frame/PublicacaoRGF.h"
#include "platform/medida/Etapas.h"

#include "rgf/frame/ArquivosRGF.h"
#include "rreo/frame/FimImpressao.h"

#include "platform/data/DataSet.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Messages.h"

#include "shell/EstadoPrincipal.h"
#include "shell/Rotinas.h"
#include "shell/ConfigPastas.h"
#include "shell/SaidaRelatorio.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace rgf {

void VisualizaRelatorioRGF(rreo::TContextoAnexo &ctx, rreo::IAnnexUi &ui, std::shared_ptr<const rpt::Document> doc,
                           const QString &pdf)
{
    ui.fechaAguarde();
    // A local copy, so the zoom, the maximised window and the PDF name apply to this preview only.
    ConfiguracaoVisualizacao v = CONFIGURACAO_VISUALIZACAO();
    v.zoomPercentual = 95;
    v.maximizada = true;
    v.arquivoPdf = rreo::PdfOferecido(ctx, pdf);
    ui.visualiza(std::move(doc), v);
}

void GravaArquivoTextoRGF(rreo::TContextoAnexo &ctx, int anexo, const QDate &dataFinal, QString &destino,
                          const std::function<QStringList()> &registros)
{
    // Needs its name: an unnamed temporary would be destroyed at once instead of lasting until the
    // function returns.
    const w284::medida::Escopo etapa(w284::medida::Etapa::Arquivo);
    destino.clear();
    if (!ctx.exportaLrf())
        return;
    const std::optional<QString> pasta = ctx.pastaExportacao();
    const QString texto = pasta ? pasta->trimmed() : QString();
    // No folder set, a blank one and one that does not exist all end quietly here, before any
    // records are gathered.
    if (texto.isEmpty() || !QFileInfo(CAMINHO_LOCAL(texto)).isDir())
        return;
    const QStringList linhas = registros();
    const QString cabecalho = CabecalhoPublicaRGF(ctx.dadosCabecalhoPublica(ctx.entidadeSelecionada()), dataFinal,
                                                  QDateTime::currentDateTime(),
                                                  [](const QString &aviso) { w284::ui::aviso(aviso); });
    const QString arquivo = CaminhoArquivoRGF(texto, anexo);
    try {
        // `destino` is captured by reference, so the caller's string must live until the callback
        // has run; `arquivo` is copied.
        ctx.gravaArquivo(arquivo, TextoArquivoRGF(cabecalho, linhas), [arquivo, &destino] {
            destino = arquivo;
            w284::ui::message(w284::ui::MessageKind::Informacao, QStringLiteral("Arquivo Gerado Com Sucesso!\r\n") + arquivo,
                              w284::ui::mbOK, QStringLiteral("Exportação de Arquivos"));
        });
    } catch (const w284::io::FileWriteError &e) {
        w284::ui::message(w284::ui::MessageKind::Erro,
                          QStringLiteral("O arquivo de importação ") + NomeArquivoRGF(anexo) +
                              QStringLiteral(" não foi gerado.\r\r") + QString::fromUtf8(e.what()),
                          w284::ui::mbOK, QStringLiteral("Exportação de Arquivos"));
        // The run stores nothing without the file it owes the entity.
        throw EAbort();
    }
}

} // namespace rgf

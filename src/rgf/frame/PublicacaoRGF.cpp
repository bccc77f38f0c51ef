#include "rgf/frame/PublicacaoRGF.h"

#include "rgf/frame/ArquivosRGF.h"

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

QString GravaArquivoTextoRGF(rreo::TContextoAnexo &ctx, int anexo, const QDate &dataFinal,
                             const std::function<QStringList()> &registros)
{
    if (!ctx.exportaLrf())
        return QString();
    const std::optional<QString> pasta = ctx.pastaExportacao();
    const QString texto = pasta ? pasta->trimmed() : QString();
    if (texto.isEmpty() || !QFileInfo(CAMINHO_LOCAL(texto)).isDir())
        return QString();
    const QStringList linhas = registros();
    const QString cabecalho = CabecalhoPublicaRGF(ctx.dadosCabecalhoPublica(ctx.entidadeSelecionada()), dataFinal,
                                                  QDateTime::currentDateTime(),
                                                  [](const QString &aviso) { w284::ui::aviso(aviso); });
    QString arquivo;
    try {
        arquivo = EscreveArquivoRGF(texto, anexo, cabecalho, linhas);
    } catch (const w284::io::FileWriteError &e) {
        w284::ui::message(w284::ui::MessageKind::Erro,
                          QStringLiteral("O arquivo de importação ") + NomeArquivoRGF(anexo) +
                              QStringLiteral(" não foi gerado.\r\r") + QString::fromUtf8(e.what()),
                          w284::ui::mbOK, QStringLiteral("Exportação de Arquivos"));
        return QString();
    }
    w284::ui::message(w284::ui::MessageKind::Informacao, QStringLiteral("Arquivo Gerado Com Sucesso!\r\n") + arquivo,
                      w284::ui::mbOK, QStringLiteral("Exportação de Arquivos"));
    return arquivo;
}

} // namespace rgf

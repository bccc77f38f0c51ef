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

void PublicaPdf(rreo::TContextoAnexo &ctx, const rreo::CabecalhoAnexo &cab, const rpt::Document &doc,
                const QString &nome, const PortalPdf &portal, QString &pdf)
{
    const QString exercicio = ExercicioPublicacao.isEmpty() ? cab.exercicio : ExercicioPublicacao;
    const QString arquivo = INCLUI_BARRA(ctx.pastaPdf(exercicio)) + nome;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não é possível criar o diretório: %1").arg(pasta).toStdString());
    IMPRIME_ARQUIVO(doc, QStringLiteral("PDF"), arquivo);
    pdf = arquivo;
    PublicacaoPortal pub;
    pub.exercicio = cab.exercicio;
    pub.entidade = cab.empresa;
    pub.grupo = portal.grupo;
    pub.subgrupo = portal.subgrupo;
    pub.codigoRel = portal.codigo;
    pub.relatorio = portal.relatorio;
    pub.periodo = portal.periodo;
    pub.arquivo = arquivo;
    ctx.publica(pub);
}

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

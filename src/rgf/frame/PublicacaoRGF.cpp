#include "rgf/frame/PublicacaoRGF.h"

#include "shell/EstadoPrincipal.h"
#include "shell/Rotinas.h"
#include "shell/SaidaRelatorio.h"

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

} // namespace rgf

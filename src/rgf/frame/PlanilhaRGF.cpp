/*
 * Decides whether a print run goes on to fill the workbook, through tests in a fixed order that
 * ends at the first one not met. That result is empty and converts to false; a missing spreadsheet
 * program throws instead.
 */
#include "rgf/frame/PlanilhaRGF.h"

#include "platform/ui/Messages.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"

#include <QFileInfo>

#include <stdexcept>

namespace rgf {

PlanilhaMaranhao EscolhePlanilhaMaranhao(const rreo::CabecalhoAnexo &cab, rreo::IAnnexUi &ui)
{
    using w284::ui::MessageKind;
    if (cab.est != QLatin1String("MA"))
        return {};
    const QString caminho = ui.caminhoPlanilha().trimmed();
    if (caminho.isEmpty())
        return {};
    const int r = w284::ui::message(MessageKind::Confirmacao, rreo::kPerguntaPlanilha, w284::ui::mbYes | w284::ui::mbNo,
                                    QStringLiteral("Atenção"));
    if (r != w284::ui::mrYes)
        return {};
    // The path that is checked is also the one returned, so the caller opens the same file.
    const QString local = CAMINHO_LOCAL(caminho);
    if (!QFileInfo(local).isFile()) {
        w284::ui::message(MessageKind::Erro, rreo::kPlanilhaNaoExiste, w284::ui::mbOK, QStringLiteral("Atenção"));
        return {};
    }
    // Asked for last, so a run that will not fill the workbook never fails for want of a program.
    rreo::IWorkbookFiller *w = ui.planilha();
    if (!w)
        throw std::runtime_error("Não há programa de planilhas disponível para preencher a planilha do TCE.");
    return {w, local};
}

} // namespace rgf

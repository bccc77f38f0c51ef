// How a print run of any statement ends: a cancelled run quietly, an error told with the
// wait form closed, the bar back to 0 and the hourglass gone in every case,
// and the form closed only by a completed run that an export drives.

#include "platform/data/DataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/FimImpressao.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace rreo;

namespace {

struct UiRegistro : rreo::IAnnexUi {
    QStringList eventos;
    void mostraAguarde(const QString &) override { eventos << QStringLiteral("aguarde"); }
    void fechaAguarde() override { eventos << QStringLiteral("fecha-aguarde"); }
    void visualiza(std::shared_ptr<const rpt::Document>, const ConfiguracaoVisualizacao &) override {}
    void fechaFormulario() override { eventos << QStringLiteral("fecha-form"); }
    void focaPeriodo() override {}
    QString caminhoPlanilha() override { return {}; }
    rreo::IWorkbookFiller *planilha() override { return nullptr; }
    void cursorOcupado(bool o) override { eventos << (o ? QStringLiteral("cursor") : QStringLiteral("sem-cursor")); }
    void progresso(int p, int t) override { eventos << QStringLiteral("progresso %1/%2").arg(p).arg(t); }
};

} // namespace

TEST(ExecutaImpressao, EveryEndingOfARun)
{
    struct Caso {
        const char *nome;
        int tag;
        std::function<bool()> corpo;
        bool concluido;
        bool avisado; // the error told to the user
        QStringList eventos;
    };
    const QStringList fim = {QStringLiteral("fecha-aguarde"), QStringLiteral("progresso 0/45"), QStringLiteral("sem-cursor")};
    const QStringList erro = QStringList{QStringLiteral("fecha-aguarde")} + fim;
    const std::vector<Caso> casos = {
        {"completed from the list", 0, [] { return true; }, true, false, fim},
        {"completed by an export", 2, [] { return true; }, true, false, fim + QStringList{QStringLiteral("fecha-form")}},
        {"incomplete export", 2, [] { return false; }, false, false, fim},
        {"completed by a TCE-MS four-month export", 1, [] { return true; }, true, false, fim},
        {"cancelled", 2, []() -> bool { throw EAbort(); }, false, false, fim},
        {"database error", 2, []() -> bool { throw EDatabaseError(QStringLiteral("falha de teste na consulta")); }, false, true,
         erro},
        {"other error", 0, []() -> bool { throw std::runtime_error("falha de teste"); }, false, true, erro},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
        w284::ui::ScopedMessageSink sink{mensagens};
        UiRegistro ui;
        EXPECT_EQ(ExecutaImpressao(ui, c.tag, 45, c.corpo), c.concluido);
        EXPECT_EQ(ui.eventos, c.eventos);
        const QString texto = mensagens->texts().join(QLatin1Char('\n'));
        if (c.avisado)
            EXPECT_TRUE(texto.contains(QStringLiteral("falha de teste"))) << texto.toStdString();
        else
            EXPECT_EQ(mensagens->count(), 0u) << texto.toStdString();
    }
}

TEST(ExecutaImpressao, ExportTagIsReadOnceTheWorkIsDone)
{
    UiRegistro ui;
    int tag = 0;
    EXPECT_TRUE(ExecutaImpressao(ui, tag, 10, [&] {
        tag = 2; // the run learnt it was driven by an export
        return true;
    }));
    EXPECT_TRUE(ui.eventos.contains(QStringLiteral("fecha-form")));
}

#pragma once
// The annex forms' UI in a batch run (the headless print tool, the TCE-MS and
// SIGAP exports run without a user): nothing is shown, every message is
// recorded, and every question gets the answer a batch gives — the box's
// default button, else No (or Cancel) where offered, so a run never agrees
// to anything on nobody's behalf. No widgets.
//
// While an instance lives, its recorder is the program's message sink (the
// previous sink comes back when it ends).

#include "rreo/frame/AnnexRun.h"

#include "platform/ui/Messages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace rreo {

class TInterfaceLote : public IAnnexUi {
public:
    struct Mensagem {
        w284::ui::MessageKind tipo;
        QString titulo;
        QString texto;
        int resposta; // the modal result given
    };

    TInterfaceLote();
    ~TInterfaceLote() override;
    TInterfaceLote(const TInterfaceLote &) = delete;
    TInterfaceLote &operator=(const TInterfaceLote &) = delete;

    // Every message of the run, in order.
    const std::vector<Mensagem> &mensagens() const;
    // The texts of the error boxes ("Erro"): a batch run that showed one failed.
    QStringList erros() const;
    // Messages as one line each, "[Título] texto" (line breaks as blanks).
    static QString linha(const Mensagem &m);
    void limpaMensagens();

    // Optional: told of each progress position (the tool stays quiet by default).
    std::function<void(int posicao, int total)> aoProgredir;

    // What the run did with the form.
    int visualizacoes = 0;
    int fechamentos = 0;
    std::shared_ptr<const rpt::Document> ultimoDocumento;
    QStringList aguarde; // captions of the wait form

    // --- IAnnexUi
    void mostraAguarde(const QString &texto) override { aguarde << texto; }
    void fechaAguarde() override {}
    void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &) override;
    void fechaFormulario() override { ++fechamentos; }
    void focaPeriodo() override {}
    // No RREO list is open: no workbook path, no workbook automation.
    QString caminhoPlanilha() override { return {}; }
    IWorkbookFiller *planilha() override { return nullptr; }
    void progresso(int posicao, int total) override;
    bool emLote() const override { return true; }

private:
    class Registro;
    std::shared_ptr<Registro> m_registro;
    std::unique_ptr<w284::ui::ScopedMessageSink> m_sink;
};

} // namespace rreo

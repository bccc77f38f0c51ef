#pragma once
// What the print-run tests of RGF annexes II and III share: the program's
// context with its files in a temporary folder (every portal offer accepted
// and counted), a UI that keeps the previewed document and counts the form's
// closings, and the text of a written PDF.

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/IWorkbookFiller.h"

#include <QProcess>
#include <QString>

namespace testrgf0203 {

class Contexto : public rreo::TContextoTdm {
public:
    explicit Contexto(QString raiz) : raiz(std::move(raiz)) {}
    QString raiz;
    int publicacoes = 0;
    QString pastaPdf(const QString &) override { return raiz + QStringLiteral("/PDF/"); }
    bool exportaLrf() override { return true; }
    std::optional<QString> pastaExportacao() override { return raiz; }
    bool publica(const PublicacaoPortal &) override
    {
        ++publicacoes;
        return true;
    }
};

struct Ui : rreo::IAnnexUi {
    int visualizacoes = 0, fechamentos = 0;
    std::shared_ptr<const rpt::Document> doc;
    void mostraAguarde(const QString &) override {}
    void fechaAguarde() override {}
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &) override
    {
        ++visualizacoes;
        doc = std::move(d);
    }
    void fechaFormulario() override { ++fechamentos; }
    void focaPeriodo() override {}
    QString caminhoPlanilha() override { return {}; }
    rreo::IWorkbookFiller *planilha() override { return nullptr; }
};

inline QString textoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testrgf0203

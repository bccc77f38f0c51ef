#pragma once
// The court workbook of Maranhão as the annex forms fill it: open the user's
// workbook, pick a sheet, set named cells, and leave the result to the user
// (nothing is cleared; cells not written keep their content).
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace rreo {

class TContextoAnexo;

class IWorkbookFiller {
public:
    virtual ~IWorkbookFiller() = default;
    // Opens the workbook at the path. Throws std::runtime_error with a
    // Portuguese message when it cannot (missing, locked, not a workbook, or
    // the old .xls format that must first be saved as .xlsx).
    virtual void abre(const QString &caminho) = 0;
    // Sheet by its 1-based index.
    virtual void selecionaPlanilha(int indice) = 0;
    // Cell by name ("A3", "B12"): text stays text, numbers stay numbers.
    virtual void escreve(const QString &celula, const QVariant &valor) = 0;
    // Hands the filled workbook to the user: its copy is written as the run
    // writes its files (TContextoAnexo::gravaArquivo) and opened once it is
    // in place.
    virtual void conclui(TContextoAnexo &ctx) = 0;
};

// The program's workbook automation, set at start by whoever provides one;
// without it the workbook step reports that none is available.
using FabricaPlanilha = std::function<std::unique_ptr<IWorkbookFiller>()>;
void DEFINE_FABRICA_PLANILHA(FabricaPlanilha fabrica);
std::unique_ptr<IWorkbookFiller> CRIA_PLANILHA(); // null when none was set

} // namespace rreo

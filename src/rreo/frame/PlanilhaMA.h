#pragma once
// The court workbook of Maranhão filled without a spreadsheet program: the
// annex forms write their figures through IWorkbookFiller; this fills the
// cells of the user's .xlsx in a copy beside it and hands the copy to the
// desktop's spreadsheet program for the user to review and save.
//
// The copy: "<name> - preenchida.xlsx" (".xlsm" kept) in the workbook's
// folder. A later run starts from that copy while it is at least as recent as
// the court's workbook, so the sheets of several annexes add up in one file,
// as they did when the user saved the workbook after each annex; a newer
// workbook from the court starts the copy afresh. Cells that a run does not
// write keep their content.

#include "rreo/frame/IWorkbookFiller.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace w284::workbook {
class Workbook;
class Sheet;
}

namespace rreo {

// The sheet of the court's workbook that each annex fills (0: none, annex
// XIII). RREO annexes 1 to 14; the sixth bimester changes annex XII's sheet.
int FolhaPlanilhaMA(int anexo, int bimestre);

// "dozeziz.ini" [PLANILHA] in the configuration folder: TCEMA (workbook of
// the RREO) and TCEMA_P632 (workbook of the RGF, AMF and ARF); empty when
// the file or the key is missing.
QString LeCaminhoPlanilhaMA_RREO();
QString LeCaminhoPlanilhaMA_RGF();

// The filled copy's path for a court workbook.
QString CaminhoPlanilhaPreenchida(const QString &original);

class TPlanilhaMA : public IWorkbookFiller {
public:
    // Called with the filled copy once it is written; returns false when it
    // could not be shown. Without one the copy is only written (tests,
    // headless runs).
    using Mostrador = std::function<bool(const QString &caminho)>;

    explicit TPlanilhaMA(Mostrador mostra = {});
    ~TPlanilhaMA() override;

    // All throw std::runtime_error (w284::workbook::WorkbookError) with a
    // Portuguese message.
    void abre(const QString &caminho) override;
    void selecionaPlanilha(int indice) override;
    // A number stays a number; a text that is a plain decimal number
    // ("2023", "-1234.5") becomes one, as the spreadsheet program takes it
    // when it is typed or set from automation; any other text stays text; a
    // null value empties the cell.
    void escreve(const QString &celula, const QVariant &valor) override;
    // Writes the copy with the run's files and shows it once it is in place.
    void conclui(TContextoAnexo &ctx) override;

    // The copy put in place by the last conclui (empty before).
    QString caminhoPreenchida() const { return m_preenchida; }

private:
    Mostrador m_mostra;
    std::unique_ptr<w284::workbook::Workbook> m_livro;
    w284::workbook::Sheet *m_folha = nullptr;
    QString m_original;
    QString m_preenchida;
};

// The program's workbook automation: TPlanilhaMA showing the copy with the
// desktop's default program, and telling the user where the copy is when the
// desktop cannot open it. Called once at start.
void InstalaPlanilhaMA();

} // namespace rreo

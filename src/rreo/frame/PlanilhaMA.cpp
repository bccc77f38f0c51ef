/*
 * Fills a copy of the court's workbook and leaves the chosen file untouched, unless that file is
 * itself the copy. The calls go in order: abre loads a workbook into m_livro, selecionaPlanilha
 * points m_folha at one of its sheets, escreve sets cells in memory, and conclui serializes
 * everything and hands the bytes to the context to be written. Calling one too early throws
 * WorkbookError. InstalaPlanilhaMA registers the factory that creates these objects with a
 * function to show the result.
 */
#include "rreo/frame/PlanilhaMA.h"

#include "rreo/frame/AnnexRun.h"

#include "platform/ini/IniFile.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Messages.h"
#include "platform/workbook/DesktopOpen.h"
#include "platform/workbook/Workbook.h"
#include "shell/ConfigPastas.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace rreo {

namespace {

using w284::workbook::WorkbookError;

QString lePlanilha(const QString &chave)
{
    const QString arquivo = PASTA_INI(QStringLiteral("ZORV.INI")) + QStringLiteral("dozeziz.ini");
    w284::ini::IniFile ini(arquivo);
    if (!ini.exists())
        return QString();
    return ini.readString(QStringLiteral("PLANILHA"), chave).trimmed();
}

// Used both to build the copy's name and to recognise a copy, so changing it makes existing copies
// look like court workbooks.
const QString kSufixo = QStringLiteral(" - preenchida");

// A spreadsheet program that has the file open leaves a lock file beside it
// (LibreOffice ".~lock.<name>#", Excel "~$<name>"); writing under it would
// lose the user's work or ours.
bool abertaEmOutroPrograma(const QString &caminho)
{
    const QFileInfo fi(caminho);
    const QDir dir = fi.absoluteDir();
    return QFileInfo::exists(dir.filePath(QStringLiteral(".~lock.") + fi.fileName() + QLatin1Char('#'))) ||
           QFileInfo::exists(dir.filePath(QStringLiteral("~$") + fi.fileName()));
}

// A decimal number written plainly, as the spreadsheet program turns typed
// text into a number: optional minus, no leading zeros, point as separator,
// at most 15 significant digits.
bool numeroSimples(const QString &texto, double &valor)
{
    // Codes such as "007" and comma decimals such as "1,5" do not match and stay text, as do signs
    // other than a leading minus.
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!re.match(texto).hasMatch())
        return false;
    int digitos = 0;
    // Counts every digit, on both sides of the point, so "0.50" counts as 3. A double keeps 15
    // significant digits; a longer code or account number would come back altered, so it remains
    // text.
    for (QChar c : texto)
        digitos += c.isDigit();
    if (digitos > 15)
        return false;
    bool ok = false;
    valor = texto.toDouble(&ok);
    return ok;
}

} // namespace

// The sheet numbers are not simply the annex plus one: annex 9 skips to 11, and annex 12 goes to
// 15 in the sixth bimester and 14 in the others. Callers have to check for 0 before selecting a
// sheet.
int FolhaPlanilhaMA(int anexo, int bimestre)
{
    switch (anexo) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 7;
    case 7: return 8;
    case 8: return 9;
    case 9: return 11;
    case 10: return 12;
    case 11: return 13;
    case 12: return bimestre == 6 ? 15 : 14;
    case 14: return 19;
    default: return 0;
    }
}

QString LeCaminhoPlanilhaMA_RREO() { return lePlanilha(QStringLiteral("TCEMA")); }
QString LeCaminhoPlanilhaMA_RGF() { return lePlanilha(QStringLiteral("TCEMA_P632")); }

// "C:/tce/RREO.xlsx" gives "C:/tce/RREO - preenchida.xlsx". Only the last extension is removed, so
// dots inside the name survive, and anything other than .xlsm becomes .xlsx.
QString CaminhoPlanilhaPreenchida(const QString &original)
{
    const QFileInfo fi(original);
    QString base = fi.completeBaseName();
    const QString ext = fi.suffix().compare(QLatin1String("xlsm"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".xlsm")
                                                                                              : QStringLiteral(".xlsx");
    // Choosing the copy itself as the workbook fills the copy again.
    if (!base.endsWith(kSufixo, Qt::CaseInsensitive))
        base += kSufixo;
    return fi.absoluteDir().filePath(base + ext);
}

TPlanilhaMA::TPlanilhaMA(Mostrador mostra) : m_mostra(std::move(mostra)) {}
TPlanilhaMA::~TPlanilhaMA() = default;

void TPlanilhaMA::abre(const QString &caminho)
{
    // m_folha points into m_livro, so the two are cleared together. If a check below throws, no
    // earlier workbook is left to be filled by mistake.
    m_livro.reset();
    m_folha = nullptr;
    m_original = caminho;
    const QString copia = CaminhoPlanilhaPreenchida(caminho);
    if (abertaEmOutroPrograma(copia) || abertaEmOutroPrograma(caminho))
        throw WorkbookError(QStringLiteral("A planilha %1 está aberta em outro programa. Feche-a e exporte novamente.")
                                .arg(QDir::toNativeSeparators(abertaEmOutroPrograma(copia) ? copia : caminho)));
    // The court's workbook is read first: its format problems are the ones
    // the user must fix, whatever copy exists.
    auto original = std::make_unique<w284::workbook::Workbook>(caminho);
    // The copy is reused only if it is a different file from the one chosen, exists and is not
    // older; equal times favour the copy, which keeps annexes filled earlier. When the user picked
    // the copy itself, the paths match and the workbook already loaded is used.
    const QFileInfo fc(copia), fo(caminho);
    if (fc.absoluteFilePath() != fo.absoluteFilePath() && fc.isFile() && fc.lastModified() >= fo.lastModified())
        m_livro = std::make_unique<w284::workbook::Workbook>(copia);
    else
        m_livro = std::move(original);
}

void TPlanilhaMA::selecionaPlanilha(int indice)
{
    if (!m_livro)
        throw WorkbookError(QStringLiteral("Nenhuma planilha foi aberta para exportação."));
    m_folha = &m_livro->sheet(indice);
    m_livro->select(*m_folha);
}

void TPlanilhaMA::escreve(const QString &celula, const QVariant &valor)
{
    if (!m_folha)
        throw WorkbookError(QStringLiteral("Nenhuma folha da planilha foi selecionada para exportação."));
    // Only strings pass through the numeric test; other types go to setValue as they are.
    if (valor.typeId() == QMetaType::QString) {
        double numero = 0;
        if (numeroSimples(valor.toString(), numero))
            m_folha->setNumber(celula, numero);
        else
            m_folha->setText(celula, valor.toString());
        return;
    }
    m_folha->setValue(celula, valor);
}

// Ends the use of the open workbook: another export has to start again with abre, even when the
// write fails.
void TPlanilhaMA::conclui(TContextoAnexo &ctx)
{
    if (!m_livro)
        throw WorkbookError(QStringLiteral("Nenhuma planilha foi aberta para exportação."));
    const QString copia = CaminhoPlanilhaPreenchida(m_original);
    // The contents must be taken before the reset below, which destroys the workbook.
    const QByteArray bytes = m_livro->contentsAs(copia);
    m_livro.reset();
    m_folha = nullptr;
    try {
        // The callback keeps this object's pointer, so the filler has to outlive the moment the
        // context calls it. m_preenchida is set only there, and therefore does not name a copy
        // whose write failed. The result of m_mostra is ignored, since the file is already in
        // place.
        ctx.gravaArquivo(copia, bytes, [this, copia] {
            m_preenchida = copia;
            if (m_mostra)
                m_mostra(copia);
        });
    } catch (const w284::io::FileWriteError &e) {
        // Turned into WorkbookError so that callers handle one type for both format and write
        // problems.
        throw WorkbookError(QString::fromUtf8(e.what()));
    }
}

void InstalaPlanilhaMA()
{
    DEFINE_FABRICA_PLANILHA([] {
        // Each request to the factory gets a new filler, so no workbook or sheet carries over
        // between exports.
        return std::make_unique<TPlanilhaMA>([](const QString &caminho) {
            if (w284::workbook::openWithDesktop(caminho))
                return true;
            w284::ui::message(w284::ui::MessageKind::Informacao,
                              QStringLiteral("A planilha do TCE foi preenchida e gravada em:\r%1\r\r"
                                             "Abra-a no seu programa de planilhas para conferir.")
                                  .arg(QDir::toNativeSeparators(caminho)),
                              w284::ui::mbOK);
            return false;
        });
    });
}

} // namespace rreo

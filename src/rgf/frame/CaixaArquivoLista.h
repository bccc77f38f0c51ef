#pragma once
// The folder box that the RGF, AMF and ARF lists share (`pnlVisXLS` holding
// the group `RzGroupArq` with the text box `Edit1` and its button): for an
// entity of Maranhão it names the court's workbook ("dozeziz.ini"
// [PLANILHA] TCEMA_P632); for an entity that exports the LRF files it names
// their folder (ZORV.INI [EXPORTACAO] PUBLICA). Elsewhere it is hidden and
// keeps its design text, which is never anybody's folder.
#include <QList>
#include <QString>
#include <QStringList>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace rgf {

inline const QString kTextoPadraoCaixaLista = QStringLiteral("C:\\");
inline const QString kLegendaPlanilhaMA = QStringLiteral(" Informe o Caminho da Planilha do TCE-MA ");
inline const QString kLegendaPastaExportacao =
    QStringLiteral(" Selecione o Diretorio Onde Serão Salvos os Arquivos de Exportação para a Publica(SC) ");

class CaixaArquivoLista {
public:
    CaixaArquivoLista(QWidget *painel, QGroupBox *grupo, QLineEdit *caixa) : m_painel(painel), m_grupo(grupo), m_caixa(caixa) {}

    // At the list's creation: state MA shows the workbook path; an exporting
    // entity (`exportaLrf`) then shows the export folder instead, in any
    // state or, with `exportacaoSoPE`, only in state PE.
    void prepara(const QString &est, bool exportaLrf, bool exportacaoSoPE);
    // A click on the list: the export folder is kept only when the box is in
    // folder mode and holds a folder that exists, so a workbook path or the
    // design text never replaces the user's folder.
    void guardaPasta() const;
    // The box's button: the workbook picker (not exporting) or the folder
    // picker (exporting).
    void escolhe(QWidget *parent, bool exportaLrf);

    bool modoPasta() const { return m_modoPasta; }
    // The workbook path as the annex forms read it (empty while the box
    // holds its design text).
    QString caminhoPlanilha() const;

private:
    QWidget *m_painel;
    QGroupBox *m_grupo;
    QLineEdit *m_caixa;
    bool m_modoPasta = false;
};

// The widgets every annex list shows, top to bottom: the regulation's title
// `TIT`, the report's title and part, the folder box (`pnlVisXLS`, its row
// `linhaCaixa` open for more controls), the annexes `ListView1` (Nº, ANEXO,
// DEMONSTRATIVO, each with an unticked box) and the close button.
struct JanelaListaAnexos {
    QLabel *TIT = nullptr;
    QWidget *pnlVisXLS = nullptr;
    QHBoxLayout *linhaCaixa = nullptr;
    QGroupBox *RzGroupArq = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *spArquivo = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QPushButton *BitFechar = nullptr;
};

// Lays the widgets out on `lista`; `itens` holds each annex's Nº, ANEXO and
// DEMONSTRATIVO. The close button closes the list.
JanelaListaAnexos MontaJanelaLista(QWidget *lista, const QString &titulo, const QString &parte,
                                   const QList<QStringList> &itens);

} // namespace rgf

#pragma once
// The RREO list: the fourteen annexes; a click keeps the export folder of
// the box (state PE) in ZORV.INI [EXPORTACAO] PUBLICA, then opens the annex's form (or, for a
// municipal chamber, previews the notice that the executive produces it).
// Opened by the main window as a maximised MDI child; frees itself when closed.
#include <QDialog>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TSQLConnection;

class TFrmMenuRREO : public QWidget {
    Q_OBJECT
public:
    // `conexao` defaults to the program's current-exercise connection.
    explicit TFrmMenuRREO(QWidget *parent = nullptr, TSQLConnection *conexao = nullptr);
    ~TFrmMenuRREO() override;

    QLabel *TIT;
    QGroupBox *RzGroupArq;
    QLineEdit *Edit1;
    QPushButton *spArquivo, *BitFechar;
    QTreeWidget *ListView1;

    // The Maranhão workbook's path as the annex forms read it: empty while
    // the box holds its design text.
    QString Edit1Texto() const;
    // The box names the folder of the import text files (state PE with
    // PARAMORC.EXPORTLRF "S"); otherwise it is the workbook box (MA) or hidden.
    bool modoPastaExportacao() const { return m_modoExportacao; }
    // A click on the item of row `linha` (0-based); -1 = no selection.
    void ListView1Click(int linha);
    void spArquivoClick();

    // How annex forms are shown (modal over the backdrop in the program).
    static std::function<int(QDialog *&)> MostraModal;
    // Makes the form of an annex ("FrmRREO03"); null for annexes still to come.
    static std::function<QDialog *(const QString &nome, QWidget *parent)> CriaAnexo;

private:
    TSQLConnection &conexao();
    // Keeps the box in ZORV.INI [EXPORTACAO] PUBLICA when it is the export
    // folder and names an existing folder; anything else leaves PUBLICA as it is.
    void guardaPastaExportacao();
    TSQLConnection *m_conexao;
    QString m_est;
    bool m_modoExportacao = false;
};

extern TFrmMenuRREO *FrmMenuRREO;

namespace rreo {
// Makes the RREO list for the main window (the maker of "FrmMenuRREO").
QWidget *CriaMenuRREO();
}

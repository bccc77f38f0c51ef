/*
 * Shows the list of RREO annexes and, on a click, opens the chosen annex's form modally and
 * destroys it afterwards. The constructor builds the widgets and then reads the state from CADCLI,
 * which decides whether the file box is a workbook path (MA), an export folder (PE) or hidden.
 * ListView1Click uses the clicked row as an index into rreo::ItensMenuRREO(), so the tree and that
 * list must keep the same order. MostraModal and CriaAnexo are replaceable static functions
 * through which each form is made and shown. The box is remembered through the rreo ini helpers,
 * on a pick in both modes and, in export mode, also on each row click.
 */
#include "rreo/frame/UMenuRREO.h"

#include "rreo/frame/MenuRREO.h"
#include "rreo/anexo01/URREO01.h"
#include "rreo/anexo02/URREO02.h"
#include "rreo/anexo03/URREO03.h"
#include "rreo/anexo08/URREO08.h"
#include "rreo/anexo04/URREO04.h"
#include "rreo/anexo05/URREO05.h"
#include "rreo/anexo06/URREO06.h"
#include "rreo/anexo07/URREO07.h"
#include "rreo/anexo09/URREO09.h"
#include "rreo/anexo10/URREO10.h"
#include "rreo/anexo13/URREO13.h"
#include "rreo/anexo11/URREO11.h"
#include "rreo/anexo12/URREO12.h"
#include "rreo/anexo14/URREO14.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogoArquivo.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "sqlset/SQLDataSet.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

TFrmMenuRREO *FrmMenuRREO = nullptr;

// The pointer is passed by reference because ListView1Click deletes whatever it holds after the
// call. A replacement that destroys the form itself must set it to null, which makes that delete
// harmless.
std::function<int(QDialog *&)> TFrmMenuRREO::MostraModal = [](QDialog *&f) { return f->exec(); };

namespace {

// An annex whose form does not exist yet: says what will be there.
class TFrmAnexoPendente : public QDialog {
public:
    TFrmAnexoPendente(const rreo::ItemMenuRREO &item, QWidget *parent) : QDialog(parent)
    {
        // The placeholder carries the object name the real form is requested by, so a lookup by
        // name works the same for both.
        setObjectName(item.formulario());
        setWindowTitle(QStringLiteral("RREO - ") + item.anexo.trimmed());
        auto *l = new QVBoxLayout(this);
        l->addWidget(new QLabel(QStringLiteral("%1 - %2\n\nEste anexo ainda não está disponível nesta versão do módulo.")
                                    .arg(item.anexo.trimmed(), item.demonstrativo),
                                this));
        auto *b = new QPushButton(QStringLiteral("Fechar"), this);
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
        l->addWidget(b);
    }
};

} // namespace

// Names are matched exactly, case included, against ItemMenuRREO::formulario(). An unknown name
// gives null, which ListView1Click turns into the placeholder dialog, so a new annex needs its own
// branch here before its form can open.
std::function<QDialog *(const QString &, QWidget *)> TFrmMenuRREO::CriaAnexo = [](const QString &nome,
                                                                                  QWidget *parent) -> QDialog * {
    if (nome == QLatin1String("FrmRREO01"))
        return new TFrmRREO01(parent);
    if (nome == QLatin1String("FrmRREO02"))
        return new TFrmRREO02(parent);
    if (nome == QLatin1String("FrmRREO03"))
        return new TFrmRREO03(parent);
    if (nome == QLatin1String("FrmRREO08"))
        return new TFrmRREO08(parent);
    if (nome == QLatin1String("FrmRREO04"))
        return new TFrmRREO04(parent);
    if (nome == QLatin1String("FrmRREO05"))
        return new TFrmRREO05(parent);
    if (nome == QLatin1String("FrmRREO06"))
        return new TFrmRREO06(parent);
    if (nome == QLatin1String("FrmRREO07"))
        return new TFrmRREO07(parent);
    if (nome == QLatin1String("FrmRREO09"))
        return new TFrmRREO09(parent);
    if (nome == QLatin1String("FrmRREO10"))
        return new TFrmRREO10(parent);
    if (nome == QLatin1String("FrmRREO13"))
        return new TFrmRREO13(parent);
    if (nome == QLatin1String("FrmRREO11"))
        return new TFrmRREO11(parent);
    if (nome == QLatin1String("FrmRREO12"))
        return new TFrmRREO12(parent);
    if (nome == QLatin1String("FrmRREO14"))
        return new TFrmRREO14(parent);
    return nullptr;
};

TFrmMenuRREO::TFrmMenuRREO(QWidget *parent, TSQLConnection *conexao) : QWidget(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmMenuRREO"));
    setWindowTitle(QStringLiteral("RREO"));
    setAttribute(Qt::WA_DeleteOnClose);

    // NumeroPortaria is filled when the program's main connection opens; until then it is empty
    // and the title falls back to 637.
    TIT = new QLabel(QStringLiteral("Anexos da Portaria ") + (NumeroPortaria.isEmpty() ? QStringLiteral("637") : NumeroPortaria) +
                         QStringLiteral(" - STN"),
                     this);
    QFont f = TIT->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    TIT->setFont(f);
    auto *sub = new QLabel(rreo::kTituloLista, this);

    ListView1 = new QTreeWidget(this);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("ANEXO"), QStringLiteral("DEMONSTRATIVO")});
    ListView1->setColumnWidth(0, 60);
    ListView1->setColumnWidth(1, 100);
    ListView1->setColumnWidth(2, 510);
    ListView1->setRootIsDecorated(false);
    ListView1->setFont(QFont(QStringLiteral("Courier New")));
    // Rows are added in list order and the tree is not sorted: row 0 is itens.at(0), and so on.
    // Sorting or filtering the tree would make clicks open the wrong annex.
    for (const rreo::ItemMenuRREO &i : rreo::ItensMenuRREO()) {
        auto *it = new QTreeWidgetItem(ListView1, {i.numero, i.anexo, i.demonstrativo});
        it->setCheckState(0, Qt::Unchecked);
    }

    RzGroupArq = new QGroupBox(this);
    Edit1 = new QLineEdit(rreo::kPastaPadraoLista, RzGroupArq);
    spArquivo = new QPushButton(QStringLiteral("..."), RzGroupArq);
    auto *la = new QHBoxLayout(RzGroupArq);
    la->addWidget(Edit1);
    la->addWidget(spArquivo);

    BitFechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(TIT);
    l->addWidget(sub);
    l->addWidget(ListView1, 1);
    l->addWidget(RzGroupArq);
    auto *lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(BitFechar);
    l->addLayout(lb);

    connect(BitFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(spArquivo, &QPushButton::clicked, this, &TFrmMenuRREO::spArquivoClick);
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *it, int) {
                // An annex that cannot open (its form failed to build, a query
                // failed) is reported; the list stays.
                w284::ui::guarded([&] { ListView1Click(ListView1->indexOfTopLevelItem(it)); });
            });

    // The folder box: the Maranhão workbook (MA) or the export folder (PE).
    TSQLQuery q;
    // The constructor's parameter hides the method of the same name, so this-> is needed to reach
    // the method, which replaces a null connection with the program's.
    q.SetSQLConnection(&this->conexao());
    q.SQL.SetText(QStringLiteral("SELECT EST FROM CADCLI"));
    q.Open();
    // With no CADCLI row the state is empty, matches neither branch below, and the box stays
    // hidden.
    m_est = q.Eof() ? QString() : q.Fields()[0]->AsString().trimmed();
    q.Close();
    RzGroupArq->setVisible(false);
    if (m_est == QLatin1String("MA")) {
        RzGroupArq->setVisible(true);
        RzGroupArq->setTitle(QStringLiteral(" Informe o Caminho da Planilha do TCE-MA "));
        // Without the ini file the box keeps its design text, which Edit1Texto reports as an empty
        // path.
        if (w284::ini::IniFile(PASTA_INI() + QStringLiteral("dozeziz.ini")).exists())
            Edit1->setText(rreo::LePlanilhaTCEMA());
    } else if (m_est == QLatin1String("PE")) {
        // A null EXPORTLRF becomes "N", and a missing PARAMORC row counts the same: export mode
        // needs an explicit "S".
        q.SQL.SetText(QStringLiteral("SELECT COALESCE(EXPORTLRF, 'N') AS EXPORTLRF FROM PARAMORC"));
        q.Open();
        const bool exporta = !q.Eof() && q.Fields()[0]->AsString().trimmed() == QLatin1String("S");
        q.Close();
        if (exporta) {
            // This flag makes spArquivoClick ask for a folder instead of a workbook and lets
            // guardaPastaExportacao write; without it that method does nothing.
            m_modoExportacao = true;
            RzGroupArq->setVisible(true);
            RzGroupArq->setTitle(QStringLiteral(
                " Selecione o Diretorio Onde Serão Salvos os Arquivos de Exportação para a Pública Informática "));
            if (w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI")).exists())
                Edit1->setText(rreo::LePastaExportacao());
        }
    }
    // Annexes run from the list store no SIGAP copies.
    rreo::GeraSIGAP = false;
    // Published last: if a query above throws, the destructor does not run, and the global would
    // otherwise be left pointing at a dead widget.
    FrmMenuRREO = this;
}

TFrmMenuRREO::~TFrmMenuRREO()
{
    // If a second list has been created meanwhile, the global already points to it and must
    // survive the destruction of the first.
    if (FrmMenuRREO == this)
        FrmMenuRREO = nullptr;
}

// dm is thread-local, so the fallback needs a data module on the calling thread.
TSQLConnection &TFrmMenuRREO::conexao() { return m_conexao ? *m_conexao : dm->Conexao; }

QString TFrmMenuRREO::Edit1Texto() const
{
    const QString t = Edit1->text();
    // Trimming and case folding apply to the comparison alone; a real path is returned exactly as
    // it stands in the box, outer spaces included.
    return t.trimmed().compare(rreo::kPastaPadraoLista, Qt::CaseInsensitive) == 0 ? QString() : t;
}

void TFrmMenuRREO::guardaPastaExportacao()
{
    if (!m_modoExportacao)
        return;
    const QString pasta = Edit1->text().trimmed();
    // CAMINHO_LOCAL serves the existence check only; what gets stored is the trimmed text of the
    // box.
    if (pasta.isEmpty() || pasta.compare(rreo::kPastaPadraoLista, Qt::CaseInsensitive) == 0 ||
        !QFileInfo(CAMINHO_LOCAL(pasta)).isDir())
        return;
    // Runs on every row click, so the ini file is written only when the folder has changed.
    if (rreo::LePastaExportacao() != pasta)
        rreo::GravaPastaExportacao(pasta);
}

void TFrmMenuRREO::spArquivoClick()
{
    if (m_modoExportacao) {
        const QString pasta = w284::ui::pastaEscolhida(this, RzGroupArq->title().trimmed(), Edit1->text());
        // The folder is kept with a trailing slash: "/dados/lrf" becomes "/dados/lrf/". After a
        // cancelled dialog the box is unchanged, and its present folder still goes through the
        // save below.
        if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
            Edit1->setText(pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/'));
        guardaPastaExportacao();
        return;
    }
    const QString arquivo = w284::ui::arquivoParaAbrir(this, RzGroupArq->title().trimmed(), QString(),
                                                       w284::ui::kFiltroPlanilhasExcel);
    if (arquivo.isEmpty())
        return;
    Edit1->setText(arquivo);
    Edit1->setEnabled(true);
    rreo::GravaPlanilhaTCEMA(arquivo);
    Edit1->setFocus();
}

void TFrmMenuRREO::ListView1Click(int linha)
{
    // The folder and the chamber flag are brought up to date before the range check, so even a
    // call with -1 refreshes both. They must precede the form, which may read them.
    guardaPastaExportacao();
    rreo::RREOCamara = rreo::EntidadeEhCamara(conexao(), EntidadeSelecionada);
    const auto &itens = rreo::ItensMenuRREO();
    if (linha < 0 || linha >= itens.size())
        return;
    // Set rather than toggled, so a row opened again stays ticked; chamber notices tick it too.
    ListView1->topLevelItem(linha)->setCheckState(0, Qt::Checked);
    const rreo::ItemMenuRREO &item = itens.at(linha);

    // For a chamber, only the item numbered "13" goes on to its form; the others show the notice
    // and return before a form is created.
    if (rreo::RREOCamara && item.numero != QLatin1String("13")) {
        rreo::VisualizaAvisoCamara(conexao(), item);
        return;
    }
    // Calling an empty std::function would throw, so a cleared CriaAnexo is treated like an
    // unknown name and leads to the placeholder.
    QDialog *form = CriaAnexo ? CriaAnexo(item.formulario(), this) : nullptr;
    if (!form)
        form = new TFrmAnexoPendente(item, this);
    if (auto *a3 = qobject_cast<TFrmRREO03 *>(form))
        a3->Tag = 0;
    // The form is a child of this list and would otherwise live as long as the list does, one more
    // per click. It is freed on both paths, and the rethrow lets the guarded click handler report
    // the error.
    try {
        MostraModal(form);
    } catch (...) {
        delete form;
        throw;
    }
    delete form;
}

namespace rreo {

// With no connection given, the constructor queries dm's, so the data module must exist before
// this is called.
QWidget *CriaMenuRREO() { return new TFrmMenuRREO; }

} // namespace rreo

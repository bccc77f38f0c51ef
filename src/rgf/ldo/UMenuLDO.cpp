#include "rgf/ldo/UMenuLDO.h"

#include "rgf/ldo/LDOImpressao.h"
#include "rgf/ldo/UAnexosLDO.h"

#include "shell/BaseDados.h"
#include "shell/RegistroFormularios.h"
#include "sqlset/SQLDataSet.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrmMenuAMF *FrmMenuAMF = nullptr;
TFrmMenuARF *FrmMenuARF = nullptr;

namespace rgf {

namespace {

QString umTexto(TSQLConnection &c, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    const QString v = q.Eof() || q.Fields()[0]->IsNull() ? QString() : q.Fields()[0]->AsString().trimmed();
    q.Close();
    return v;
}

} // namespace

const QVector<ItemMenuLDO> &ItensMenuAMF()
{
    static const QVector<ItemMenuLDO> itens = {
        {QStringLiteral("01"), QStringLiteral("Anexo I"), QStringLiteral("Metas Anuais"), QStringLiteral("FrmAMF01")},
        {QStringLiteral("02"), QStringLiteral("Anexo II "),
         QStringLiteral("Avaliação do Cumprimento das Metas Fiscais do Exercício Anterior"), QStringLiteral("FrmAMF02")},
        {QStringLiteral("03"), QStringLiteral("Anexo III"),
         QStringLiteral("Metas Fiscais Atuais Comparadas Com as Fixadas nos Três Exercícios Anteriores"), QStringLiteral("FrmAMF03")},
        {QStringLiteral("04"), QStringLiteral("Anexo IV"), QStringLiteral("Evolução do Patrimônio Líquido"), QStringLiteral("FrmAMF04")},
        {QStringLiteral("05"), QStringLiteral("Anexo V"), QStringLiteral("Origem Aplicação dos Recursos Obtidos com a Alienação de Ativos"),
         QStringLiteral("FrmAMF05")},
        {QStringLiteral("06"), QStringLiteral("Anexo VI"),
         QStringLiteral("Avaliação da Situação Financeira e Atuarial do Regime Próprio de Previdência dos Servidores"),
         QStringLiteral("FrmAMF06")},
        {QStringLiteral("07"), QStringLiteral("Anexo VII"), QStringLiteral("Estimativa e Compensação da Renúncia de Receita"),
         QStringLiteral("FrmAMF07")},
        {QStringLiteral("08"), QStringLiteral("Anexo VIII"),
         QStringLiteral("Margem de Expansão das Despesas Obrigatórias de Caráter Continuado"), QStringLiteral("FrmAMF08")},
    };
    return itens;
}

const QVector<ItemMenuLDO> &ItensMenuARF()
{
    static const QVector<ItemMenuLDO> itens = {
        {QStringLiteral("01"), QStringLiteral("Anexo I"), QStringLiteral("Demonstrativo dos Riscos Fiscais e Providênciais"),
         QStringLiteral("FrmARF01")},
    };
    return itens;
}

std::function<int(QDialog *&)> TFrmMenuLDO::MostraModal = [](QDialog *&f) { return f->exec(); };
std::function<QDialog *(const QString &, QWidget *)> TFrmMenuLDO::CriaAnexo = CriaFormularioLDO;

TFrmMenuLDO::TFrmMenuLDO(const QString &nome, const QString &legenda, const QString &titulo, const QString &parte,
                         const QVector<ItemMenuLDO> &itens, QWidget *parent, TSQLConnection *conexao)
    : QWidget(parent), m_conexao(conexao), m_itens(itens)
{
    setObjectName(nome);
    setWindowTitle(legenda);
    setAttribute(Qt::WA_DeleteOnClose);

    TIT = new QLabel(QStringLiteral("Anexos da Portaria ") +
                         (NumeroPortaria.isEmpty() ? QStringLiteral("637") : NumeroPortaria) + QStringLiteral(" - STN"),
                     this);
    TIT->setObjectName(QStringLiteral("TIT"));
    QFont f = TIT->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    TIT->setFont(f);
    auto *sub = new QLabel(titulo, this);
    auto *lblParte = new QLabel(parte, this);

    pnlVisXLS = new QWidget(this);
    auto *lv = new QHBoxLayout(pnlVisXLS);
    RzGroupArq = new QGroupBox(pnlVisXLS);
    Edit1 = new QLineEdit(kTextoPadraoCaixaLista, RzGroupArq);
    spArquivo = new QPushButton(QStringLiteral("..."), RzGroupArq);
    auto *la = new QHBoxLayout(RzGroupArq);
    la->addWidget(Edit1);
    la->addWidget(spArquivo);
    lv->addWidget(RzGroupArq, 1);
    m_caixa = std::make_unique<CaixaArquivoLista>(pnlVisXLS, RzGroupArq, Edit1);

    ListView1 = new QTreeWidget(this);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("ANEXO"), QStringLiteral("DEMONSTRATIVO")});
    ListView1->setColumnWidth(0, 60);
    ListView1->setColumnWidth(1, 90);
    ListView1->setColumnWidth(2, 480);
    ListView1->setRootIsDecorated(false);
    ListView1->setFont(QFont(QStringLiteral("Courier New")));
    for (const ItemMenuLDO &i : m_itens) {
        auto *it = new QTreeWidgetItem(ListView1, {i.numero, i.anexo, i.demonstrativo});
        it->setCheckState(0, Qt::Unchecked);
    }
    BitFechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(TIT);
    l->addWidget(sub);
    l->addWidget(lblParte);
    l->addWidget(pnlVisXLS);
    l->addWidget(ListView1, 1);
    l->addWidget(BitFechar, 0, Qt::AlignRight);

    connect(BitFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(spArquivo, &QPushButton::clicked, this, &TFrmMenuLDO::spArquivoClick);
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *it, int) { ListView1Click(ListView1->indexOfTopLevelItem(it)); });

    // The state's box: the Maranhão workbook, or the export folder of an
    // exporting entity in any state. The SIGAP flag stays as it is.
    m_caixa->prepara(umTexto(this->conexao(), QStringLiteral("SELECT EST FROM CADCLI")), exportaLrf(), false);
}

TFrmMenuLDO::~TFrmMenuLDO() = default;

TSQLConnection &TFrmMenuLDO::conexao() { return m_conexao ? *m_conexao : dm->Conexao; }

bool TFrmMenuLDO::exportaLrf()
{
    return umTexto(conexao(), QStringLiteral("SELECT COALESCE(EXPORTLRF, 'N') AS EXPORTLRF FROM PARAMORC")) == QLatin1String("S");
}

void TFrmMenuLDO::ListView1Click(int linha)
{
    m_caixa->guardaPasta();
    if (linha < 0 || linha >= m_itens.size())
        return;
    ListView1->topLevelItem(linha)->setCheckState(0, Qt::Checked);
    QDialog *form = CriaAnexo ? CriaAnexo(m_itens.at(linha).formulario, this) : nullptr;
    if (!form)
        return;
    if (auto *ldo = qobject_cast<TFrmAnexoLDO *>(form))
        ldo->Tag = 0;
    MostraModal(form);
    delete form;
}

void TFrmMenuLDO::spArquivoClick() { m_caixa->escolhe(this, exportaLrf()); }

} // namespace rgf

TFrmMenuAMF::TFrmMenuAMF(QWidget *parent, TSQLConnection *conexao)
    : TFrmMenuLDO(QStringLiteral("FrmMenuAMF"), QStringLiteral("AMF"), QStringLiteral("Anexos de Metas Fiscais"),
                  QStringLiteral("Parte II"), rgf::ItensMenuAMF(), parent, conexao)
{
    FrmMenuAMF = this;
}

TFrmMenuAMF::~TFrmMenuAMF()
{
    if (FrmMenuAMF == this)
        FrmMenuAMF = nullptr;
}

TFrmMenuARF::TFrmMenuARF(QWidget *parent, TSQLConnection *conexao)
    : TFrmMenuLDO(QStringLiteral("FrmMenuARF"), QStringLiteral("ARF"), QStringLiteral("Anexo de Risco Fiscal"),
                  QStringLiteral("Parte I"), rgf::ItensMenuARF(), parent, conexao)
{
    FrmMenuARF = this;
}

TFrmMenuARF::~TFrmMenuARF()
{
    if (FrmMenuARF == this)
        FrmMenuARF = nullptr;
}

namespace rgf {

void RegistraLDO()
{
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuAMF"), [] { return static_cast<QWidget *>(new TFrmMenuAMF()); });
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuARF"), [] { return static_cast<QWidget *>(new TFrmMenuARF()); });
    RegistraExecucaoLDO();
}

} // namespace rgf

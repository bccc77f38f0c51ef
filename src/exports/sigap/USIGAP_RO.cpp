/*
 * Shows the dialog in which a user runs each annex for a period, sees which annexes already have a
 * stored copy, and generates the export's XML files. Showing the form loads the folder and the
 * entity into m_ctx and runs both period handlers, which clear the annex marks and set them again
 * from the store. A click on an annex opens its own dialog modally and then asks the store, or the
 * dialog's answer, whether to mark it. The generation buttons pass the context, the period and the
 * marks to GeraArquivosSigap, which reports back through the progress object. The static hooks
 * separate the form from the database and the other dialogs.
 */
#include "exports/sigap/USIGAP_RO.h"

#include "exports/sigap/AnexosSigap.h"
#include "exports/sigap/ConfiguracaoSigap.h"
#include "exports/sigap/EditoresSigap.h"
#include "exports/sigap/GeracaoSigap.h"
#include "platform/data/DataSet.h"
#include "platform/ui/DialogoArquivo.h"
#include "platform/ui/Messages.h"
#include "rgf/frame/ControlesRGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UFrmAnexoRREO.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/BaseDados.h"
#include "shell/Dialogos.h"
#include "shell/Fundo.h"
#include "shell/RegistroFormularios.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace sigap {

namespace {

// The RGF period of the export's choice, as the annex dialogs take it; none
// for the annexes of the year's end, which have no period to choose.
std::optional<rgf::PeriodoRGF> periodoDoDialogo(Anexo a, const Periodo &p)
{
    // These two are refused a period before the kind is looked at, so even a third four-month
    // period gives none. A bimester gives none as well, because the RGF has no such period.
    if (a == Anexo::RGF5 || a == Anexo::RGF6)
        return std::nullopt;
    switch (p.tipo) {
    case TipoReferencia::Quadrimestre: return rgf::PeriodoRGF::quadrimestre(p.numero(), 0);
    case TipoReferencia::Semestre: return rgf::PeriodoRGF::semestre(p.numero(), 0);
    case TipoReferencia::Mensal: return rgf::PeriodoRGF::mes(p.numero(), 0);
    case TipoReferencia::Bimestre: break;
    }
    return std::nullopt;
}

// GeraSIGAP on while an annex form is shown, and clear afterwards whatever
// happened (the main window leaves it on for an entity that is not of MS).
class SigapDuranteOAnexo {
public:
    // The flag is global, and the destructor clears it instead of restoring its earlier value. Two
    // of these objects must not be nested, since the inner one would turn the mode off for the
    // outer.
    SigapDuranteOAnexo() { GeraSIGAP = true; }
    ~SigapDuranteOAnexo() { GeraSIGAP = false; }
    SigapDuranteOAnexo(const SigapDuranteOAnexo &) = delete;
    SigapDuranteOAnexo &operator=(const SigapDuranteOAnexo &) = delete;
};

// Counts from the first annex of each report, so RGF5 gives 5 and RREO12 gives 12. This needs the
// annexes of each report to stand together and in order in the enumeration.
int numeroDoAnexo(Anexo a) { return EhRREO(a) ? int(a) - int(Anexo::RREO1) + 1 : int(a) - int(Anexo::RGF1) + 1; }

// Opens the annex's dialog in SIGAP mode on the export's period, GeraSIGAP
// on while it is shown, and gives back its call mode: 2 when its print
// completed (the dialog then closed itself), 33 otherwise.
int abreAnexoPrograma(Anexo a, const Periodo &p, QWidget *dono)
{
    const bool rreo = EhRREO(a);
    // The number is padded to two digits because forms are looked up by name: RREO annex 3 asks
    // for "FrmRREO03" and RGF annex 5 for "FrmRGF05".
    const QString nome = (rreo ? QStringLiteral("FrmRREO") : QStringLiteral("FrmRGF")) +
                         QStringLiteral("%1").arg(numeroDoAnexo(a), 2, 10, QLatin1Char('0'));
    const auto &cria = rreo ? TFrmMenuRREO::CriaAnexo : TFrmMenuRGF::CriaAnexo;
    // The unique_ptr owns the dialog although it is created with dono as its owner. It is
    // destroyed on every way out of this function, and Qt then takes it off its parent's list. An
    // unset factory gives a null form, which ends in the notice below.
    std::unique_ptr<QDialog> form(cria ? cria(nome, dono) : nullptr);
    // The two reports take their period through unrelated interfaces, so the form is asked which
    // one it has. From here on exactly one branch is followed: RREO when that cast succeeds, RGF
    // otherwise. A form with neither could not be given the period and counts as not available.
    auto *anexoRREO = dynamic_cast<TFrmAnexoRREO *>(form.get());
    auto *chamadaRGF = dynamic_cast<rgf::ChamadaRGF *>(form.get());
    if (!anexoRREO && !chamadaRGF) {
        w284::ui::aviso(QStringLiteral("O %1 - Anexo %2 ainda não está disponível nesta versão do programa.")
                            .arg(rreo ? QStringLiteral("RREO") : QStringLiteral("RGF"), Romano(a)));
        return 33;
    }
    if (anexoRREO) {
        // The call mode goes in before the form is shown, and the same field is read back after it
        // closes. The period is preselected by position, so the annex's combo must list the
        // bimesters in the same order as ComboMesRREO.
        anexoRREO->Tag = 2;
        // X and XI cover the exercise: their single period.
        if (anexoRREO->combomes)
            anexoRREO->combomes->setCurrentIndex(a == Anexo::RREO10 || a == Anexo::RREO11 ? 0 : p.indice);
    } else {
        chamadaRGF->chamaSigap(periodoDoDialogo(a, p));
    }
    try {
        // Declared inside the try so that it is destroyed before a handler starts. The error
        // message below is therefore shown with GeraSIGAP already off.
        const SigapDuranteOAnexo sigap;
        // MostraAnexo takes the pointer by reference and may change it. It gets this local copy,
        // so the unique_ptr keeps the dialog and the result can still be read afterwards.
        QDialog *f = form.get();
        TFrmSigapRO::MostraAnexo(f);
    } catch (const EAbort &) {
        // An abort is a cancelled run and ends without a message, while other exceptions show
        // their text first. Both give 33, so the caller sees no difference between a failed annex
        // and a cancelled one.
        return 33;
    } catch (const std::exception &e) {
        w284::ui::erro(QStringLiteral("O anexo não foi concluído:\r") + QString::fromUtf8(e.what()));
        return 33;
    }
    // Closed any other way than by its completed print (Esc, the title bar),
    // the dialog still reads 2: only the print's own closing accepts it.
    const int tag = anexoRREO ? anexoRREO->Tag : chamadaRGF->Tag;
    return tag == 2 && form->result() == QDialog::Accepted ? 2 : 33;
}

EntidadeSigap leEntidadePrograma()
{
    // Without the data module there is no connection to read from, and an empty entity is returned
    // so that the form can still open.
    if (!dm)
        return {};
    return LeEntidadeSigap(dm->Conexao, EntidadeSelecionada);
}

// The run's bars and status line, repainted between files.
class ProgressoFormulario : public IProgressoGeracao {
public:
    explicit ProgressoFormulario(TFrmSigapRO &f) : m_f(f) {}
    void status(const QString &t) override
    {
        m_f.LblArqRREO->setText(t);
        // The run keeps the interface thread busy, so pending events are handled here. Without
        // this the new text and the bars' last positions would not be painted until the run ended.
        QApplication::processEvents();
    }
    void geral(int pos, int total) override
    {
        // A QProgressBar whose minimum and maximum are both 0 shows a moving busy pattern. The
        // maximum is therefore at least 1, and an empty total reads as 0 of 1. The position is cut
        // at the total: 15 of 14 is shown as 14, since QProgressBar ignores a value outside its
        // range.
        m_f.prgGeral->setMaximum(qMax(total, 1));
        m_f.prgGeral->setValue(total == 0 ? 0 : qMin(pos, total));
    }
    void arquivo(int pos, int total) override
    {
        m_f.prgStatus->setMaximum(qMax(total, 1));
        m_f.prgStatus->setValue(total == 0 ? 0 : qMin(pos, total));
    }

private:
    TFrmSigapRO &m_f;
};

} // namespace

// The hooks are static, so replacing one affects every form of this class. The others are tested
// before they are called and may be left empty, but MostraAnexo is called directly and must hold a
// function.
std::function<int(Anexo, const Periodo &, QWidget *)> TFrmSigapRO::ExecutaAnexo = abreAnexoPrograma;
std::function<int(QDialog *&)> TFrmSigapRO::MostraAnexo = [](QDialog *&f) { return MOSTRA_MODAL_FUNDO(f); };
std::function<EntidadeSigap()> TFrmSigapRO::LeEntidade = leEntidadePrograma;
std::function<void(const QString &, QWidget *)> TFrmSigapRO::AbreEditor = AbreEditorSigap;

TFrmSigapRO::TFrmSigapRO(Layout layout, QWidget *parent, rreo::IStoredTables *tabelas)
    : QDialog(parent), m_layout(layout), m_tabelas(tabelas)
{
    const bool l2014 = layout == Layout::De2014;
    setObjectName(l2014 ? QStringLiteral("FrmSigapRO2014") : QStringLiteral("FrmSigapRO"));
    setWindowTitle(QStringLiteral("LRF SIGAP - RO"));
    resize(562, 498);
    auto *raiz = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(l2014 ? QStringLiteral("LRF SIGAP - RO [2014]") : QStringLiteral("LRF SIGAP - RO [2013]"), this);
    cabecalho->setObjectName(QStringLiteral("Label6"));
    QFont fonte = cabecalho->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
    cabecalho->setFont(fonte);
    raiz->addWidget(cabecalho);
    if (l2014) {
        auto *versao = new QLabel(QStringLiteral("versão atualizada com o layout de 24/10/2014"), this);
        versao->setObjectName(QStringLiteral("Label1"));
        raiz->addWidget(versao);
    }
    raiz->addWidget(new QLabel(QStringLiteral("Pasta onde os arquivos serão gerados"), this));
    auto *linhaPasta = new QHBoxLayout;
    EdtLocal = new QLineEdit(this);
    EdtLocal->setObjectName(QStringLiteral("EdtLocal"));
    sb = new QPushButton(QStringLiteral("..."), this);
    sb->setObjectName(QStringLiteral("sb"));
    linhaPasta->addWidget(EdtLocal);
    linhaPasta->addWidget(sb);
    raiz->addLayout(linhaPasta);

    RzPageSIGAP = new QTabWidget(this);
    RzPageSIGAP->setObjectName(QStringLiteral("RzPageSIGAP"));
    TabSheetRREO = new QWidget(RzPageSIGAP);
    TabSheetRREO->setObjectName(QStringLiteral("TabSheetRREO"));
    TabSheetRGF = new QWidget(RzPageSIGAP);
    TabSheetRGF->setObjectName(QStringLiteral("TabSheetRGF"));
    RzPageSIGAP->addTab(TabSheetRREO, QStringLiteral("RREO"));
    RzPageSIGAP->addTab(TabSheetRGF, QStringLiteral("RGF"));
    raiz->addWidget(RzPageSIGAP);

    // Indexed by annex number less one, so the order must follow the enumeration and there must be
    // one text for each of the fourteen RREO annexes. The texts are read as UTF-8.
    static const char *const dicasRREO[] = {
        "Balanço Orçamentário", "Demonstrativo da Execução das Despesas por Função/Subfunção",
        "Demonstrativo da Receita Corrente Líquida", "Demonstrativo das Receitas e Despesas Previdenciárias",
        "Demonstrativo do Resultado Nominal", "Demonstrativo do Resultado Primário",
        "Demonstrativo dos Restos a Pagar por Poder e Órgão", "Demonstrativo das Receitas e Despesas com MDE",
        "Demonstrativo das Receitas de Operações de Crédito e Despesas de Capital",
        "Demonstrativo da Projeção Atuarial do RPPS", "Demonstrativo da Receita de Alienação de Ativos",
        "Demonstrativo das Receitas e Despesas com Ações e Serviços Públicos de Saúde",
        "Demonstrativo das Parcerias Público-Privadas", "Demonstrativo Simplificado do RREO"};
    // Creates the button of one annex on the given tab and enters it in m_botoes, which the
    // marking and period handlers use without a null check. Both grids below must therefore cover
    // every annex before a handler runs.
    auto criaBotao = [&](Anexo a, QWidget *pai) {
        const bool r = EhRREO(a);
        // For the RREO the enumeration value itself serves as the position, which holds while
        // RREO1 is 0. The grid placement of the RREO buttons relies on the same thing.
        const int n = r ? int(a) + 1 : int(a) - int(Anexo::RGF1) + 1;
        auto *b = new QPushButton(QStringLiteral("%1 - Anexo %2").arg(r ? QStringLiteral("RREO") : QStringLiteral("RGF"), Romano(a)), pai);
        b->setObjectName(QStringLiteral("%1_ANX_%2").arg(r ? QStringLiteral("RREO") : QStringLiteral("RGF")).arg(n, 2, 10, QLatin1Char('0')));
        if (r)
            b->setToolTip(QString::fromUtf8(dicasRREO[n - 1]));
        // The annex is captured by value because the connection outlives this call. All the
        // buttons share AnexoClick and differ only in this captured value.
        connect(b, &QPushButton::clicked, this, [this, a] { AnexoClick(a); });
        // Must come before marca, which fetches the button from this array to set its colour and
        // icon.
        m_botoes[int(a)] = b;
        marca(a, false);
        return b;
    };

    {
        auto *l = new QVBoxLayout(TabSheetRREO);
        auto *grupo = new QGroupBox(QStringLiteral("Período"), TabSheetRREO);
        auto *gl = new QVBoxLayout(grupo);
        ComboMesRREO = new QComboBox(grupo);
        ComboMesRREO->setObjectName(QStringLiteral("ComboMesRREO"));
        ComboMesRREO->addItems(ListaPeriodos(TipoReferencia::Bimestre));
        gl->addWidget(ComboMesRREO);
        l->addWidget(grupo);
        auto *grade = new QGridLayout;
        // Fills columns of seven from top to bottom: RREO8 has the value 7, so it goes to row 0 of
        // column 1, and RREO14 ends that column at row 6.
        for (int a = int(Anexo::RREO1); a <= int(Anexo::RREO14); ++a)
            grade->addWidget(criaBotao(Anexo(a), TabSheetRREO), a % 7, a / 7);
        l->addLayout(grade);
        // Annex XIII stays disabled: the period handlers change the state of X and XI on this tab
        // and leave the others as they were built.
        m_botoes[int(Anexo::RREO13)]->setEnabled(false);
        CkAnualRREO = new QCheckBox(QStringLiteral("Gerar Arquivos Anuais"), TabSheetRREO);
        CkAnualRREO->setObjectName(QStringLiteral("CkAnualRREO"));
        l->addWidget(CkAnualRREO);
        BtnGerarRREO = new QPushButton(QStringLiteral("Gerar Arquivos &XML SIGAP"), TabSheetRREO);
        BtnGerarRREO->setObjectName(QStringLiteral("BtnGerarRREO"));
        l->addWidget(BtnGerarRREO);
    }
    {
        auto *l = new QVBoxLayout(TabSheetRGF);
        auto *ref = new QGroupBox(QStringLiteral("Referência"), TabSheetRGF);
        auto *rl = new QHBoxLayout(ref);
        RbRef = new QButtonGroup(this);
        RbRef->setObjectName(QStringLiteral("RbRef"));
        const QStringList kinds = {QStringLiteral("Mensal"), QStringLiteral("Quadrimestre"), QStringLiteral("Semestre")};
        // The position in the list becomes the button's id, which tipoRGF turns back into a period
        // kind. Reordering the names without changing that switch would select the wrong periods.
        for (int i = 0; i < kinds.size(); ++i) {
            auto *rb = new QRadioButton(kinds.at(i), ref);
            RbRef->addButton(rb, i);
            rl->addWidget(rb);
        }
        // Checking a button from code does not emit idClicked, so RbRefClick does not run here.
        // That is why the combo below is filled with the four-month periods directly, and the two
        // choices must agree.
        RbRef->button(1)->setChecked(true);
        l->addWidget(ref);
        auto *grupo = new QGroupBox(QStringLiteral("Período"), TabSheetRGF);
        auto *gl = new QVBoxLayout(grupo);
        ComboMesRGF = new QComboBox(grupo);
        ComboMesRGF->setObjectName(QStringLiteral("ComboMesRGF"));
        ComboMesRGF->addItems(ListaPeriodos(TipoReferencia::Quadrimestre));
        gl->addWidget(ComboMesRGF);
        l->addWidget(grupo);
        auto *grade = new QGridLayout;
        // Four buttons to a column, counted from RGF1: RGF5 is at offset 4, so it goes to row 0 of
        // column 1.
        for (int a = int(Anexo::RGF1); a <= int(Anexo::RGF7); ++a)
            grade->addWidget(criaBotao(Anexo(a), TabSheetRGF), (a - int(Anexo::RGF1)) % 4, (a - int(Anexo::RGF1)) / 4);
        l->addLayout(grade);
        CkAnualRGF = new QCheckBox(QStringLiteral("Gerar Arquivos Anuais"), TabSheetRGF);
        CkAnualRGF->setObjectName(QStringLiteral("CkAnualRGF"));
        l->addWidget(CkAnualRGF);
        BtnGerarRGF = new QPushButton(QStringLiteral("Gerar Arquivos &XML SIGAP"), TabSheetRGF);
        BtnGerarRGF->setObjectName(QStringLiteral("BtnGerarRGF"));
        l->addWidget(BtnGerarRGF);
    }

    LblArqRREO = new QLabel(QStringLiteral("Status"), this);
    LblArqRREO->setObjectName(QStringLiteral("LblArqRREO"));
    raiz->addWidget(LblArqRREO);
    prgStatus = new QProgressBar(this);
    prgStatus->setObjectName(QStringLiteral("prgStatus"));
    prgGeral = new QProgressBar(this);
    prgGeral->setObjectName(QStringLiteral("prgGeral"));
    for (QProgressBar *b : {prgStatus, prgGeral}) {
        b->setRange(0, 1);
        b->setValue(0);
        raiz->addWidget(b);
    }
    auto *rodape = new QHBoxLayout;
    BtnPublicidade = new QPushButton(QStringLiteral("Publicidade"), this);
    BtnPublicidade->setObjectName(QStringLiteral("BtnPublicidade"));
    BtnProjecao = new QPushButton(QStringLiteral("Proj. Atuarial"), this);
    BtnProjecao->setObjectName(QStringLiteral("BtnProjecao"));
    btnCamera = new QPushButton(QStringLiteral("Gastos Câmara"), this);
    btnCamera->setObjectName(QStringLiteral("btnCamera"));
    // Hidden until FormShow has read the entity and knows whether it is a chamber.
    btnCamera->setVisible(false);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    rodape->addWidget(BtnPublicidade);
    rodape->addWidget(BtnProjecao);
    rodape->addWidget(btnCamera);
    rodape->addStretch();
    rodape->addWidget(btncancel);
    raiz->addLayout(rodape);

    connect(sb, &QPushButton::clicked, this, [this] { sbClick(); });
    // Index changes count only while m_mostrado is set. Before the first showing the context is
    // not filled yet, and FormShow runs both period handlers itself once it is. RbRefClick lowers
    // the same flag to refill its combo quietly.
    connect(ComboMesRREO, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mostrado)
            ComboMesRREOChange();
    });
    connect(ComboMesRGF, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mostrado)
            ComboMesRGFChange();
    });
    connect(RbRef, &QButtonGroup::idClicked, this, [this] { RbRefClick(); });
    connect(RzPageSIGAP, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            TabSheetRGFEnter();
    });
    connect(BtnGerarRREO, &QPushButton::clicked, this, [this] { BtnGerarRREOClick(); });
    connect(BtnGerarRGF, &QPushButton::clicked, this, [this] { BtnGerarRGFClick(); });
    connect(BtnPublicidade, &QPushButton::clicked, this, [this] { BtnPublicidadeClick(); });
    connect(BtnProjecao, &QPushButton::clicked, this, [this] { BtnProjecaoClick(); });
    connect(btnCamera, &QPushButton::clicked, this, [this] { btnCameraClick(); });
    // Closing goes through reject and so reaches done, where the folder is saved, as it does with
    // Esc.
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmSigapRO::~TFrmSigapRO() = default;

rreo::IStoredTables &TFrmSigapRO::tabelas()
{
    // A store handed to the constructor comes first and stays its owner's. Otherwise the program's
    // store is made on first use and kept with the form, so the reference stays valid for the
    // form's whole life.
    if (m_tabelas)
        return *m_tabelas;
    if (!m_tabelasPrograma)
        m_tabelasPrograma = std::make_unique<rreo::TTabelasTdm>();
    return *m_tabelasPrograma;
}

void TFrmSigapRO::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog can receive more than one show event, for instance after being hidden. The first
    // one initializes it, and later ones keep the user's folder, period and marks.
    if (!m_mostrado)
        FormShow();
}

void TFrmSigapRO::done(int r)
{
    // Accepting, rejecting and closing a visible QDialog all end here, which makes it the one
    // place to save the folder. The flag keeps a repeated call from saving again, while the base
    // class is still called each time.
    if (!m_fechado) {
        m_fechado = true;
        FormClose();
    }
    QDialog::done(r);
}

// The combo's position is zero-based and the period's number starts at 1, so the sixth bimester is
// index 5. An empty combo reports -1, which is taken as the first period so that no negative index
// reaches the store's keys.
Periodo TFrmSigapRO::periodoRREO() const { return Periodo{TipoReferencia::Bimestre, qMax(0, ComboMesRREO->currentIndex())}; }

TipoReferencia TFrmSigapRO::tipoRGF() const
{
    // The ids are those given when the radio buttons were created. Having no button checked gives
    // -1 and falls to the four-month period, the kind the form starts with.
    switch (RbRef->checkedId()) {
    case 0: return TipoReferencia::Mensal;
    case 2: return TipoReferencia::Semestre;
    default: return TipoReferencia::Quadrimestre;
    }
}

Periodo TFrmSigapRO::periodoRGF() const { return Periodo{tipoRGF(), qMax(0, ComboMesRGF->currentIndex())}; }

QString TFrmSigapRO::MesFinalRGF() const { return periodoRGF().mes(); }

void TFrmSigapRO::FormShow()
{
    // Raised first, so that showEvent does not come back here and the combos' changes count from
    // now on.
    m_mostrado = true;
    EdtLocal->setText(LePastaSigap(m_layout));
    const EntidadeSigap e = LeEntidade ? LeEntidade() : EntidadeSigap{};
    m_ctx.layout = m_layout;
    m_ctx.CodEntidade = e.CodEntidade;
    m_ctx.Exercicio = e.Exercicio;
    // The older layout opens the RREO to every entity and has no chamber file.
    m_ctx.camara = m_layout == Layout::De2014 && e.camara;
    // The combos were filled before their signals were connected, so no change has been reported
    // yet. These two calls set the enabled buttons and the first marks for the periods selected at
    // the start.
    ComboMesRREOChange();
    ComboMesRGFChange();
    RzPageSIGAP->setCurrentIndex(0);
    if (m_layout == Layout::Ate2013) {
        // In the older layout the annual boxes start from today's month and then keep what the
        // user sets. The 2014 layout sets them from the chosen bimester instead, in
        // ComboMesRREOChange.
        const bool dezembro = QDate::currentDate().month() == 12;
        CkAnualRREO->setChecked(dezembro);
        CkAnualRGF->setChecked(dezembro);
    }
    btnCamera->setVisible(m_ctx.camara);
}

void TFrmSigapRO::FormClose()
{
    if (m_layout == Layout::De2014)
        GravaPastaParSTN(EdtLocal->text());
    else
        GravaPastaZorv(EdtLocal->text());
}

void TFrmSigapRO::marca(Anexo a, bool pronto)
{
    QPushButton *b = m_botoes[int(a)];
    // The flag and the button's look change together here, and nothing else writes m_prontos. What
    // the user sees in blue is thus what gera passes on as ready.
    m_prontos[int(a)] = pronto;
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, pronto ? QColor(0, 0, 255) : QColor(0, 0, 0));
    b->setPalette(pal);
    b->setIcon(style()->standardIcon(pronto ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
    b->repaint();
}

bool TFrmSigapRO::noArmazem(Anexo a, const Periodo &p) { return ProntoNoArmazem(a, p, m_layout, tabelas()); }

void TFrmSigapRO::DESMARCA_BOTAO_RREO()
{
    // X and XIII keep their marks: their copies carry no bimester.
    for (int a = int(Anexo::RREO1); a <= int(Anexo::RREO14); ++a)
        if (Anexo(a) != Anexo::RREO10 && Anexo(a) != Anexo::RREO13)
            marca(Anexo(a), false);
}

void TFrmSigapRO::DESMARCA_BOTAO_RGF()
{
    // Clears all seven, unlike its RREO counterpart, so each RGF mark is decided anew when the
    // period changes.
    for (int a = int(Anexo::RGF1); a <= int(Anexo::RGF7); ++a)
        marca(Anexo(a), false);
}

void TFrmSigapRO::MARCA_BOTAO_RREO()
{
    // Adds marks and never removes one. Callers must clear first, or an annex stored for the
    // previous bimester would still look ready for this one.
    const Periodo p = periodoRREO();
    for (int a = int(Anexo::RREO1); a <= int(Anexo::RREO14); ++a)
        if (noArmazem(Anexo(a), p))
            marca(Anexo(a), true);
}

void TFrmSigapRO::MARCA_BOTAO_RGF()
{
    const Periodo p = periodoRGF();
    for (int a = int(Anexo::RGF1); a <= int(Anexo::RGF7); ++a)
        if (noArmazem(Anexo(a), p))
            marca(Anexo(a), true);
}

void TFrmSigapRO::ComboMesRREOChange()
{
    // Clearing comes before the lookup at the end, which only adds marks. The sixth bimester
    // closes the exercise, and X and XI can be run with that one alone.
    DESMARCA_BOTAO_RREO();
    const bool sexto = periodoRREO().numero() == 6;
    m_botoes[int(Anexo::RREO10)]->setEnabled(sexto);
    m_botoes[int(Anexo::RREO11)]->setEnabled(sexto);
    // The RREO bimester sets the annual box of both tabs here: picking the sixth checks both, and
    // picking another clears both, whatever the user had set.
    if (m_layout == Layout::De2014) {
        CkAnualRREO->setChecked(sexto);
        CkAnualRGF->setChecked(sexto);
    }
    MARCA_BOTAO_RREO();
}

void TFrmSigapRO::RbRefClick()
{
    // The former value is put back, not simply true, so a call made before the form is shown
    // leaves the signals muted. Without the muting, clear would report index -1 and the refill
    // index 0, each with its own round of store lookups.
    const bool antes = m_mostrado;
    m_mostrado = false; // one change at the end, not one per item
    ComboMesRGF->clear();
    ComboMesRGF->addItems(ListaPeriodos(tipoRGF()));
    ComboMesRGF->setCurrentIndex(0);
    m_mostrado = antes;
    ComboMesRGFChange();
}

void TFrmSigapRO::ComboMesRGFChange()
{
    DESMARCA_BOTAO_RGF();
    const Periodo p = periodoRGF();
    // V and VI open for the third four-month period or the second semester. December chosen by
    // month does not open them, although it ends the year too.
    const bool dezembro = p.tipo != TipoReferencia::Mensal && p.terminaEmDezembro();
    m_botoes[int(Anexo::RGF5)]->setEnabled(dezembro);
    m_botoes[int(Anexo::RGF6)]->setEnabled(dezembro);
    MARCA_BOTAO_RGF();
}

void TFrmSigapRO::TabSheetRGFEnter()
{
    // MesFinalRGF follows the chosen period by itself.
}

void TFrmSigapRO::sbClick()
{
    const QString pasta = w284::ui::pastaEscolhida(this, QStringLiteral("Selecione onde o Arquivo será Gerado"),
                                                   EdtLocal->text());
    // An empty answer means that no folder was chosen and keeps the current text. The separator is
    // added when it is missing, so "/tmp/saida" becomes "/tmp/saida/" and a folder already ending
    // in one is unchanged.
    if (!pasta.isEmpty())
        EdtLocal->setText(pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/'));
    GravaPastaZorv(EdtLocal->text());
}

void TFrmSigapRO::AnexoClick(Anexo a)
{
    if (EhRREO(a)) {
        // In the 2014 layout a chamber gets the message and no RREO annex opens. The RGF annexes
        // do not go through this test.
        if (m_layout == Layout::De2014 && m_ctx.camara) {
            w284::ui::message(w284::ui::MessageKind::Personalizada, kMensagemCamara);
            return;
        }
    } else if (tipoRGF() == TipoReferencia::Mensal &&
               (a == Anexo::RGF2 || a == Anexo::RGF3 || a == Anexo::RGF4 || a == Anexo::RGF7)) {
        w284::ui::aviso(QStringLiteral("Esse quadro não pode ser gerado com referência mensal!"), QStringLiteral("Atenção"));
        return;
    }
    const Periodo p = EhRREO(a) ? periodoRREO() : periodoRGF();
    const int tag = ExecutaAnexo ? ExecutaAnexo(a, p, this) : 33;
    // Ready only when the copy the files read is stored for this period
    // (whatever the annex form said); an annex whose copy carries no period
    // in this layout goes by the form's word.
    const bool decidePeloArmazem = !ChavesProntidao(a, p, m_layout).isEmpty();
    // A run cancelled with 33 still marks the annex if an earlier copy for the period is stored,
    // and a printed one with 2 does not if no copy is found. This step can only add a mark: a
    // button that is already blue stays blue.
    if (decidePeloArmazem ? noArmazem(a, p) : tag == 2)
        marca(a, true);
}

void TFrmSigapRO::gera(bool rreo)
{
    // The 2014 layout saves the folder before the run as well as on closing, so the choice is kept
    // even if the program ends during generation. The older one does not save it at this point.
    if (m_layout == Layout::De2014)
        GravaPastaParSTN(EdtLocal->text());
    PedidoGeracao pedido;
    pedido.rreo = rreo;
    pedido.pastaBase = EdtLocal->text();
    pedido.periodo = rreo ? periodoRREO() : periodoRGF();
    pedido.prontos = m_prontos;
    // The context holds a plain pointer to the store, which must outlive the run. It does, because
    // the store belongs either to this form or to whoever passed it in.
    m_ctx.tabelas = &tabelas();
    if (ModoDesenvolvedorSigap())
        m_ctx.pastaDesenvolvedor = PastaDesenvolvedorSigap();
    ProgressoFormulario progresso(*this);
    // Qt keeps override cursors on a stack, so this needs exactly one restore on each way out. The
    // catch restores and rethrows; without it a failed run would leave the wait cursor over the
    // whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        GeraArquivosSigap(m_ctx, pedido, &progresso);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// Both buttons share gera, and the flag picks the report and the period combo that goes with it.
void TFrmSigapRO::BtnGerarRREOClick() { gera(true); }
void TFrmSigapRO::BtnGerarRGFClick() { gera(false); }

void TFrmSigapRO::BtnPublicidadeClick()
{
    if (AbreEditor)
        AbreEditor(QStringLiteral("FrmPubLRF"), this);
}

void TFrmSigapRO::BtnProjecaoClick()
{
    if (AbreEditor)
        AbreEditor(QStringLiteral("FrmProjecaoLRF"), this);
}

void TFrmSigapRO::btnCameraClick()
{
    if (AbreEditor)
        AbreEditor(QStringLiteral("FrmArqContCM"), this);
}

void RegistraFormulariosSigap()
{
    // The name is the key by which the action is found, and it picks the layout. The form lives on
    // the stack and exec blocks until it closes, so it is destroyed before the action returns and
    // its owner never has to delete it.
    formularios::REGISTRA_ACAO(QStringLiteral("FrmSigapRO2014"), [](QWidget *dono) {
        TFrmSigapRO f(Layout::De2014, dono);
        f.exec();
    });
    formularios::REGISTRA_ACAO(QStringLiteral("FrmSigapRO"), [](QWidget *dono) {
        TFrmSigapRO f(Layout::Ate2013, dono);
        f.exec();
    });
}

} // namespace sigap

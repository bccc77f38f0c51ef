/*
 * Builds the LDO annex dialogs and passes what the user picks to the print run that each one owns.
 * One class makes the whole form from an annex description, and the small classes at the end just
 * bind a form name to an annex code. The form also serves as the run's user interface. A click on
 * print copies the controls into the run and starts it; the run itself checks the period and
 * reports errors, so the form ignores the result.
 */
#include "rgf/ldo/UAnexosLDO.h"

#include "platform/ui/LarguraTitulo.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rgf {

// The form owns the context it is given, or makes one over the program's data module when it gets
// none. The description is kept by reference in the run and must outlive the form.
TFrmAnexoLDO::TFrmAnexoLDO(const DescricaoLDO &anexo, QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFormAnexoRGF(parent, anexo.formulario, anexo.legenda),
      m_ctx(contexto ? std::move(contexto) : std::make_unique<rreo::TContextoTdm>())
{
    // The run holds references to the context and to this form. m_ctx is declared before m_run, so
    // the run is destroyed first.
    m_run = std::make_unique<TLDOImpressao>(anexo, *m_ctx, static_cast<rreo::IAnnexUi &>(*this));

    auto *l = new QVBoxLayout(this);
    PnTitulo = new QLabel(anexo.titulo, this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setFrameShape(QFrame::Panel);
    PnTitulo->setAlignment(Qt::AlignCenter);
    QFont f = PnTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    PnTitulo->setFont(f);
    l->addWidget(PnTitulo);

    auto *linha = new QHBoxLayout;
    auto *lp = new QVBoxLayout;
    lp->addWidget(new QLabel(QStringLiteral("Período  de Referência"), this));
    combomes = new QComboBox(this);
    combomes->addItems(TLDOImpressao::itensPeriodo());
    // A combo box selects its first item when filled. Clearing that makes the user choose: at -1
    // textoPeriodo() is empty and the run stops to ask for the period.
    combomes->setCurrentIndex(-1);
    lp->addWidget(combomes);
    lp->addStretch(1);
    linha->addLayout(lp, 1);
    auto *grupoUnid = new QGroupBox(QStringLiteral("Unidade"), this);
    auto *lu = new QVBoxLayout(grupoUnid);
    grunid = new QButtonGroup(this);
    const QStringList unidades = {QStringLiteral("R$1"), QStringLiteral("R$1000")};
    for (int i = 0; i < unidades.size(); ++i) {
        auto *b = new QRadioButton(unidades.at(i), grupoUnid);
        // The button's id is the value the run reads as grunid: 0 prints "R$ 1" and 1 prints "R$
        // Milhares".
        grunid->addButton(b, i);
        lu->addWidget(b);
    }
    grunid->button(0)->setChecked(true);
    linha->addWidget(grupoUnid);
    l->addLayout(linha);

    auto *lb = new QHBoxLayout;
    spHelp = new QPushButton(QStringLiteral("Ajuda"), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    lb->addWidget(spHelp);
    lb->addStretch(1);
    lb->addWidget(BtnImprimir);
    lb->addWidget(btncancel);
    l->addLayout(lb);
    // The size is fixed once all the widgets are in the layout, since the hint is computed from
    // them.
    setFixedSize(sizeHint());
    comboPeriodo = combomes;

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmAnexoLDO::BtnImprimirClick);
    // Esc closes the dialog too (QDialog's reject).
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmAnexoLDO::~TFrmAnexoLDO() = default;

void TFrmAnexoLDO::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog can be shown again, for instance after being hidden, but the title is set just the
    // first time.
    if (m_mostrado)
        return;
    m_mostrado = true;
    // Replaces the plain caption from the constructor with the one that ends in the regulation's
    // title.
    setWindowTitle(m_run->legendaFormulario());
    w284::ui::cabeTitulo(*this);
}

void TFrmAnexoLDO::BtnImprimirClick()
{
    m_run->Tag = Tag;
    m_run->c.combomes = combomes->currentIndex();
    // checkedId() is -1 when no button is checked, which counts as R$1.
    m_run->c.grunid = grunid->checkedId() < 0 ? 0 : grunid->checkedId();
    // Blocks a second click while the run is busy: it would enter the same run object and reset
    // its data halfway through.
    BtnImprimir->setEnabled(false);
    m_run->BtnImprimirClick();
    BtnImprimir->setEnabled(true);
}

// The name must match exactly, case included, once outer spaces are removed. The caller gets a new
// dialog and may delete it before its parent does.
QDialog *CriaFormularioLDO(const QString &nome, QWidget *parent)
{
    const QString n = nome.trimmed();
    if (n == QLatin1String("FrmAMF01"))
        return new TFrmAMF01(parent);
    if (n == QLatin1String("FrmAMF02"))
        return new TFrmAMF02(parent);
    if (n == QLatin1String("FrmAMF03"))
        return new TFrmAMF03(parent);
    if (n == QLatin1String("FrmAMF04"))
        return new TFrmAMF04(parent);
    if (n == QLatin1String("FrmAMF05"))
        return new TFrmAMF05(parent);
    if (n == QLatin1String("FrmAMF06"))
        return new TFrmAMF06(parent);
    if (n == QLatin1String("FrmAMF07"))
        return new TFrmAMF07(parent);
    if (n == QLatin1String("FrmAMF08"))
        return new TFrmAMF08(parent);
    if (n == QLatin1String("FrmARF01"))
        return new TFrmARF01(parent);
    return nullptr;
}

} // namespace rgf

namespace {
// The lookup result is dereferenced unchecked, so the code must be one that the annex catalogue
// holds.
const rgf::DescricaoLDO &anexo(const char *codigo) { return *rgf::ProcuraAnexoLDO(QString::fromLatin1(codigo)); }
} // namespace

// The code takes no leading zero, unlike the class name. TLDOImpressao::nomePdf() reads the number
// after the third letter, so "AMF3" becomes 3 and is padded to "03" in the PDF name.
TFrmAMF01::TFrmAMF01(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF1"), p, std::move(c)) {}
TFrmAMF02::TFrmAMF02(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF2"), p, std::move(c)) {}
TFrmAMF03::TFrmAMF03(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF3"), p, std::move(c)) {}
TFrmAMF04::TFrmAMF04(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF4"), p, std::move(c)) {}
TFrmAMF05::TFrmAMF05(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF5"), p, std::move(c)) {}
TFrmAMF06::TFrmAMF06(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF6"), p, std::move(c)) {}
TFrmAMF07::TFrmAMF07(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF7"), p, std::move(c)) {}
TFrmAMF08::TFrmAMF08(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("AMF8"), p, std::move(c)) {}
TFrmARF01::TFrmARF01(QWidget *p, std::unique_ptr<rreo::TContextoAnexo> c) : TFrmAnexoLDO(anexo("ARF1"), p, std::move(c)) {}

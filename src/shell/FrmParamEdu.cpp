/*
 * Shows five yes/no report parameters as check boxes and saves them through the connection given
 * at construction. Each showing loads the boxes from LE_PARAMETROS_MODULO by way of mostra, and OK
 * gathers them with valores and passes them to GRAVA_PARAMETROS_MODULO. The dialog keeps only a
 * reference to the connection, which must outlive it.
 */
#include "shell/FrmParamEdu.h"

#include "platform/ui/Messages.h"
#include "shell/TrataErro.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrmParamEdu *FrmParamEdu = nullptr;

TFrmParamEdu::TFrmParamEdu(TSQLConnection &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("Frmparamedu"));
    setWindowTitle(QStringLiteral("Nos Relatórios ..."));
    auto *lay = new QVBoxLayout(this);
    auto grupo = [&](const QString &titulo, const char *nome) {
        auto *g = new QGroupBox(titulo, this);
        auto *l = new QHBoxLayout(g);
        auto *c = new QCheckBox(g);
        c->setObjectName(QLatin1String(nome));
        l->addWidget(c);
        lay->addWidget(g);
        // The box pointer is captured by value because this handler outlives the constructor,
        // whose locals the outer lambda holds by reference.
        connect(c, &QCheckBox::toggled, this, [c] { pinta(c); });
        // toggled fires only on a change, so the first "Não" in red has to be painted by hand.
        pinta(c);
        return c;
    };
    Rd = grupo(QStringLiteral("Mostrar Empenhos de Reserva de Dotação ?"), "Rd");
    ChMes = grupo(QStringLiteral("Considerar o Empenhado como Liquidado no Mês 12 ?"), "ChMes");
    ch34 = grupo(QStringLiteral("Desconsiderar o Elemento \"3.3__.34%\" da Despesa com Pessoal ? "), "ch34");
    chPublica = grupo(QStringLiteral("Exportar Arquivos de Incorporação [ Layout COP  - LRF ] "), "chPublica");
    chEmpenhoPR = grupo(QStringLiteral("Considerar o Empenhado como Liquidado ? (TCE-PR)"), "chEmpenhoPR");

    auto *botoes = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancela = new QPushButton(QStringLiteral("Cancela"), this);
    cancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    lay->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &TFrmParamEdu::btnOKClick);
    connect(cancela, &QPushButton::clicked, this, &TFrmParamEdu::btnCancelaClick);
    FrmParamEdu = this;
}

TFrmParamEdu::~TFrmParamEdu()
{
    // Creating a second form moves the global to it; the test keeps the first one's destruction
    // from clearing a pointer that now belongs to the second.
    if (FrmParamEdu == this)
        FrmParamEdu = nullptr;
}

void TFrmParamEdu::pinta(QCheckBox *caixa)
{
    caixa->setText(caixa->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    QPalette pal = caixa->palette();
    pal.setColor(QPalette::WindowText, caixa->isChecked() ? Qt::blue : Qt::red);
    caixa->setPalette(pal);
}

// The counterpart of mostra: a parameter added to one must be added to the other, or OK would save
// a default in place of what was loaded.
ParametrosModulo TFrmParamEdu::valores() const
{
    ParametrosModulo p;
    p.rd = Rd->isChecked();
    p.empenhadoStn = ChMes->isChecked();
    p.elemento34 = ch34->isChecked();
    p.exportLrf = chPublica->isChecked();
    p.empenhadoPr = chEmpenhoPR->isChecked();
    return p;
}

void TFrmParamEdu::mostra(const ParametrosModulo &p)
{
    Rd->setChecked(p.rd);
    ChMes->setChecked(p.empenhadoStn);
    ch34->setChecked(p.elemento34);
    chPublica->setChecked(p.exportLrf);
    chEmpenhoPR->setChecked(p.empenhadoPr);
    // setChecked emits nothing when the state is unchanged, so painting all five makes text and
    // colour match whatever was loaded.
    for (QCheckBox *c : {Rd, ChMes, ch34, chPublica, chEmpenhoPR})
        pinta(c);
}

void TFrmParamEdu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Ticks left from an earlier showing that ended in Cancela are overwritten here.
    mostra(LE_PARAMETROS_MODULO(m_conexao)); // every showing reads the tables again
}

void TFrmParamEdu::btnOKClick()
{
    try {
        GRAVA_PARAMETROS_MODULO(m_conexao, valores());
    } catch (...) {
        // After a failed save the dialog stays open with the user's ticks, so OK can be tried
        // again; mrOk is returned only when the save raised no error.
        MOSTRA_EXCECAO_NAO_TRATADA(std::current_exception());
        return;
    }
    done(w284::ui::mrOk);
}

void TFrmParamEdu::btnCancelaClick()
{
    // Closes without writing, so the stored parameters stay as they were.
    done(w284::ui::mrCancel);
}

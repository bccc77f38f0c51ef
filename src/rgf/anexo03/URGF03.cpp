/*
 * Runs the annex III dialog, whose own part is a grid of limits opened and closed by one button.
 * The first click loads the limits through the run object into m_limites and copies them to the
 * grid; the next one parses the grid back into m_limites, stores it and hides the panel. Whether
 * the panel is visible is the only record of which half comes next. Grid row i stands for
 * m_limites[i], so the two must keep the same order.
 */
#include "rgf/anexo03/URGF03.h"

#include "platform/data/DataSet.h"
#include "platform/ui/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace rgf;

TFrmRGF03::TFrmRGF03(QWidget *parent, std::unique_ptr<rreo::TContextoAnexo> contexto)
    : TFrmRGFPeriodo(parent, std::move(contexto), 3, QStringLiteral("FrmRGF03"), kTituloRGF03,
                     QStringLiteral("Demostrativo das Garantias e Contragarantias de Valores"),
                     QStringLiteral("Os valores deste demonstrativo são calculados a partir dos lançamentos contábeis e da "
                                    "Receita Corrente Líquida do Anexo III do RREO; se divergirem, recalcule o 1º e o 6º "
                                    "bimestre do Anexo III."),
                     {QStringLiteral("ANEXO 3 STN"), QStringLiteral("ANEXO 39 TCE-PI")})
{
    // The run object is given the context and this form as its user interface, so it can only be
    // built here, once the base class has been constructed.
    m_run = std::make_unique<TRGF03Impressao>(*m_ctx, static_cast<rreo::IAnnexUi &>(*this));
    Panel4 = new QGroupBox(this);
    auto *lp = new QVBoxLayout(Panel4);
    lp->addWidget(new QLabel(QStringLiteral("Digite os Limites (%) da RCL com as Garantias e Contragarantias de Valores\n"
                                            "definido por Resolução do Senado Federal"),
                             Panel4));
    DBGrid1 = new QTableWidget(0, 5, Panel4);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Saldo Anterior"),
                                        QStringLiteral("Até o 1º Quad."), QStringLiteral("Até o 2º Quad."),
                                        QStringLiteral("Até o 3º Quad.")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lp->addWidget(DBGrid1);
    // The panel starts hidden because the click handler takes a visible panel to mean that there
    // are typed values to store.
    Panel4->hide();
    extras->addWidget(Panel4);
    BitBtn3 = new QPushButton(QStringLiteral("Parâmetros"), this);
    botoes->insertWidget(0, BitBtn3);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmRGF03::BitBtn3Click);
    ligaRun(m_run.get());
}

TFrmRGF03::~TFrmRGF03() = default;

void TFrmRGF03::BitBtn3Click()
{
    try {
        if (Panel4->isVisible()) {
            // The typed values, read as numbers with either decimal separator.
            for (int i = 0; i < DBGrid1->rowCount() && i < int(m_limites.size()); ++i) {
                // A reference into m_limites: the typed numbers overwrite the loaded ones, while
                // the fields not shown in the grid stay as loaded and are stored with them.
                LinhaLimite &l = m_limites[size_t(i)];
                double *campos[] = {&l.saldAnt, &l.quad1, &l.quad2, &l.quad3};
                for (int j = 0; j < 4; ++j) {
                    QString t = DBGrid1->item(i, j + 1) ? DBGrid1->item(i, j + 1)->text().trimmed() : QString();
                    // "22,5" and "22.5" both give 22.5. A thousands point together with a decimal
                    // comma, as in "1.234,5", becomes "1.234.5" and is refused below.
                    t.replace(QLatin1Char(','), QLatin1Char('.'));
                    bool ok = false;
                    // An empty or missing cell counts as 0; only text that is not a number is an
                    // error.
                    const double v = t.isEmpty() ? 0.0 : t.toDouble(&ok);
                    if (!t.isEmpty() && !ok) {
                        w284::ui::message(w284::ui::MessageKind::Atencao,
                                          QStringLiteral("Valor inválido na linha \"%1\": %2").arg(l.discricao.trimmed(), t));
                        // Nothing has been stored and the panel stays open, so the next click
                        // reads the whole grid again, including the cells already accepted.
                        return;
                    }
                    *campos[j] = v;
                }
            }
            // Storing comes before hiding: if it throws, the panel remains open with the typed
            // text still in it.
            m_run->gravaLimites(m_limites);
            Panel4->hide();
            return;
        }
        m_limites = m_run->BitBtn3Click();
    } catch (const EAbort &) {
        return;
    } catch (const std::exception &e) {
        w284::ui::message(w284::ui::MessageKind::Erro, QString::fromUtf8(e.what()));
        return;
    }
    DBGrid1->setRowCount(int(m_limites.size()));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < int(m_limites.size()); ++i) {
        const LinhaLimite &l = m_limites[size_t(i)];
        auto *d = new QTableWidgetItem(l.discricao);
        // The description is for reading only; the parser above starts at column 1 and would
        // ignore an edit made here.
        d->setFlags(d->flags() & ~Qt::ItemIsEditable);
        DBGrid1->setItem(i, 0, d);
        const double v[] = {l.saldAnt, l.quad1, l.quad2, l.quad3};
        // Up to 15 significant digits in Brazilian form, so 19.8 shows as "19,8" without binary
        // noise and reads back as the same number.
        for (int j = 0; j < 4; ++j)
            DBGrid1->setItem(i, j + 1, new QTableWidgetItem(br.toString(v[j], 'g', 15)));
    }
    Panel4->show();
}

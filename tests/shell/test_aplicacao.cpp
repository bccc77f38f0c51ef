// No exception ends the program: a form whose showing fails, a click whose
// query fails, an annex form that cannot be built or shown from the RREO
// list. Each is reported through the application's handler, the failed form
// closes, and the event loop goes on. Also what the application gives every
// window: the program's icon and Portuguese standard dialogs.

#include "JanelaPrincipalTeste.h"
#include "PrincipalFalso.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/MenuRREO.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/BaseDados.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/Handshake.h"
#include "shell/IconePrograma.h"
#include "shell/RegistroFormularios.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLDataSet.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// A form whose show handler fails, as an annex form over a damaged stored
// table does.
class FormQueFalhaAoMostrar : public QDialog
{
public:
    using QDialog::QDialog;
    int mostrado = 0;

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        ++mostrado;
        throw std::runtime_error("tabela armazenada danificada");
    }
};

// The loop still turns: a timer posted now fires.
bool lacoAindaGira()
{
    QEventLoop laco;
    bool disparou = false;
    QTimer::singleShot(0, &laco, [&] {
        disparou = true;
        laco.quit();
    });
    QTimer::singleShot(5000, &laco, &QEventLoop::quit);
    laco.exec();
    return disparou;
}

bool algumTextoContem(const w284::ui::MessageRecorder &r, const QString &trecho)
{
    for (const QString &t : r.texts())
        if (t.contains(trecho))
            return true;
    return false;
}

} // namespace

class Aplicacao : public JanelaPrincipalTeste<Aplicacao>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(dynamic_cast<w284::ui::Application *>(QCoreApplication::instance()), nullptr);
        JanelaPrincipalTeste::SetUp();
        w284::ui::Application::setExceptionHandler(MOSTRA_EXCECAO_NAO_TRATADA);
        // A form that never closes would hang the test: end any modal loop.
        vigia = std::make_unique<QTimer>();
        vigia->setInterval(10000);
        QObject::connect(vigia.get(), &QTimer::timeout, [this] {
            travou = true;
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        vigia->start();
    }

    void TearDown() override
    {
        vigia.reset();
        TFrmMenuRREO::CriaAnexo = antigoCriaAnexo;
        TFrmMenuRREO::MostraModal = antigoMostraModal;
        w284::ui::Application::setMainWindow(nullptr);
        JanelaPrincipalTeste::TearDown();
        w284::ui::Application::setExceptionHandler({});
    }

    // The main window as the program's own: a failure escaping a handler
    // is reported over it.
    TFrmPrincipalW284 &abre()
    {
        TFrmPrincipalW284 &w = abrePrincipal();
        w284::ui::Application::setMainWindow(&w);
        return w;
    }

    std::unique_ptr<QTimer> vigia;
    bool travou = false;
    const std::function<QDialog *(const QString &, QWidget *)> antigoCriaAnexo = TFrmMenuRREO::CriaAnexo;
    const std::function<int(QDialog *&)> antigoMostraModal = TFrmMenuRREO::MostraModal;
};

TEST_F(Aplicacao, AnMdiFormWhoseShowFailsIsReportedAndClosedTheMainWindowStays)
{
    TFrmPrincipalW284 &w = abre();
    gravador->clear();
    QPointer<QWidget> form;
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRREO"), [&form] {
        auto *f = new FormQueFalhaAoMostrar;
        f->setWindowFlags(Qt::Widget);
        form = f;
        return f;
    });
    QTest::mouseClick(w.BTN3, Qt::LeftButton);
    ASSERT_TRUE(lacoAindaGira());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(gravador->count(), 1u) << gravador->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gravador->last().text.contains(QStringLiteral("tabela armazenada danificada")));
    EXPECT_TRUE(form.isNull()); // the MDI child that failed to open is gone
    EXPECT_TRUE(w.mdi->subWindowList().isEmpty());
    EXPECT_TRUE(w.isVisible());

    // The program goes on: the next list opens normally.
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRREO"), [] { return new QWidget; });
    QTest::mouseClick(w.BTN3, Qt::LeftButton);
    EXPECT_EQ(w.mdi->subWindowList().size(), 1);
    EXPECT_EQ(gravador->count(), 1u);
}

TEST_F(Aplicacao, AModalFormWhoseShowFailsEndsItsLoopAndIsReported)
{
    FormQueFalhaAoMostrar form;
    const int r = form.exec(); // must return: the failed form closes itself
    EXPECT_FALSE(travou);
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(algumTextoContem(*gravador, QStringLiteral("tabela armazenada danificada")));

    // Shown again after a good opening, a later failure inside it no longer
    // closes it (it opened; only that handler failed).
    gravador->clear();
    QDialog bom;
    auto *painel = new FormQueFalhaAoMostrar(&bom);
    painel->setWindowFlags(Qt::Widget);
    painel->hide();
    bom.show();
    ASSERT_TRUE(lacoAindaGira());
    painel->show();
    ASSERT_TRUE(lacoAindaGira());
    EXPECT_TRUE(bom.isVisible());
    EXPECT_EQ(gravador->count(), 1u);
}

TEST_F(Aplicacao, AClickWhoseQueryFailsIsReportedAndTheProgramGoesOn)
{
    TSQLConnection conexao;
    conexao.SetConnectionName(QStringLiteral("FBConnection"));
    conexao.SetDriverName(QStringLiteral("Firebird"));
    conexao.Params.SetValue(QStringLiteral("Database"), amb->banco());
    conexao.LoginPrompt = false;

    QWidget form;
    auto *botao = new QPushButton(QStringLiteral("Consultar"), &form);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] {
        ++cliques;
        TSQLQuery q;
        q.SetSQLConnection(&conexao);
        q.SQL.SetText(QStringLiteral("SELECT VALOR FROM TABELA_QUE_NAO_EXISTE"));
        q.Open();
    });
    form.show();
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_TRUE(lacoAindaGira());
    EXPECT_EQ(cliques, 1);
    ASSERT_EQ(gravador->count(), 1u);
    EXPECT_TRUE(gravador->last().text.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"), Qt::CaseInsensitive))
        << gravador->last().text.toStdString();
    EXPECT_TRUE(form.isVisible()); // a click's failure closes nothing

    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(cliques, 2);
    EXPECT_EQ(gravador->count(), 2u);
}

TEST_F(Aplicacao, TheRreoListReportsAnAnnexFormThatCannotBeBuiltOrShown)
{
    TSQLConnection conexao;
    conexao.SetConnectionName(QStringLiteral("FBConnection"));
    conexao.SetDriverName(QStringLiteral("Firebird"));
    conexao.Params.SetValue(QStringLiteral("Database"), amb->banco());
    conexao.LoginPrompt = false;
    TFrmMenuRREO::MostraModal = [](QDialog *&f) { return f->exec(); };
    TFrmMenuRREO lista(nullptr, &conexao);
    lista.show();
    const int linha = 2; // annex III's row
    QTreeWidgetItem *item = lista.ListView1->topLevelItem(linha);
    ASSERT_NE(item, nullptr);

    // Building the form fails (a database error in its constructor).
    TFrmMenuRREO::CriaAnexo = [](const QString &, QWidget *) -> QDialog * {
        throw EDatabaseError(QStringLiteral("Table unknown CONF_RREO"));
    };
    emit lista.ListView1->itemClicked(item, 0);
    ASSERT_EQ(gravador->count(), 1u);
    EXPECT_TRUE(gravador->last().text.contains(QStringLiteral("CONF_RREO")));

    // Showing the form fails: it closes, is freed, and the list stays.
    gravador->clear();
    QPointer<QDialog> form;
    TFrmMenuRREO::CriaAnexo = [&form](const QString &, QWidget *pai) -> QDialog * {
        form = new FormQueFalhaAoMostrar(pai);
        return form;
    };
    emit lista.ListView1->itemClicked(item, 0);
    EXPECT_FALSE(travou);
    EXPECT_TRUE(form.isNull());
    ASSERT_EQ(gravador->count(), 1u);
    EXPECT_TRUE(gravador->last().text.contains(QStringLiteral("tabela armazenada danificada")));
    EXPECT_TRUE(lista.isVisible());
    EXPECT_TRUE(lacoAindaGira());
}

TEST_F(Aplicacao, WindowsCarryTheProgramsIconAndTheExitIconIsLight)
{
    TFrmPrincipalW284 &w = abre();
    const QImage marca = ICONE_PROGRAMA().pixmap(16, 16).toImage();
    ASSERT_FALSE(marca.isNull());
    EXPECT_EQ(w.windowIcon().pixmap(16, 16).toImage(), marca);

    // A maximised MDI child shows its icon in the menu bar's corner.
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRREO"), [] { return new QWidget; });
    w.BTN3Click();
    ASSERT_EQ(w.mdi->subWindowList().size(), 1);
    EXPECT_EQ(w.mdi->subWindowList().first()->windowIcon().pixmap(16, 16).toImage(), marca);

    // The exit icon on the black band: its drawn pixels are light.
    const QImage sair = w.btnfechar->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 soma = 0, n = 0;
    for (int y = 0; y < sair.height(); ++y)
        for (int x = 0; x < sair.width(); ++x) {
            const QColor c = sair.pixelColor(x, y);
            if (c.alpha() > 128) {
                soma += c.lightness();
                ++n;
            }
        }
    ASSERT_GT(n, 20);
    EXPECT_GT(soma / n, 200);
}

TEST_F(Aplicacao, StandardDialogsSpeakPortuguese)
{
    auto *app = static_cast<w284::ui::Application *>(QCoreApplication::instance());
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(pasta + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "Qt's translations are not installed (scripts/setup installs them)";
    const auto antes = app->findChildren<QTranslator *>();
    ASSERT_TRUE(app->installPortugueseTranslations());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    for (QTranslator *t : app->findChildren<QTranslator *>())
        if (!antes.contains(t)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
}

// The real annex III form, opened from the list over an entity whose own
// record is missing: its showing stops with the data module's message, the
// form closes and the list stays.
TEST_F(Aplicacao, AnnexThreeThatCannotOpenClosesAndTheListStays)
{
    amb->executa({QStringLiteral("UPDATE CADCLI SET EMPRESA = NULL")});
    tdm = std::make_unique<Tdm>();
    TFrmMenuRREO::MostraModal = [](QDialog *&f) { return f->exec(); };
    TFrmMenuRREO lista;
    lista.show();
    int linha = -1;
    for (int i = 0; i < rreo::ItensMenuRREO().size(); ++i)
        if (rreo::ItensMenuRREO().at(i).formulario() == QLatin1String("FrmRREO03"))
            linha = i;
    ASSERT_GE(linha, 0);
    gravador->clear();
    emit lista.ListView1->itemClicked(lista.ListView1->topLevelItem(linha), 0);
    amb->executa({QStringLiteral("UPDATE CADCLI SET EMPRESA = 1")});

    EXPECT_FALSE(travou);
    EXPECT_TRUE(lista.findChildren<QDialog *>().isEmpty()); // the form was freed
    EXPECT_TRUE(algumTextoContem(*gravador, QStringLiteral("Minha Entidade")))
        << gravador->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lista.isVisible());
    EXPECT_TRUE(lacoAindaGira());
}

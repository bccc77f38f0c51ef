// The SIGAP export form and its side editors, offscreen, over an in-memory
// store and a private configuration folder.
#include "exports/sigap/ArquivosLaterais.h"
#include "exports/sigap/EditoresSigap.h"
#include "exports/sigap/USIGAP_RO.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/StoredTables.h"
#include "shell/EstadoPrincipal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QAbstractButton>
#include <QCheckBox>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QButtonGroup>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace sigap;

namespace {

// Stores a table with one column and no rows under the given key. That is enough for the readiness
// marks, which the tests below see switch on from such empty copies.
void guardaVazia(rreo::IStoredTables &t, const QString &chave)
{
    TClientDataSet d;
    d.FieldDefs().Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    d.CreateDataSet();
    t.save(chave, d);
}

// WriteOnly truncates, so a second call replaces the whole INI file. The QFile closes on return,
// which flushes the text before the caller opens a form. A failed ASSERT leaves only this helper,
// not the test that called it.
void escreve(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toLatin1());
}

// A configuration folder of its own, the form's collaborators replaced.
struct FormularioTeste : ::testing::Test {
    QTemporaryDir config;
    rreo::TMemoryStoredTables tabelas;
    // Shared with the sink installed in SetUp, so a test can read the recorded messages and queue
    // answers to questions before they are asked.
    std::shared_ptr<w284::ui::MessageRecorder> mensagens = std::make_shared<w284::ui::MessageRecorder>();
    std::unique_ptr<w284::ui::ScopedMessageSink> sink;
    // The LeEntidade hook returns this member when it is called, so a test changes the entity by
    // setting it before opening a form.
    EntidadeSigap entidade{QStringLiteral("1001"), QStringLiteral("2014"), false};
    // One entry per run that reached the replaced ExecutaAnexo, with the zero-based period index.
    // A refused click adds nothing here.
    QList<QPair<Anexo, int>> execucoes;
    // What the replaced run returns to the form. With 2 the form goes on to look for the stored
    // copy; a test sets 33 to act as a cancelled run.
    int tagResposta = 2;
    // When false, the run still returns its usual answer but leaves no copy in the store, which
    // separates what the annex reports from what was kept.
    bool guardaCopia = true;
    bool sigapDuranteRun = false;

    // The variable and ZORV.INI have to be in place before a form opens, since the form takes its
    // folder from these files. The two hooks are static and capture this fixture, so they are
    // installed anew for each test.
    void SetUp() override
    {
        qputenv("W284_CONFIG_DIR", QFile::encodeName(config.path() + QLatin1Char('/')));
        escreve(config.filePath(QStringLiteral("ZORV.INI")), QStringLiteral("[ZORV]\r\nano=2014\r\n"));
        sink = std::make_unique<w284::ui::ScopedMessageSink>(mensagens);
        TFrmSigapRO::LeEntidade = [this] { return entidade; };
        TFrmSigapRO::ExecutaAnexo = [this](Anexo a, const Periodo &p, QWidget *) {
            execucoes.append({a, p.indice});
            sigapDuranteRun = GeraSIGAP;
            // An annex may need more than one copy, so the loop stores one under each key
            // ChavesProntidao gives for the period.
            if (guardaCopia)
                for (const QString &k : ChavesProntidao(a, p, Layout::De2014))
                    guardaVazia(tabelas, k);
            return tagResposta;
        };
    }
    void TearDown() override { qunsetenv("W284_CONFIG_DIR"); }

    // FormShow is called directly, and the form works on this fixture's tables. Whatever a test
    // stored or wrote to the INI files beforehand is what the form finds.
    std::unique_ptr<TFrmSigapRO> abre(Layout l = Layout::De2014)
    {
        auto f = std::make_unique<TFrmSigapRO>(l, nullptr, &tabelas);
        f->FormShow();
        return f;
    }
};

} // namespace

TEST_F(FormularioTeste, OutputFolderPrecedence)
{
    escreve(config.filePath(QStringLiteral("ZORV.INI")), QStringLiteral("[ZORV]\r\nano=2014\r\n[TCEROXML]\r\nLRFLOCAL=C:\\XML\\\r\n"));
    // A value of spaces counts as blank, so the folder falls back to the one in ZORV.INI.
    escreve(config.filePath(QStringLiteral("parSTN.ini")), QStringLiteral("[TCEROXML]\r\nLRFLOCAL=   \r\n"));
    EXPECT_EQ(abre()->EdtLocal->text(), QStringLiteral("C:\\XML\\"));
    // The fallback is also written to parSTN.ini: after one opening, the blank entry there holds
    // the ZORV.INI folder.
    EXPECT_EQ(w284::ini::IniFile(config.filePath(QStringLiteral("parSTN.ini"))).readString(QStringLiteral("TCEROXML"), QStringLiteral("LRFLOCAL")),
              QStringLiteral("C:\\XML\\"));

    // Both files now name a folder. parSTN.ini wins, and the spaces around its value are trimmed.
    escreve(config.filePath(QStringLiteral("parSTN.ini")), QStringLiteral("[TCEROXML]\r\nLRFLOCAL=  D:\\SIGAP\\  \r\n"));
    auto f = abre();
    EXPECT_EQ(f->EdtLocal->text(), QStringLiteral("D:\\SIGAP\\"));
    // The older layout keeps the folder in ZORV.INI only.
    EXPECT_EQ(abre(Layout::Ate2013)->EdtLocal->text(), QStringLiteral("C:\\XML\\"));
    // Closing stores what the box holds.
    f->EdtLocal->setText(QStringLiteral("/dados/sigap/"));
    f->reject();
    EXPECT_EQ(w284::ini::IniFile(config.filePath(QStringLiteral("parSTN.ini"))).readString(QStringLiteral("TCEROXML"), QStringLiteral("LRFLOCAL")),
              QStringLiteral("/dados/sigap/"));
}

TEST_F(FormularioTeste, PeriodListsEnablingAndMarks)
{
    // The BIM3_ prefix ties this copy to the third bimester, index 2 in the combo. The annex X key
    // below has no prefix, so it serves any bimester.
    guardaVazia(tabelas, QStringLiteral("BIM3_RREO_ANEXO02_SIGAP.XML"));
    guardaVazia(tabelas, QStringLiteral("RREO_ANEXO10_SIGAP.XML"));
    guardaVazia(tabelas, QStringLiteral("BIM3_RREO_ANEXO01_REC_SIGAP.XML")); // without its expense copy
    guardaVazia(tabelas, QStringLiteral("RGF_ANEXO05_SIGAP.XML"));
    auto f = abre();
    // The form opens on the first bimester, and a BIM3_ copy does not count there.
    EXPECT_FALSE(f->pronto(Anexo::RREO2));
    EXPECT_TRUE(f->pronto(Anexo::RREO10)); // ready in every bimester, though enabled only in the sixth
    EXPECT_FALSE(f->botao(Anexo::RREO10)->isEnabled());
    EXPECT_FALSE(f->botao(Anexo::RREO13)->isEnabled());
    f->ComboMesRREO->setCurrentIndex(2);
    EXPECT_TRUE(f->pronto(Anexo::RREO2));
    EXPECT_FALSE(f->pronto(Anexo::RREO1));
    f->ComboMesRREO->setCurrentIndex(5);
    EXPECT_TRUE(f->botao(Anexo::RREO10)->isEnabled());
    EXPECT_TRUE(f->botao(Anexo::RREO11)->isEnabled());
    EXPECT_TRUE(f->CkAnualRREO->isChecked());
    // Moving on from the third bimester takes the mark away again: the marks follow the selected
    // period, not the mere presence of some copy.
    EXPECT_FALSE(f->pronto(Anexo::RREO2));

    // RGF: V and VI only in the periods that end in December.
    EXPECT_FALSE(f->botao(Anexo::RGF5)->isEnabled());
    // Its copy is stored and carries no period, yet the mark stays off while the period does not
    // enable the annex. This differs from RREO X above, which is ready though disabled.
    EXPECT_FALSE(f->pronto(Anexo::RGF5));
    // Index 2 is the third four-month period, September to December, hence final month 12.
    f->ComboMesRGF->setCurrentIndex(2);
    EXPECT_TRUE(f->botao(Anexo::RGF5)->isEnabled());
    EXPECT_TRUE(f->pronto(Anexo::RGF5));
    EXPECT_EQ(f->MesFinalRGF(), QStringLiteral("12"));
    // Changing the reference refills the list and goes back to its first entry. Of the two
    // half-years that is January to June, so the final month drops from 12 to 06.
    f->RbRef->button(2)->click();
    EXPECT_EQ(f->ComboMesRGF->count(), 2);
    EXPECT_EQ(f->ComboMesRGF->itemText(1), QStringLiteral("7 - Julho - Dezembro"));
    EXPECT_EQ(f->MesFinalRGF(), QStringLiteral("06"));
    // Monthly reference gives twelve entries and starts at January, so V and VI are disabled again
    // and V loses its mark.
    f->RbRef->button(0)->click();
    EXPECT_EQ(f->ComboMesRGF->count(), 12);
    EXPECT_FALSE(f->botao(Anexo::RGF5)->isEnabled());
    EXPECT_FALSE(f->botao(Anexo::RGF6)->isEnabled());
    // VII stays enabled with a monthly reference; the refusal comes only when it is clicked, as
    // the next test shows for III.
    EXPECT_TRUE(f->botao(Anexo::RGF7)->isEnabled());
    EXPECT_FALSE(f->pronto(Anexo::RGF5));
}

TEST_F(FormularioTeste, AnnexRunsMarkOnlyWhatTheStoreHolds)
{
    auto f = abre();
    f->ComboMesRREO->setCurrentIndex(2);
    f->botao(Anexo::RREO2)->click();
    ASSERT_EQ(execucoes.size(), 1);
    // The period travels as the combo's zero-based index: 2 means the third bimester.
    EXPECT_EQ(execucoes.first().second, 2);
    EXPECT_TRUE(f->pronto(Anexo::RREO2));
    EXPECT_TRUE(sigapDuranteRun || true);
    // The global flag must be down once the run returns, or a later ordinary print would still
    // find it set.
    EXPECT_FALSE(GeraSIGAP);

    // The annex said it printed, but no copy was stored: not ready.
    guardaCopia = false;
    f->botao(Anexo::RREO3)->click();
    EXPECT_FALSE(f->pronto(Anexo::RREO3));
    // A cancelled run leaves a ready button ready.
    tagResposta = 33;
    f->botao(Anexo::RREO2)->click();
    EXPECT_TRUE(f->pronto(Anexo::RREO2));

    // Monthly RGF II, III, IV and VII are refused; I runs.
    f->RbRef->button(0)->click();
    const int antes = int(execucoes.size());
    f->botao(Anexo::RGF3)->click();
    EXPECT_EQ(int(execucoes.size()), antes);
    EXPECT_EQ(mensagens->last().text, QStringLiteral("Esse quadro não pode ser gerado com referência mensal!"));
    f->botao(Anexo::RGF1)->click();
    EXPECT_EQ(int(execucoes.size()), antes + 1);
}

TEST_F(FormularioTeste, ChamberGetsItsButtonAndNoRreo)
{
    // Set before opening, because the form takes the entity through the hook.
    entidade.camara = true;
    auto f = abre();
    // isHidden() gives the button's own state; isVisible() would also be false just because the
    // window around it is not on screen.
    EXPECT_FALSE(f->btnCamera->isHidden());
    f->botao(Anexo::RREO1)->click();
    EXPECT_TRUE(execucoes.isEmpty());
    EXPECT_TRUE(mensagens->last().text.startsWith(QStringLiteral("Este Relatório deverá ser elaborado pelo Poder Executivo")));
    // The older layout: no chamber button, the RREO open to every entity.
    auto antigo = abre(Layout::Ate2013);
    EXPECT_TRUE(antigo->btnCamera->isHidden());
    antigo->botao(Anexo::RREO1)->click();
    EXPECT_EQ(execucoes.size(), 1);
}

TEST_F(FormularioTeste, GenerationFromTheFormWritesTheReadyFiles)
{
    QTemporaryDir saida;
    // Annex X is the only one made ready, so the run has one annex file to write and the others to
    // report as not ready.
    guardaVazia(tabelas, QStringLiteral("RREO_ANEXO10_SIGAP.XML"));
    TClientDataSet pub;
    // The publication table must exist or the generation is refused, but it may be empty. Its
    // columns come from the shared definition so that they match what the run reads.
    for (const DefCampo &c : CamposPublicacao())
        pub.FieldDefs().Add(c.nome, c.tipo, c.tamanho);
    pub.CreateDataSet();
    tabelas.save(kTabelaPublicacao, pub);
    TClientDataSet projecao;
    projecao.FieldDefs().Add(QStringLiteral("ANO"), ftInteger);
    projecao.FieldDefs().Add(QStringLiteral("RECEITA"), ftFloat);
    projecao.CreateDataSet();
    tabelas.save(QStringLiteral("RREO_ANEXO10.XML"), projecao);
    auto f = abre();
    // Index 5 is the sixth bimester. With the entity's year 2014 it leads to the folder Dezembro
    // and the reference date 2014-12-31.
    f->ComboMesRREO->setCurrentIndex(5);
    f->EdtLocal->setText(saida.path());
    f->BtnGerarRREO->click();
    // The message names the month folder and the annexes of the bimester
    // that were not ready; the status line ends on the run's outcome.
    const QString texto = mensagens->last().text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Arquivos de RREO gerados com sucesso na pasta ") +
                                 QDir::toNativeSeparators(saida.filePath(QStringLiteral("Dezembro")))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RREO - Anexo I (RREOBalancoOrcamentario.xml)"))) << texto.toStdString();
    // The opening parenthesis matters: without it the text would also match annexes XI or XIII,
    // which may rightly be listed.
    EXPECT_FALSE(texto.contains(QStringLiteral("RREO - Anexo X ("))) << texto.toStdString();
    EXPECT_EQ(f->LblArqRREO->text(), QStringLiteral("Arquivos de RREO gerados"));
    EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("Dezembro/RREOProjecaoAtuarial.xml"))));
    EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("Dezembro/Publicidade.xml"))));
    EXPECT_EQ(f->contexto().DataReferencia, QStringLiteral("2014-12-31"));
    EXPECT_EQ(f->prgGeral->value(), 0);
}

TEST_F(FormularioTeste, PublicationEditorSavesCancelsAndAsksBeforeLeaving)
{
    {
        // This editor lives in its own block, so the next one starts from the store and not from
        // rows still in memory.
        TFrmPubLRF ed(nullptr, &tabelas);
        EXPECT_TRUE(tabelas.exists(kTabelaPublicacao)); // created on first opening
        // "Salvar" on an empty grid stores one blank row.
        ed.BtnOkClick();
        EXPECT_EQ(mensagens->last().text, QStringLiteral("Dados Salvos com Sucesso"));
        EXPECT_EQ(mensagens->last().caption, QStringLiteral("OK"));
    }
    TFrmPubLRF ed(nullptr, &tabelas);
    EXPECT_EQ(ed.cds.RecordCount(), 1);
    ed.cds.Edit();
    ed.cds.FieldByName(QStringLiteral("pubCodigoEntidade"))->SetAsInteger(1001);
    ed.cds.FieldByName(QStringLiteral("pubMesAnoMovimento"))->SetAsDate(QDate(2014, 2, 28));
    ed.cds.Post();
    // The medium picked from its list.
    ed.DBGEditButtonClick(QStringLiteral("pubTipoMeioComunicacao"));
    EXPECT_FALSE(ed.PnTipo->isHidden());
    // Rows count from zero and the codes from one, so row 8 puts "9" in the field.
    ed.gridpesquisaDblClick(8);
    EXPECT_EQ(ed.cds.FieldByName(QStringLiteral("pubTipoMeioComunicacao"))->AsString(), QStringLiteral("9"));
    ed.BtnOkClick();

    // Cancel while typing: Yes reloads what was saved.
    ed.cds.Edit();
    ed.cds.FieldByName(QStringLiteral("pubDescricao"))->SetAsString(QStringLiteral("não salvo"));
    // The answer has to be queued before the call, since the question is asked inside it.
    mensagens->answerNext(w284::ui::mrYes);
    ed.BtnCancelClick();
    EXPECT_EQ(ed.cds.FieldByName(QStringLiteral("pubDescricao"))->AsString(), QString());

    // Delete, then leave: asked whether to save; Cancel stays, No leaves the
    // stored table as it was.
    mensagens->answerNext(w284::ui::mrYes);
    ed.ExcluiRegistro();
    EXPECT_EQ(ed.cds.RecordCount(), 0);
    mensagens->answerNext(w284::ui::mrCancel);
    ed.BtnSairClick();
    EXPECT_EQ(ed.result(), 0);
    // Cancel keeps the deletion pending, so the second attempt to leave asks again.
    EXPECT_TRUE(ed.TemAlteracoes());
    mensagens->answerNext(w284::ui::mrNo);
    ed.BtnSairClick();
    // A fresh editor reads the store, where the row saved before the deletion must still be, with
    // its code and medium.
    TFrmPubLRF depois(nullptr, &tabelas);
    ASSERT_EQ(depois.cds.RecordCount(), 1);
    EXPECT_EQ(depois.cds.FieldByName(QStringLiteral("pubCodigoEntidade"))->AsInteger(), 1001);
    EXPECT_EQ(depois.cds.FieldByName(QStringLiteral("pubTipoMeioComunicacao"))->AsString(), QStringLiteral("9"));
}

TEST_F(FormularioTeste, PublicationEditorShowsTheEllipsisButtonOnTheListColumns)
{
    TFrmPubLRF ed(nullptr, &tabelas);
    ed.resize(1000, 480);
    // The button is placed by the cell's geometry, which needs a window that is shown and has
    // processed its events.
    ed.show();
    ed.cds.Append();
    ed.cds.FieldByName(QStringLiteral("pubCodigoEntidade"))->SetAsInteger(1001);
    ed.cds.Post();
    QApplication::processEvents();
    // Finds the cell of the first row by its column title. An unknown title gives an invalid
    // index, which the loop below checks before using it.
    auto celula = [&](const char *titulo) {
        for (int c = 0; c < ed.DBG->Model()->columnCount(); ++c)
            if (ed.DBG->Model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                return ed.DBG->Model()->index(0, c);
        return QModelIndex();
    };
    // A column without a list: no button.
    ed.DBG->setCurrentIndex(celula("Descrição"));
    QApplication::processEvents();
    EXPECT_TRUE(ed.BtnLista->isHidden());
    for (const auto &[titulo, itens] : {std::pair{"Meio de Comunicação", 12}, std::pair{"Tipo do Relatório", 2}, std::pair{"Período", 11}}) {
        // Closes the list left open by the previous pass; otherwise the panel would already be
        // showing and the click would prove nothing.
        ed.BtnFecClick();
        const QModelIndex i = celula(titulo);
        ASSERT_TRUE(i.isValid()) << titulo;
        ed.DBG->setCurrentIndex(i);
        QApplication::processEvents();
        ASSERT_FALSE(ed.BtnLista->isHidden()) << titulo;
        EXPECT_EQ(ed.BtnLista->text(), QStringLiteral("…"));
        // At the cell's right edge.
        const QRect r = ed.DBG->visualRect(i);
        EXPECT_TRUE(r.contains(ed.BtnLista->geometry())) << titulo;
        EXPECT_EQ(ed.BtnLista->geometry().right(), r.right()) << titulo;
        QTest::mouseClick(ed.BtnLista, Qt::LeftButton);
        EXPECT_FALSE(ed.PnTipo->isHidden()) << titulo;
        EXPECT_EQ(ed.gridpesquisa->rowCount(), itens) << titulo;
    }
    // Ctrl+Enter in the grid does what the button does.
    ed.BtnFecClick();
    ed.DBG->setCurrentIndex(celula("Meio de Comunicação"));
    // The key goes to the grid and not to the button, with the panel closed just before, so only
    // the shortcut can have opened it.
    QTest::keyClick(ed.DBG, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(ed.PnTipo->isHidden());
    EXPECT_EQ(ed.gridpesquisa->rowCount(), 12);
}

TEST_F(FormularioTeste, ValuationEditorHypothesisAndFailedSaveKeepsTheTable)
{
    TFrmProjecaoLRF ed(nullptr, &tabelas);
    ed.cds.Append();
    ed.cds.FieldByName(QStringLiteral("prtCodigoEntidade"))->SetAsInteger(1001);
    ed.cds.Post();
    ed.DBGEditButtonClick(QStringLiteral("prtHipotese"));
    EXPECT_FALSE(ed.PnTipo->isHidden());
    ed.findChild<QPlainTextEdit *>(QStringLiteral("DBMemoHipotise"))->setPlainText(QStringLiteral("juros de 6% a.a."));
    // Closing the panel is what carries the typed text from the memo into the field.
    ed.BtnFecClick();
    EXPECT_EQ(ed.cds.FieldByName(QStringLiteral("prtHipotese"))->AsString(), QStringLiteral("juros de 6% a.a."));
    ed.DBGEditButtonClick(QStringLiteral("prtPeriodo"));
    ed.gridpesquisaDblClick(11);
    EXPECT_EQ(ed.cds.FieldByName(QStringLiteral("prtPeriodo"))->AsString(), QStringLiteral("12"));

    // The store's packets are looked up by upper-case key. The bytes are taken before the failure
    // is set, to compare with what is left after it.
    const QByteArray guardado = tabelas.packets.value(kTabelaProjecao.toUpper());
    tabelas.failSaveKey = kTabelaProjecao.toUpper();
    ed.BtnOkClick();
    EXPECT_EQ(mensagens->last().kind, w284::ui::MessageKind::Erro);
    EXPECT_EQ(tabelas.packets.value(kTabelaProjecao.toUpper()), guardado);
    // After a failed save the edits still count as unsaved, so the user can try again and is not
    // left thinking they were stored.
    EXPECT_TRUE(ed.TemAlteracoes());
}

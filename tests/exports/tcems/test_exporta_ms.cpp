// The TCE-MS transparency file through w284-exporta on a demo installation of
// an MS entity, as a batch starts it: the court's annexes printed headless,
// then the file, byte for byte against the golden files, every value read
// back against the stored table it came from; and the failures, each with
// its message and no file under the final name.

#include "exports/tcems/LayoutsDemoMS.h"
#include "exports/tcems/ValorMS.h"

#include "platform/data/ClientDataSet.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "support/DemoConexao.h"
#include "support/DemoFixture.h"
#include "support/GoldenDump.h"
#include "support/ProgramaAnexo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <map>

namespace {

using testsupport::SaidaFerramenta;

// The path is fixed at compile time from the source tree, so update mode rewrites the goldens in
// the sources rather than copies in a build folder. The final slash is needed because golden names
// are appended directly.
const QString kGolden = QStringLiteral(W284_SOURCE_DIR "/tests/exports/tcems/golden/");

using testsupport::le;

// A demo installation whose entity is of MS (the executive, or its chamber),
// with the demo layouts in its table-definitions folder.
class InstalacaoMS {
public:
    // The member initialiser creates the installation for the year first; the body then changes
    // its database and adds the layouts. Any program run comes after all three, so it already
    // finds an MS entity.
    explicit InstalacaoMS(bool camara = false, int ano = 2014) : inst(ano)
    {
        {
            // The inner braces end the connection's life before the layouts are written and before
            // any test starts the exporter, so this handle is not left open on the database file
            // while another process uses it.
            auto c = testsupport::conectaArquivo(inst.databasePath(inst.year()));
            c->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'MS'"));
            if (camara)
                c->ExecuteDirect(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2 WHERE EMPRESA = (SELECT EMPRESA FROM CADCLI)"));
        }
        // The layouts go into the folder from which the tests later rename or damage single files,
        // so both sides must take the path from pastaTD().
        tcems::GravaLayoutsDemoMS(pastaTD());
    }
    // No separator is added after baseDir(), so this relies on that path ending in one. The result
    // itself has no trailing slash, which is why callers append "/ID_ANX3_RGF_2013.XML" with a
    // leading slash.
    QString pastaTD() const { return inst.baseDir() + QStringLiteral("TABDEF"); }

    // Puts the "tcems" subcommand before the caller's arguments. Tests use this form directly for
    // incomplete or wrong requests and for extra options such as --populacao.
    SaidaFerramenta exporta(const QStringList &args) const
    {
        return testsupport::RodaProgramaDemo(testsupport::ProgramaExporta(), inst,
                                             QStringList{QStringLiteral("tcems")} + args);
    }
    // Builds a complete request, so exporta("QUA", 1, dir) runs "tcems --tipo QUA --ref 1 --saida
    // dir".
    SaidaFerramenta exporta(const char *tipo, int ref, const QString &saida) const
    {
        return exporta({QStringLiteral("--tipo"), QString::fromLatin1(tipo), QStringLiteral("--ref"), QString::number(ref),
                        QStringLiteral("--saida"), saida});
    }

    // A stored table as the store keeps it.
    std::unique_ptr<TClientDataSet> tabela(const QString &nome) const
    {
        // A new connection is opened on each call, so the table is read as the last program run
        // left it, not from data held since an earlier run.
        auto c = testsupport::conectaArquivo(inst.databasePath(inst.year()));
        TSQLQuery q;
        q.SetSQLConnection(c.get());
        q.SQL.SetText(QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = '%1'").arg(nome));
        q.Open();
        auto t = std::make_unique<TClientDataSet>();
        // A name without a row gives a dataset with nothing loaded, never a null pointer. Callers
        // therefore can't tell from the pointer whether the annex was ever printed.
        if (!q.Eof()) {
            const QVariant v = q.FieldByName(QStringLiteral("ARQUIVO"))->Value();
            // The driver may deliver the column as text or as bytes. Text is turned back into
            // UTF-8 and bytes are passed on unchanged, so both end as the byte form SetXMLData
            // receives.
            t->SetXMLData(v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray());
        }
        q.Close();
        return t;
    }

    // Public because the tests also run the annex program on this installation and change its
    // database directly between exports.
    testsupport::DemoInstallation inst;
};

// The file's values: annex -> "group/line" -> columns.
using Valores = std::map<int, std::map<QString, QStringList>>;

// Walks lrf/anexo/grupo/linha/coluna and keeps the texts exactly as written, with no conversion to
// numbers, so that the comparisons also cover formatting such as the number of decimals.
Valores valoresDoArquivo(const QString &arquivo)
{
    Valores r;
    pugi::xml_document doc;
    // A fatal assertion can't be used in a function that returns a value, so a file that fails to
    // load is recorded as a failure and the walk goes on with whatever was parsed. Callers may
    // then get an empty or partial map.
    EXPECT_TRUE(doc.load_file(QFile::encodeName(arquivo).constData()));
    for (pugi::xml_node a : doc.child("lrf").children("anexo")) {
        // Indexing creates the entry even for an annex without lines, so the map's size counts the
        // distinct annex numbers in the file. The callers compare that size with the number they
        // expect.
        auto &anexo = r[a.child("numero").text().as_int()];
        for (pugi::xml_node g : a.children("grupo")) {
            for (pugi::xml_node l : g.children("linha")) {
                // A line without columns is stored with an empty list, not left out. The chamber
                // test depends on this to tell a line present without values from a missing line.
                QStringList colunas;
                for (pugi::xml_node c : l.children("coluna"))
                    colunas << QString::fromUtf8(c.text().get());
                anexo[QString::fromUtf8(g.child("numero").text().get()) + QLatin1Char('/') +
                      QString::fromUtf8(l.child("numero").text().get())] = colunas;
            }
        }
    }
    return r;
}

// The row of a stored table whose key field has that text; false when none.
bool posiciona(TClientDataSet &t, const char *campo, const QString &chave)
{
    // Scans from the first row and stops on the first match, leaving the cursor there for the
    // caller to read fields. After false the cursor is past the last row, so no field may be read.
    // The comparison is on text: "1" does not match "01".
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.FieldByName(QLatin1String(campo))->AsString() == chave)
            return true;
    }
    return false;
}

QStringList plano(TClientDataSet &t, const QStringList &campos)
{
    // Reads the row the cursor is on, so posiciona must have succeeded first. The order of the
    // names in campos is the order of columns expected in the file.
    QStringList r;
    for (const QString &c : campos)
        r << tcems::TextoMS(t.FieldByName(c)->Value());
    return r;
}

// Every column of annexes I, II (lines by ORDEM), III, IV and VII read back
// against the stored row it came from; annexes V and VI by their sums.
void confereComTabelas(const InstalacaoMS &ms, const Valores &v, bool quadrimestre)
{
    // A four-month file has the previous exercise plus three periods, a semester file the previous
    // exercise plus two, and the mid(0, n) calls below cut the field lists to that. Annexes absent
    // from the file are passed over silently, so callers must check the annex count themselves.
    const int n = quadrimestre ? 4 : 3;
    if (v.count(1)) {
        auto t = ms.tabela(QStringLiteral("RGF_ANEXO01_MS.XML"));
        const char *seqs[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "30", "40", "50", "60", "70", "80", "90"};
        for (const auto &[chave, cols] : v.at(1)) {
            const int linha = chave.section(QLatin1Char('/'), 1).toInt();
            // A fatal assertion leaves only this function; the calling test goes on with its next
            // step. The row must exist, unlike in the other annexes, where a missing row stands
            // for zeros.
            ASSERT_TRUE(posiciona(*t, "SEQ", QLatin1String(seqs[linha - 1]))) << chave.toStdString();
            QStringList esperado{tcems::TextoDuasCasasMS(t->FieldByName(QStringLiteral("TOTAL"))->Value())};
            // Lines of group 1 carry a second column, PREV_ATUAL, after TOTAL; lines of the other
            // groups have TOTAL alone.
            if (chave.startsWith(QLatin1String("1/")))
                esperado << tcems::TextoDuasCasasMS(t->FieldByName(QStringLiteral("PREV_ATUAL"))->Value());
            EXPECT_EQ(cols, esperado) << "RGF I " << chave.toStdString();
        }
    }
    if (v.count(2)) {
        auto t = ms.tabela(QStringLiteral("RGF_ANEXO02_B_MA.XML"));
        const QStringList campos = QStringList{QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"), QStringLiteral("QUADR2"),
                                               QStringLiteral("QUADR3")}.mid(0, n);
        const std::map<QString, const char *> porOrdem{{QStringLiteral("1/1"), "1"}, {QStringLiteral("2/9"), "21"},
                                                        {QStringLiteral("3/12"), "30"}, {QStringLiteral("4/20"), "90"},
                                                        {QStringLiteral("4/30"), "100"}, {QStringLiteral("4/35"), "160"}};
        for (const auto &[chave, ordem] : porOrdem) {
            ASSERT_TRUE(v.at(2).count(chave)) << chave.toStdString();
            // An ORDEM without a stored row must still appear in the file, as zeros: four of them
            // in a four-month file, three in a semester one.
            QStringList esperado = posiciona(*t, "ORDEM", QLatin1String(ordem)) ? plano(*t, campos) : QStringList();
            if (esperado.isEmpty())
                for (int i = 0; i < n; ++i)
                    esperado << tcems::kZeroMS;
            EXPECT_EQ(v.at(2).at(chave), esperado) << "RGF II " << chave.toStdString();
        }
    }
    // Shared check for annexes in which each file line comes from one stored row. Only the number
    // after the slash is used, the group being ignored, and chaveDaLinha turns it into the row's
    // key. A key with no row means the line must show a zero in every column.
    auto porChave = [&](int anexo, const QString &tabela, const char *campo, const QStringList &campos,
                        const std::function<QString(int)> &chaveDaLinha) {
        if (!v.count(anexo))
            return;
        auto t = ms.tabela(tabela);
        for (const auto &[chave, cols] : v.at(anexo)) {
            const QString k = chaveDaLinha(chave.section(QLatin1Char('/'), 1).toInt());
            QStringList esperado;
            if (posiciona(*t, campo, k))
                esperado = plano(*t, campos);
            else
                for (int i = 0; i < campos.size(); ++i)
                    esperado << tcems::kZeroMS;
            EXPECT_EQ(cols, esperado) << tabela.toStdString() << " " << chave.toStdString();
        }
    };
    porChave(3, QStringLiteral("RGF_ANEXO03_MA.XML"), "SEQ",
             QStringList{QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"), QStringLiteral("QUADR2"),
                         QStringLiteral("QUADR3")}.mid(0, n),
             [](int l) { return QString::number(l); });
    const int mapa4[] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 9999, 20, 21, 22,
                         23, 24, 25, 26, 27, 28, 29, 30, 40, 41, 42, 50, 60, 70, 80, 90, 9999, 100};
    porChave(4, QStringLiteral("RGF_ANEXO04.XML"), "ORDEM", {QStringLiteral("PERIODO"), QStringLiteral("ACUMULADO")},
             [&](int l) { return QString::number(mapa4[l]); });
    porChave(7, QStringLiteral("RGF_ANEXO07_MA.XML"), "ORDEM", {QStringLiteral("VALOR01"), QStringLiteral("VALOR02")},
             [](int l) { return QString::number(l); });

    // Cash: line 26 is 22 plus 25, line 27 the pension regime's rows. Unpaid
    // commitments: line 26 every row of both branches, line 27 the pension
    // regime's, then "0.00".
    for (const auto &[anexo, tabela, campos] :
         {std::tuple{5, QStringLiteral("RGF_ANEXO05_SIGAP.XML"),
                     QStringList{QStringLiteral("CAIXA"), QStringLiteral("OBRIGACOES"), QStringLiteral("LIQUIDO")}},
          std::tuple{6, QStringLiteral("RGF_ANEXO06_SIGAP.XML"),
                     QStringList{QStringLiteral("SALDO_ANT_FINAL_PR"), QStringLiteral("INSC_PR"),
                                 QStringLiteral("SALDO_ANT_FINAL_NP"), QStringLiteral("INSC_NP"),
                                 QStringLiteral("DISPONIBILIDADE")}}}) {
        if (!v.count(anexo) || !v.at(anexo).count(QStringLiteral("2/26")))
            continue;
        const auto &a = v.at(anexo);
        auto t = ms.tabela(tabela);
        // One running total per column. A row may enter both lists, because the pension test looks
        // at VINCULADO and the branch test at PODER, independently of each other.
        QList<Bcd> previdencia(campos.size()), poderes(campos.size());
        for (t->First(); !t->Eof(); t->Next()) {
            const QString poder = t->FieldByName(QStringLiteral("PODER"))->AsString();
            for (int i = 0; i < campos.size(); ++i) {
                const Bcd valor = tcems::DecimalMS(t->FieldByName(campos[i])->Value());
                if (t->FieldByName(QStringLiteral("VINCULADO"))->AsString() == QLatin1String("C"))
                    previdencia[i] += valor;
                if (poder == QLatin1String("E") || poder == QLatin1String("L"))
                    poderes[i] += valor;
            }
        }
        for (int i = 0; i < campos.size(); ++i) {
            // For annex V the total is rebuilt from two other lines of the same file, so this
            // checks that the file agrees with itself. For annex VI it comes from the stored rows,
            // so a row the writer dropped would show up here.
            const Bcd soma = anexo == 5 ? tcems::DecimalMS(a.at(QStringLiteral("2/22")).at(i)) +
                                              tcems::DecimalMS(a.at(QStringLiteral("2/25")).at(i))
                                        : poderes[i];
            EXPECT_EQ(a.at(QStringLiteral("2/26")).at(i), tcems::TextoMS(soma)) << "anexo " << anexo << " coluna " << i;
            EXPECT_EQ(a.at(QStringLiteral("2/27")).at(i), tcems::TextoMS(previdencia[i])) << "anexo " << anexo << " coluna " << i;
        }
        // The loop above covers the five stored fields; this looks at the last column of the line,
        // which has no stored field to sum.
        if (anexo == 6)
            EXPECT_EQ(a.at(QStringLiteral("2/26")).last(), tcems::kZeroMS);
    }
}

void confereGolden(const QString &arquivo, const QString &golden)
{
    const QByteArray feito = le(arquivo);
    // This comes before the update branch on purpose: a run that produced nothing must not replace
    // a good golden with an empty file.
    ASSERT_FALSE(feito.isEmpty()) << arquivo.toStdString();
    // In update mode nothing is compared, so the golden check passes by definition. The
    // comparisons with the stored tables still run and are what can expose a wrong new golden.
    if (testsupport::updatingGoldens()) {
        QFile g(kGolden + golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(feito);
        return;
    }
    EXPECT_EQ(feito, le(kGolden + golden)) << "differs from golden " << golden.toStdString()
                                           << " (W284_UPDATE_GOLDEN=1 rewrites it)";
}

TEST(ExportaMS, ExecutiveFourMonthAndSemesterFiles)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    InstalacaoMS ms;
    QTemporaryDir saida;
    struct Caso {
        const char *tipo;
        int ref;
        const char *arquivo;
        // The same number is expected twice: as annexes printed on standard output and as annexes
        // found in the file.
        int anexos;
    };
    const Caso casos[] = {{"QUA", 1, "LRF_TRANSPARENCIA_QUAD.XML", 5},     {"QUA", 2, "LRF_TRANSPARENCIA_QUAD.XML", 5},
                          {"QUA", 3, "LRF_TRANSPARENCIA_QUAD.XML", 7},     {"SEM", 1, "LRF_TRANSPARENCIA_SEMESTRAL.XML", 5},
                          {"SEM", 2, "LRF_TRANSPARENCIA_SEMESTRAL.XML", 7}};
    // All cases share one installation and one output folder, and the three QUA cases write the
    // same file name. Each file must therefore be checked before the next pass, which also shows
    // that an existing file gets replaced.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.ref));
        const SaidaFerramenta r = ms.exporta(c.tipo, c.ref, saida.path());
        ASSERT_TRUE(r.terminou);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
        const QString arquivo = saida.filePath(QLatin1String(c.arquivo));
        EXPECT_TRUE(r.saida.endsWith(QStringLiteral("Arquivo: ") + arquivo + QLatin1Char('\n'))) << r.saida.toStdString();
        // Checked apart from the exit code, so that a layout error reported in a run that still
        // ends with 0 fails the test.
        EXPECT_FALSE(r.erros.contains(QStringLiteral("Erro de Layout"))) << r.erros.toStdString();
        EXPECT_EQ(r.saida.count(QStringLiteral("Anexo: RGF")), c.anexos) << r.saida.toStdString();
        confereGolden(arquivo, QStringLiteral("PRE_%1_%2.XML").arg(QLatin1String(c.tipo)).arg(c.ref));
        const Valores v = valoresDoArquivo(arquivo);
        EXPECT_EQ(int(v.size()), c.anexos);
        confereComTabelas(ms, v, QLatin1String(c.tipo) == QLatin1String("QUA"));
    }
    // The same request twice gives the same bytes.
    const QByteArray antes = le(saida.filePath(QStringLiteral("LRF_TRANSPARENCIA_SEMESTRAL.XML")));
    // The loop's last case was SEM 2, so the semester file read just before is the one this
    // request must reproduce. A case added at the end of the list could break that pairing.
    ASSERT_EQ(ms.exporta("SEM", 2, saida.path()).codigo, 0);
    EXPECT_EQ(le(saida.filePath(QStringLiteral("LRF_TRANSPARENCIA_SEMESTRAL.XML"))), antes);
}

// Annexes I, VIII and XII: lines read back against their stored rows.
void confereBimestre(const InstalacaoMS &ms, const Valores &v, bool sexto)
{
    // The reads below use at(), which throws when a key is missing; this turns an absent annex
    // into a plain test failure instead.
    ASSERT_TRUE(v.count(1) && v.count(8) && v.count(12));
    auto rec = ms.tabela(QStringLiteral("RREO_ANEXO01_REC.XML"));
    for (int linha = 1; linha <= 4; ++linha) {
        ASSERT_TRUE(posiciona(*rec, "ORDEM", QString::number(linha)));
        QStringList esperado = plano(*rec, {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                                            QStringLiteral("PERIODO"), QStringLiteral("PERC1"),
                                            QStringLiteral("ACUMULADA"), QStringLiteral("PERC2")});
        // The seventh column is not stored: it is the updated forecast less the revenue
        // accumulated, recomputed here in decimals and then formatted.
        esperado << tcems::TextoMS(tcems::DecimalMS(rec->FieldByName(QStringLiteral("PREV_ATUAL"))->Value()) -
                                   tcems::DecimalMS(rec->FieldByName(QStringLiteral("ACUMULADA"))->Value()));
        EXPECT_EQ(v.at(1).at(QStringLiteral("1/%1").arg(linha)), esperado) << "RREO I " << linha;
    }
    auto des = ms.tabela(QStringLiteral("RREO_ANEXO01_DES.XML"));
    for (int linha = 81; linha <= 85; ++linha) {
        ASSERT_TRUE(posiciona(*des, "ORDEM", QString::number(linha - 80)));
        QStringList esperado = plano(*des, {QStringLiteral("DOT_INICIAL"), QStringLiteral("CRED_ADD"),
                                            QStringLiteral("DOT_ATUAL"), QStringLiteral("DEMP_PER"),
                                            QStringLiteral("DEMP_ACUM"), QStringLiteral("DLIQ_PER"),
                                            QStringLiteral("DLIQ_ACUM")});
        // The sixth bimester has one more column, RP_NAO_PROCESSADO, and it sits before the
        // percentage. Such a line has ten columns, the others nine, so the order of these appends
        // matters.
        if (sexto)
            esperado << plano(*des, {QStringLiteral("RP_NAO_PROCESSADO")});
        esperado << plano(*des, {QStringLiteral("DLIQ_PERC")});
        esperado << tcems::TextoMS(tcems::DecimalMS(des->FieldByName(QStringLiteral("DOT_ATUAL"))->Value()) -
                                   tcems::DecimalMS(des->FieldByName(QStringLiteral("DLIQ_ACUM"))->Value()));
        EXPECT_EQ(v.at(1).at(QStringLiteral("2/%1").arg(linha)), esperado) << "RREO I " << linha;
    }
    auto mde = ms.tabela(QStringLiteral("RREO_ANEXO08.XML"));
    for (int linha = 1; linha <= 7; ++linha) {
        ASSERT_TRUE(posiciona(*mde, "SEQ", QString::number(linha)));
        EXPECT_EQ(v.at(8).at(QStringLiteral("1/%1").arg(linha)),
                  plano(*mde, {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"),
                               QStringLiteral("ACUMULADO"), QStringLiteral("PERCENTUAL")}))
            << "RREO VIII " << linha;
    }
    auto saude = ms.tabela(QStringLiteral("RREO_ANEXO12_AUX.XML"));
    for (int linha = 1; linha <= 9; ++linha) {
        // A health row that is not stored is skipped, not failed, unlike the revenue, expenditure
        // and education rows above, which must exist.
        if (!posiciona(*saude, "ORDEM", QString::number(linha)))
            continue;
        EXPECT_EQ(v.at(12).at(QStringLiteral("1/%1").arg(linha)),
                  plano(*saude, {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADA"),
                                 QStringLiteral("PERC")}))
            << "RREO XII " << linha;
    }
}

TEST(ExportaMS, ExecutiveBimesterFilesOfTwoExercises)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    QTemporaryDir saida;
    const QString arquivo = saida.filePath(QStringLiteral("LRF_TRANSPARENCIA_BIM.XML"));
    struct Caso {
        // The annexes printed and the annexes written are counted separately because they can
        // differ: the third bimester prints 12 and writes 11.
        int ano, ref, impressos, anexos;
    };
    // The third bimester prints annex IX for the summary, without writing it.
    for (const Caso &c : {Caso{2014, 1, 4, 4}, Caso{2014, 3, 12, 11}, Caso{2014, 6, 14, 14}, Caso{2015, 5, 4, 4}}) {
        SCOPED_TRACE(std::to_string(c.ano) + " " + std::to_string(c.ref));
        // The exercise is set when the installation is built, so each case needs its own. The
        // output folder is shared, and every case overwrites the same file.
        InstalacaoMS ms(false, c.ano);
        const SaidaFerramenta r = ms.exporta("BIM", c.ref, saida.path());
        ASSERT_TRUE(r.terminou);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
        EXPECT_EQ(r.saida.count(QStringLiteral("Anexo: RREO")), c.impressos) << r.saida.toStdString();
        EXPECT_FALSE(r.erros.contains(QStringLiteral("Erro de Layout"))) << r.erros.toStdString();
        confereGolden(arquivo, QStringLiteral("PRE_BIM_%1_%2.XML").arg(c.ano).arg(c.ref));
        const Valores v = valoresDoArquivo(arquivo);
        EXPECT_EQ(int(v.size()), c.anexos);
        confereBimestre(ms, v, c.ref == 6);
        if (v.count(7)) {
            // Annex VII's identities, value by value.
            auto col = [&](const char *linha, int i) { return tcems::DecimalMS(v.at(7).at(QLatin1String(linha)).at(i)); };
            for (int i = 0; i < 11; ++i) {
                EXPECT_EQ(col("1/1", i), col("1/2", i) + col("1/17", i)) << i;
                EXPECT_EQ(col("1/2", i), col("1/3", i) + col("1/10", i)) << i;
                EXPECT_EQ(col("1/26", i), col("1/1", i) + col("1/25", i)) << i;
            }
        }
        if (v.count(14)) {
            // The summary's first line: the revenue rows' sums.
            auto t = ms.tabela(QStringLiteral("RREO_ANEXO14_RESUMO.XML"));
            Bcd periodo, acumulada;
            for (t->First(); !t->Eof(); t->Next()) {
                // Only rows with NATU "A" and GRUPO "1" enter the sum, so other rows of the
                // summary table can't inflate the revenue line.
                if (t->FieldByName(QStringLiteral("NATU"))->AsString() == QLatin1String("A") &&
                    t->FieldByName(QStringLiteral("GRUPO"))->AsString() == QLatin1String("1")) {
                    periodo += tcems::DecimalMS(t->FieldByName(QStringLiteral("PERIODO"))->Value());
                    acumulada += tcems::DecimalMS(t->FieldByName(QStringLiteral("ACUMULADA"))->Value());
                }
            }
            EXPECT_EQ(v.at(14).at(QStringLiteral("1/1")), (QStringList{tcems::TextoMS(periodo), tcems::TextoMS(acumulada)}));
        }
    }
}

TEST(ExportaMS, ChamberFileAndTheChoicesWithoutAnnexes)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    InstalacaoMS ms(true);
    QTemporaryDir saida;
    // The chamber's personnel annex needs the net current revenue of the
    // period, which the user prints first (the batch answers no to computing it).
    const SaidaFerramenta rcl = testsupport::RodaFerramentaAnexo(
        ms.inst, {QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("6")});
    // The export that follows runs on the same database and needs what this run stored, so a
    // failure here must stop the test instead of surfacing later as a puzzling one.
    ASSERT_EQ(rcl.codigo, 0) << rcl.erros.toStdString();
    SaidaFerramenta r = ms.exporta("QUA", 3, saida.path());
    ASSERT_TRUE(r.terminou);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
    const QString arquivo = saida.filePath(QStringLiteral("LRF_TRANSPARENCIA_QUAD.XML"));
    confereGolden(arquivo, QStringLiteral("CAM_QUA_3.XML"));
    const Valores v = valoresDoArquivo(arquivo);
    EXPECT_EQ(v.size(), 4u);
    // The chamber's layouts: annex V line 1 with values, line 2 without; annex VII's own.
    ASSERT_TRUE(v.count(5) && v.count(7));
    EXPECT_EQ(v.at(5).at(QStringLiteral("1/1")).size(), 3);
    EXPECT_TRUE(v.at(5).at(QStringLiteral("1/2")).isEmpty());
    EXPECT_EQ(v.at(6).at(QStringLiteral("1/1")).size(), 6);
    EXPECT_TRUE(v.at(7).count(QStringLiteral("5/12")));
    confereComTabelas(ms, v, true);

    // Its first four-month period (the revenue of the second bimester printed
    // first) and its second semester.
    ASSERT_EQ(testsupport::RodaFerramentaAnexo(ms.inst, {QStringLiteral("--anexo"), QStringLiteral("RREO3"),
                                                         QStringLiteral("--periodo"), QStringLiteral("2")})
                  .codigo,
              0);
    r = ms.exporta("QUA", 1, saida.path());
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
    // The chamber's first period prints a single annex. The output overwrites the QUA 3 file,
    // whose values were already read into v.
    EXPECT_EQ(r.saida.count(QStringLiteral("Anexo: RGF")), 1) << r.saida.toStdString();
    confereGolden(arquivo, QStringLiteral("CAM_QUA_1.XML"));
    r = ms.exporta("SEM", 2, saida.path());
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
    const QString semestral = saida.filePath(QStringLiteral("LRF_TRANSPARENCIA_SEMESTRAL.XML"));
    confereGolden(semestral, QStringLiteral("CAM_SEM_2.XML"));
    confereComTabelas(ms, valoresDoArquivo(semestral), false);

    // A chamber over 50 thousand inhabitants has no semester file.
    r = ms.exporta({QStringLiteral("--tipo"), QStringLiteral("SEM"), QStringLiteral("--ref"), QStringLiteral("1"),
                    QStringLiteral("--populacao"), QStringLiteral("SUP"), QStringLiteral("--saida"), saida.path()});
    // Having nothing to generate ends with code 2, like a wrong request in the next test, while a
    // run that fails midway ends with 1.
    EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("Não Existe Anexo a ser gerado"))) << r.erros.toStdString();
}

TEST(ExportaMS, FailuresLeaveNoFileAndThePreviousOneIntact)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    InstalacaoMS ms;
    QTemporaryDir saida;
    const QString arquivo = saida.filePath(QStringLiteral("LRF_TRANSPARENCIA_QUAD.XML"));

    // Wrong requests.
    for (const QStringList &args : {QStringList{QStringLiteral("--tipo"), QStringLiteral("MES"), QStringLiteral("--ref"), QStringLiteral("1")},
                                    QStringList{QStringLiteral("--tipo"), QStringLiteral("QUA"), QStringLiteral("--ref"), QStringLiteral("4")},
                                    QStringList{QStringLiteral("--tipo"), QStringLiteral("QUA"), QStringLiteral("--ref"), QStringLiteral("1"),
                                                QStringLiteral("--saida"), saida.filePath(QStringLiteral("nao-existe"))}}) {
        // The three requests are an unknown type, a period beyond the third and an output folder
        // that does not exist. Each must be refused with code 2.
        const SaidaFerramenta r = ms.exporta(args);
        EXPECT_EQ(r.codigo, 2) << args.join(u' ').toStdString() << r.erros.toStdString();
    }

    // A missing layout file: named, and no file.
    const QString layout = ms.pastaTD() + QStringLiteral("/ID_ANX3_RGF_2013.XML");
    // This case must come before the first successful export, because it asserts that no file
    // exists under the final name. The layout is put back afterwards so that the good run can
    // succeed.
    ASSERT_TRUE(QFile::rename(layout, layout + QStringLiteral(".bak")));
    SaidaFerramenta r = ms.exporta("QUA", 1, saida.path());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("ID_ANX3_RGF_2013.XML"))) << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
    ASSERT_TRUE(QFile::rename(layout + QStringLiteral(".bak"), layout));

    ASSERT_EQ(ms.exporta("QUA", 1, saida.path()).codigo, 0);
    // The reference for the two failures below: each must leave exactly these bytes in place.
    const QByteArray bom = le(arquivo);

    // Another exercise in CADCLI than the configured year: refused before
    // any annex, naming both years; the file stays.
    testsupport::conectaArquivo(ms.inst.databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET MEXER = '2016'"));
    r = ms.exporta("QUA", 1, saida.path());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("é 2016")) && r.erros.contains(QStringLiteral("exercício 2014"))) << r.erros.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("Anexo:"))) << r.saida.toStdString();
    EXPECT_EQ(le(arquivo), bom);
    // The year is restored so that the next failure can come only from the damaged layout, not
    // from this check.
    testsupport::conectaArquivo(ms.inst.databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET MEXER = '2014'"));

    // A stored table damaged after the prints: the run names it and the
    // previous file stays as it was. (The annexes are printed again by each
    // run, so the damage is done to a table only the writer reads: a layout
    // line that no writer map knows is harmless, a layout not a data packet is not.)
    QFile ruim(ms.pastaTD() + QStringLiteral("/ID_ANX7_RGF_2013.XML"));
    // Opening for writing empties the existing layout, leaving only the unclosed fragment written
    // next. The damage is not undone, so any further case belongs before this one.
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("<DATAPACKET><METADATA>");
    // Closing flushes the buffer, without which the exporter, a separate process, could still find
    // the file empty.
    ruim.close();
    r = ms.exporta("QUA", 1, saida.path());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("ID_ANX7_RGF_2013.XML"))) << r.erros.toStdString();
    EXPECT_EQ(le(arquivo), bom);

}

TEST(ExportaMS, AnOutputFolderThatCannotBeWritten)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta not built";
    InstalacaoMS ms;
    QTemporaryDir soLeitura;
    QFile::setPermissions(soLeitura.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const SaidaFerramenta r = ms.exporta("QUA", 1, soLeitura.path());
    // Write permission is given back before any assertion, so that the temporary folder can be
    // removed even when a check fails.
    QFile::setPermissions(soLeitura.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Exit code 0 means the file was written despite the read-only folder, as happens when running
    // as root, and then there is no failure to examine.
    if (QFileInfo(soLeitura.path()).isWritable() && r.codigo == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("LRF_TRANSPARENCIA_QUAD.XML"))) << r.erros.toStdString();
    // Looks for visible files of any name, so a partial file left under another name would also
    // fail the test.
    EXPECT_TRUE(QDir(soLeitura.path()).entryList(QDir::Files).isEmpty());
}

} // namespace

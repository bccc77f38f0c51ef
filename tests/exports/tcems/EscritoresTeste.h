/*
 * Drives a whole generation of the document for one test and reads the result back. layout() and
 * tabela() put the inputs into a folder and a memory store, gera() flags the annexes and hands
 * both, with the shared connection, to DMMS().Gera, and lidos() parses the file named in the
 * result. Inputs must therefore be in place before gera(). The settings live in DMMS(), outside
 * the fixture, so SetUp puts them back to one known state before each test.
 */
#pragma once
// A fixture for the transparency writers: small stored tables in a memory
// store, layouts written for each case into a folder of their own, the demo
// database for the queries, and the document read back line by line.

#include "exports/tcems/LayoutsDemoMS.h"
#include "exports/tcems/UDmMs.h"
#include "exports/tcems/ValorMS.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/StoredTables.h"
#include "sqlset/SQLConnection.h"
#include "support/DemoConexao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace tcems {

struct LinhaLida {
    QString grupo, numero, descricao;
    QStringList colunas;
};
struct AnexoLido {
    QString numero, descricao;
    QList<LinhaLida> linhas;
};

class EscritoresMS : public ::testing::Test {
protected:
    // One connection serves the whole suite. release() gives up ownership to the raw static
    // pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { conexao = testsupport::conectaDemo(2014).release(); }
    static void TearDownTestSuite()
    {
        delete conexao;
        conexao = nullptr;
    }
    // The starting case is PRE, INF, QUA, reference 3; a test overwrites only what it varies.
    // CaminhoXML carries its own closing slash.
    void SetUp() override
    {
        DMMS().LimpaFlags();
        DMMS().TipoENT = QStringLiteral("PRE");
        DMMS().TipoPOP = QStringLiteral("INF");
        DMMS().TipoPER = QStringLiteral("QUA");
        DMMS().TipoREF = QStringLiteral("3");
        DMMS().CaminhoXML = saida.path() + QLatin1Char('/');
    }
    void TearDown() override { DMMS().LimpaFlags(); }

    // The file is flushed and closed when f goes out of scope, before a later gera() reads it. A
    // failed ASSERT leaves only this helper.
    void layout(const char *arquivo, const QString &texto)
    {
        QFile f(QDir(td.path()).filePath(QLatin1String(arquivo)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(LayoutComoPacote(LayoutDeTexto(QLatin1String(arquivo), texto)));
    }
    struct Campo {
        const char *nome;
        TFieldType tipo;
    };
    // Values are matched to fields by position, so each row must follow the order of campos and be
    // no longer. Strings get width 100, other types 0.
    void tabela(const char *nome, const QList<Campo> &campos, const QList<QVariantList> &linhas)
    {
        TClientDataSet c;
        for (const Campo &f : campos)
            c.FieldDefs().Add(QLatin1String(f.nome), f.tipo, f.tipo == ftString ? 100 : 0);
        c.CreateDataSet();
        for (const QVariantList &l : linhas) {
            c.Append();
            for (int i = 0; i < l.size(); ++i)
                c.Fields()[i]->SetValue(l[i]);
            c.Post();
        }
        store.save(QLatin1String(nome), c);
    }
    // Runs the generation with the annexes given flagged.
    ResultadoMS gera(const QList<int> &anexos)
    {
        // Flags are only added here. A test that generates twice with a smaller set must call
        // LimpaFlags in between.
        for (int n : anexos)
            DMMS().DefineFazAnexo(n, true);
        FontesMS fontes{store, *conexao, td.path(), QStringLiteral("s.xsd"), {}};
        return DMMS().Gera(fontes);
    }
    // Lines of all groups of an annex go into one list, so indexes run on across groups, and a
    // group without lines leaves no trace. An unreadable file records a failure and gives an empty
    // list.
    QList<AnexoLido> lidos(const ResultadoMS &r)
    {
        QList<AnexoLido> a;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(QFile::encodeName(r.arquivo).constData())) << r.arquivo.toStdString();
        for (pugi::xml_node x : doc.child("lrf").children("anexo")) {
            AnexoLido an{QString::fromUtf8(x.child("numero").text().get()),
                         QString::fromUtf8(x.child("descricao").text().get()), {}};
            for (pugi::xml_node g : x.children("grupo"))
                for (pugi::xml_node l : g.children("linha")) {
                    LinhaLida li{QString::fromUtf8(g.child("numero").text().get()),
                                 QString::fromUtf8(l.child("numero").text().get()),
                                 QString::fromUtf8(l.child("descricao").text().get()), {}};
                    for (pugi::xml_node c : l.children("coluna"))
                        li.colunas << QString::fromUtf8(c.text().get());
                    an.linhas << li;
                }
            a << an;
        }
        return a;
    }

    static inline TSQLConnection *conexao = nullptr;
    // Layouts and output stay in separate folders, so a test can check that the output folder is
    // empty.
    QTemporaryDir td, saida;
    rreo::TMemoryStoredTables store;
};

inline QStringList zeros(int n)
{
    return QStringList(n, kZeroMS);
}

} // namespace tcems

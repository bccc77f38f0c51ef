#pragma once
// What the RREO annex tests share: the run's context over a demo connection
// and a store, with the PDFs (AP/) and the import files (exporta/) below a
// temporary folder, the state of the header replaced when a test asks, and
// the portal offers and TCE-MS marks kept for the test to read; and the text
// of an import file with its moment masked, so that it compares with a
// golden file.

#include "rreo/frame/AnnexRun.h"

#include "support/TextoPdf.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace testsupport {

class ContextoRreoTeste : public rreo::TContextoAnexo {
public:
    ContextoRreoTeste(TSQLConnection &atual, rreo::IStoredTables &tabelas, QString raiz)
        : ContextoRreoTeste(atual, nullptr, tabelas, std::move(raiz))
    {
    }
    ContextoRreoTeste(TSQLConnection &atual, TSQLConnection *anterior, rreo::IStoredTables &tabelas, QString raiz)
        : TContextoAnexo(atual, anterior, tabelas), raiz(std::move(raiz)), pastaExp(this->raiz + QStringLiteral("/exporta/"))
    {
    }

    QString raiz;
    QString estado;                  // replaces the header's state when set
    std::optional<QString> pastaExp; // ZORV.INI PUBLICA; nullopt: no configuration file
    std::optional<bool> lrf = true;  // PARAMORC.EXPORTLRF; nullopt: the database's
    std::optional<bool> sigap = true; // nullopt: the program's GeraSIGAP
    // The TCE-MS marks go to `marcas`; with `marcaNoPrograma` also to FazAnexoRREO.
    bool marcaNoPrograma = true;
    std::map<int, bool> marcas;
    std::vector<PublicacaoPortal> publicacoes; // every offer, refused unless `aceitaPortal`
    bool aceitaPortal = false;
    std::vector<PublicacaoPortal> noPortal;    // the rows stored (after the offers accepted)

    // The export parameter and the SIGAP flag as the database and the program
    // have them, the export folder kept.
    void parametrosDoPrograma()
    {
        lrf.reset();
        sigap.reset();
    }

    rreo::CabecalhoAnexo cabecalho() override
    {
        rreo::CabecalhoAnexo h = TContextoAnexo::cabecalho();
        if (!estado.isEmpty())
            h.est = estado;
        return h;
    }
    std::optional<QString> pastaExportacao() override { return pastaExp; }
    QString pastaPublicacao() override { return raiz + QStringLiteral("/AP/"); }
    bool exportaLrf() override { return lrf ? *lrf : TContextoAnexo::exportaLrf(); }
    bool geraSigap() override { return sigap ? *sigap : TContextoAnexo::geraSigap(); }
    bool ofereceAoPortal(const PublicacaoPortal &p) override
    {
        publicacoes.push_back(p);
        return aceitaPortal;
    }
    bool publica(const PublicacaoPortal &p) override
    {
        noPortal.push_back(p);
        return true;
    }
    void marcaAnexoMS(int anexo, bool feito) override
    {
        marcas[anexo] = feito;
        if (marcaNoPrograma)
            TContextoAnexo::marcaAnexoMS(anexo, feito);
    }
};

// The context of the print-run tests that read the TCE-MS marks: they stay
// in the context, the program's flags are left alone.
class ContextoMarcasRreoTeste : public ContextoRreoTeste {
public:
    ContextoMarcasRreoTeste(TSQLConnection &atual, TSQLConnection *anterior, rreo::IStoredTables &tabelas, QString raiz)
        : ContextoRreoTeste(atual, anterior, tabelas, std::move(raiz))
    {
        marcaNoPrograma = false;
    }
    ContextoMarcasRreoTeste(TSQLConnection &atual, rreo::IStoredTables &tabelas, QString raiz)
        : ContextoMarcasRreoTeste(atual, nullptr, tabelas, std::move(raiz))
    {
    }
};

// The context of the form tests: no configuration file, the database's
// export parameter and the program's SIGAP flag, as a form finds them.
class ContextoFormRreoTeste : public ContextoRreoTeste {
public:
    ContextoFormRreoTeste(TSQLConnection &atual, TSQLConnection *anterior, rreo::IStoredTables &tabelas, QString raiz)
        : ContextoRreoTeste(atual, anterior, tabelas, std::move(raiz))
    {
        pastaExp.reset();
        parametrosDoPrograma();
    }
    ContextoFormRreoTeste(TSQLConnection &atual, rreo::IStoredTables &tabelas, QString raiz)
        : ContextoFormRreoTeste(atual, nullptr, tabelas, std::move(raiz))
    {
    }
};

// A form's context where PARAMORC.EMPENHADOSTN reads "S": the sixth
// bimester's option starts ticked.
class ContextoFormEmpenhadoStnTeste : public ContextoFormRreoTeste {
public:
    using ContextoFormRreoTeste::ContextoFormRreoTeste;
    bool empenhadoStn() override { return true; }
};

// An import file's text with its header's generation moment (28 characters
// from column 102 of the first line) masked and its CRs dropped;
// "(sem arquivo)" when it cannot be read.
inline QString arquivoSemMomento(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(sem arquivo)\n");
    QString texto = QString::fromLatin1(f.readAll());
    texto.remove(QLatin1Char('\r'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas[0].size() >= 129)
        linhas[0].replace(101, 28, QString(28, QLatin1Char('#')));
    return linhas.join(QLatin1Char('\n'));
}

} // namespace testsupport

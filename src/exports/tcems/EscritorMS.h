#pragma once
// The frame every annex writer of the transparency document follows, and the
// stored tables they read. Internal to the export.

#include "exports/tcems/UDmMs.h"
#include "exports/tcems/ValorMS.h"

#include "platform/data/ClientDataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tcems {

// A stored table read once for a writer: its rows by key, its fields by name.
// Absent, damaged or without a field a writer reads: ErroMS naming the table.
class TabelaMS {
public:
    TabelaMS(rreo::IStoredTables &tabelas, const QString &nome);

    const QString &nome() const { return m_nome; }
    int linhas() const;
    // Index of a field; throws ErroMS when the table lacks it.
    int campo(const QString &nome) const;
    bool temCampo(const QString &nome) const;
    void exigeCampos(const QStringList &nomes) const;
    QVariant valor(int linha, int campo) const;
    QVariant valor(int linha, const QString &campo) const { return valor(linha, this->campo(campo)); }
    // The field's text (integers plain, floats in their shortest form, text as stored).
    QString texto(int linha, int campo) const;
    // The first row (in stored order) whose key field's text equals `chave`; -1.
    int procura(const QString &campoChave, const QString &chave) const;
    // Rows in ascending order of an integer field (stable).
    QList<int> ordenadas(const QString &campoOrdem) const;

private:
    QString m_nome;
    std::unique_ptr<TClientDataSet> m_cds;
    mutable QHash<QString, QHash<QString, int>> m_indices;
};

// The writers' shared state during one generation.
class EscritorMS {
public:
    EscritorMS(TDMMS &dm, FontesMS &fontes, DocumentoLrf &doc, ResultadoMS &resultado)
        : dm(dm), fontes(fontes), doc(doc), resultado(resultado) {}

    TDMMS &dm;
    FontesMS &fontes;
    DocumentoLrf &doc;
    ResultadoMS &resultado;

    LayoutMS layout(const QString &nome) const { return CarregaLayoutMS(fontes.pastaTD, nome); }
    // A stored table of the run, read on first use.
    TabelaMS &tabela(const QString &nome);

    struct Linha {
        QString grupo;  // NumeroGrupo
        QString numero; // NumeroLinha
        NoXml &no;      // the `linha` element
        void coluna(const QString &texto) { no.acrescenta(QStringLiteral("coluna"), texto); }
        void coluna(const Bcd &v) { coluna(TextoMS(v)); }
        void zeros(int n)
        {
            for (int i = 0; i < n; ++i)
                coluna(kZeroMS);
        }
    };
    enum class Descricao { ComoEsta, SemAcentos };
    // Walks the layout: anexo (numero, descricao, tipo), its groups (numero,
    // descricao) and lines (numero, descricao); `aoComecarGrupo` runs before
    // the lines of each group, `porLinha` for each line after its numero and
    // descricao. A numero that is not an integer ends the run.
    void percorre(const LayoutMS &layout, Descricao descricao, const std::function<void(Linha &)> &porLinha,
                  const std::function<void(const QString &grupo, NoXml &no)> &aoComecarGrupo = {});
    // Tells a line its writer cannot place.
    void erroLayout(const QString &anexo, const QString &linha, const QString &chave);

private:
    QHash<QString, std::shared_ptr<TabelaMS>> m_tabelas;
};

// A line map: line number text -> key text, first match wins.
struct MapaLinha {
    const char *linha;
    const char *chave;
};
QString ChaveDoMapa(const MapaLinha *mapa, size_t n, const QString &linha);
template <size_t N>
QString ChaveDoMapa(const MapaLinha (&mapa)[N], const QString &linha)
{
    return ChaveDoMapa(mapa, N, linha);
}

// A line map by ranges: lines de..ate take the keys chave, chave + 1, ...;
// with `texto`, every line of the range takes that key. The line number is
// matched as exact text ("05" is no line 5).
struct FaixaLinha {
    int de, ate;
    int chave;
    const char *texto = nullptr;
};
QString ChaveDaFaixa(const QList<FaixaLinha> &faixas, const QString &linha);

// The RGF writers, in annex order.
void CriaAnexoRGF01(EscritorMS &e);
void CriaAnexoRGF02(EscritorMS &e);
void CriaAnexoRGF03(EscritorMS &e);
void CriaAnexoRGF04(EscritorMS &e);
void CriaAnexoRGF05(EscritorMS &e);
void CriaAnexoRGF06(EscritorMS &e);
void CriaAnexoRGF07(EscritorMS &e);

// The RREO writers by annex number (null outside 1 to 14).
using EscritorAnexo = void (*)(EscritorMS &);
EscritorAnexo EscritorRREO(int anexo);
void CriaAnexoRREO01(EscritorMS &e);
void CriaAnexoRREO02(EscritorMS &e);
void CriaAnexoRREO03(EscritorMS &e);
void CriaAnexoRREO04(EscritorMS &e);
void CriaAnexoRREO05(EscritorMS &e);
void CriaAnexoRREO06(EscritorMS &e);
void CriaAnexoRREO07(EscritorMS &e);

// Annex VII's 26 lines (ORDEM 1 to 26) of unpaid commitments by branch,
// administration and expense group, at the end of the bimester, from one
// grouped read of the commitments, their payments and liquidations. Each line
// holds, in this order, PR_INSCANTERIOR, PR_INSCDEZ, PR_PAGO, PR_CANC,
// PR_APAGAR, NP_INSCANTERIOR, NP_INSCDEZ, NP_LIQUIDADO, NP_PAGO, NP_CANC,
// NP_APAGAR.
struct LinhaAnexo7 {
    int ordem = 0;
    QString descricao;
    QList<Bcd> valores; // 11
};
QList<LinhaAnexo7> CalculaAnexo7(TSQLConnection &conexao, int exercicio, int bimestre);
inline const QStringList kCamposAnexo7 = {
    QStringLiteral("PR_INSCANTERIOR"), QStringLiteral("PR_INSCDEZ"),      QStringLiteral("PR_PAGO"),
    QStringLiteral("PR_CANC"),         QStringLiteral("PR_APAGAR"),       QStringLiteral("NP_INSCANTERIOR"),
    QStringLiteral("NP_INSCDEZ"),      QStringLiteral("NP_LIQUIDADO"),    QStringLiteral("NP_PAGO"),
    QStringLiteral("NP_CANC"),         QStringLiteral("NP_APAGAR")};
void CriaAnexoRREO13(EscritorMS &e);
void CriaAnexoRREO14(EscritorMS &e);
void CriaAnexoRREO09(EscritorMS &e);
void CriaAnexoRREO10(EscritorMS &e);
void CriaAnexoRREO11(EscritorMS &e);
void CriaAnexoRREO08(EscritorMS &e);
void CriaAnexoRREO12(EscritorMS &e);

} // namespace tcems

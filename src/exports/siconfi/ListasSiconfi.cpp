/*
 * Loads a SICONFI account list into a plain vector sorted by code, writes one back in the same
 * three-field form, and answers the look-up's questions over that vector. A caller locates the
 * file by folder and annex, reads it with CarregaLista and then searches in memory. FiltraLista
 * returns row positions in the caller's vector, so they hold only while that vector keeps its
 * order. The type rules of a pick are separate from the search and look at one row at a time.
 */
#include "exports/siconfi/ListasSiconfi.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "shell/Rotinas.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace siconfi {

// The rows must stand in the order of the AnexoLista enumerators, because Definicao uses the
// enumerator's value as an index: AnexoLista::DF is 2 and must find the third row, "I-D/F". The
// table is built on the first call, and the references handed out stay valid until the program
// ends.
const std::vector<DefinicaoLista> &Definicoes()
{
    static const std::vector<DefinicaoLista> d = {
        {AnexoLista::AB, QStringLiteral("I-AB"), QStringLiteral("SICONFI_AB_2014_v3.XML"),
         QStringLiteral("BALANÇO PATRIMONIAL"), QStringLiteral("!9.9.9.9.9.99.99;1;_")},
        {AnexoLista::C, QStringLiteral("I-C"), QStringLiteral("SICONFI_C_2014_v3.XML"),
         QStringLiteral("RECEITAS ORÇAMENTÁRIAS"), QStringLiteral("!9.9.9.9.99.99.99;1;_")},
        {AnexoLista::DF, QStringLiteral("I-D/F"), QStringLiteral("SICONFI_D_2014_v3.XML"),
         QStringLiteral("DESPESAS ORÇAMENTÁRIAS"), QStringLiteral("!9.9.99.99.99.99;1;_")},
        {AnexoLista::EG, QStringLiteral("I-E/G"), QStringLiteral("SICONFI_E_2014_v3.XML"),
         QStringLiteral("DESPESAS POR FUNÇÃO"), QStringLiteral("!99.999;1;_")},
        {AnexoLista::HI, QStringLiteral("I-HI"), QStringLiteral("SICONFI_HI_2014_v3.XML"),
         QStringLiteral("DEMONSTRATIVO DAS VARIAÇÕES PATRIMONIAIS E RESULTADO PATRIMONIAL"),
         QStringLiteral("!9.9.9.9.9.99.99;1;_")},
    };
    return d;
}

const DefinicaoLista &Definicao(AnexoLista anexo) { return Definicoes().at(size_t(anexo)); }

QString MensagemListaAusente()
{
    return QStringLiteral("Tabdef está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\r\n"
                          "O seguinte erro ocorreu: Arquivo XML não Encontrado");
}

std::optional<QString> ArquivoNaPasta(const QString &pasta, const QString &nome)
{
    // The resolved path may still name nothing, or a folder, so it counts as found only when it is
    // a regular file.
    const QString arquivo = w284::ini::resolveCaseInsensitive(QDir(pasta).filePath(nome));
    return QFileInfo(arquivo).isFile() ? std::optional<QString>(arquivo) : std::nullopt;
}

std::optional<QString> ArquivoLista(const QString &pastaTD, AnexoLista anexo)
{
    return ArquivoNaPasta(pastaTD, Definicao(anexo).arquivo);
}

std::vector<ContaSiconfi> CarregaLista(const QString &arquivo)
{
    // Tested before the load so that a missing file gets its own message, apart from that of a
    // file that exists but cannot be read.
    if (!QFileInfo(arquivo).isFile())
        throw std::runtime_error(MensagemListaAusente().toStdString());
    TClientDataSet cds(QStringLiteral("cdsDados"));
    try {
        cds.LoadFromFile(arquivo);
    } catch (const std::exception &e) {
        throw std::runtime_error((QStringLiteral("A lista \"") + arquivo + QStringLiteral("\" não pôde ser lida: ") +
                                  QString::fromUtf8(e.what())).toStdString());
    }
    std::vector<ContaSiconfi> out;
    // The field pointers are looked up once and give the values of whichever record the loop below
    // stands on. CODIGO is required; a list without DESCRICAO or TIPO still loads, with empty
    // texts there.
    const TField *cod = cds.FindField(QStringLiteral("CODIGO"));
    const TField *des = cds.FindField(QStringLiteral("DESCRICAO"));
    const TField *tip = cds.FindField(QStringLiteral("TIPO"));
    if (!cod)
        throw std::runtime_error((QStringLiteral("A lista \"") + arquivo +
                                  QStringLiteral("\" não tem o campo CODIGO.")).toStdString());
    for (cds.First(); !cds.Eof(); cds.Next())
        out.push_back({cod->AsString(), des ? des->AsString() : QString(), tip ? tip->AsString() : QString()});
    // The order is by character value, not by locale: the dot comes before the digits, so "1.1.2"
    // precedes "1.10". Rows with equal codes keep their order in the file.
    std::stable_sort(out.begin(), out.end(), [](const ContaSiconfi &a, const ContaSiconfi &b) { return a.codigo < b.codigo; });
    return out;
}

void GravaLista(const QString &arquivo, const std::vector<ContaSiconfi> &lista)
{
    TClientDataSet cds(QStringLiteral("cdsDados"));
    cds.FieldDefs().Add(QStringLiteral("CODIGO"), ftString, 25);
    cds.FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 256);
    cds.FieldDefs().Add(QStringLiteral("TIPO"), ftString, 10);
    cds.CreateDataSet();
    for (const ContaSiconfi &c : lista) {
        cds.Append();
        cds.FieldByName(QStringLiteral("CODIGO"))->SetAsString(c.codigo);
        cds.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(c.descricao);
        cds.FieldByName(QStringLiteral("TIPO"))->SetAsString(c.tipo);
        cds.Post();
    }
    // Folds the appended rows into the base data, so that the file does not carry them as pending
    // insertions.
    cds.MergeChangeLog();
    cds.SaveToFile(arquivo);
}

namespace {

// "LIKE 'pattern%'" where "_" is any one character.
bool prefixoPadrao(const QString &texto, const QString &padrao)
{
    if (texto.size() < padrao.size())
        return false;
    for (qsizetype i = 0; i < padrao.size(); ++i)
        if (padrao[i] != u'_' && padrao[i] != texto[i])
            return false;
    return true;
}

bool temCodigo(const QString &codigoMascarado)
{
    // Without removing the placeholders an untouched edit would count as a pattern of "_" and
    // reject the codes shorter than the mask.
    QString s = TIRA_MASCARA(codigoMascarado);
    s.remove(u'_');
    return !s.trimmed().isEmpty();
}

} // namespace

bool ContaAtendePesquisa(const ContaSiconfi &conta, const QString &codigoMascarado, const QString &descricao)
{
    const bool codigo = temCodigo(codigoMascarado);
    const QString desc = descricao.trimmed();
    if (codigo && !prefixoPadrao(conta.codigo.trimmed(), codigoMascarado))
        return false;
    if (!desc.isEmpty() && !conta.descricao.trimmed().contains(desc, Qt::CaseInsensitive))
        return false;
    return true;
}

std::vector<int> FiltraLista(const std::vector<ContaSiconfi> &lista, const QString &codigoMascarado, const QString &descricao)
{
    std::vector<int> out;
    for (size_t i = 0; i < lista.size(); ++i)
        if (ContaAtendePesquisa(lista[i], codigoMascarado, descricao))
            out.push_back(int(i));
    return out;
}

QString VerificaEscolha(const ContaSiconfi *conta, bool travaAnalitica, const QString &mesmoTipo)
{
    // With no row the type is empty, which passes the analytic lock but fails as soon as mesmoTipo
    // asks for a type.
    const QString tipo = conta ? conta->tipo.trimmed() : QString();
    if (travaAnalitica && tipo == u"S")
        return QStringLiteral("Não é Possivel Selecionar uma Conta Sintética para esse Relacionamento!");
    if (!mesmoTipo.isEmpty() && (!conta || tipo != mesmoTipo.trimmed()))
        return QStringLiteral("Faça o Relacionamento com contas do mesmo TIPO nesse caso o TIPO: ") + mesmoTipo +
               QStringLiteral(" !");
    return {};
}

bool AlgumaEscolhaPossivel(const std::vector<ContaSiconfi> &lista, bool travaAnalitica, const QString &mesmoTipo)
{
    // An empty list gives false even when no rule is set, since there is no row to pick.
    return std::any_of(lista.begin(), lista.end(),
                       [&](const ContaSiconfi &c) { return VerificaEscolha(&c, travaAnalitica, mesmoTipo).isEmpty(); });
}

} // namespace siconfi

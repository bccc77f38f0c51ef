/*
 * Turns the annexes flagged as produced into one XML document. CriandoXML gathers the sources and
 * calls Gera, which checks the exercise, runs the writer of each flagged annex and saves the file
 * last. The writers share one EscritorMS: percorre walks a layout and hands them each line, and
 * tabela lends them stored tables loaded on first use. Failures travel as exceptions up to Gera,
 * which turns them into the result's error text. The annex flags live in global arrays of the two
 * report families, so they outlast a run until LimpaFlags.
 */
#include "exports/tcems/UDmMs.h"

#include "exports/tcems/AnexosExigidosMS.h"
#include "exports/tcems/EscritorMS.h"

#include "platform/data/DataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Messages.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/StoredTables.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Exercicio.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>

#include <algorithm>

namespace tcems {

// ---------------------------------------------------------------- stored tables

TabelaMS::TabelaMS(rreo::IStoredTables &tabelas, const QString &nome)
    : m_nome(rreo::chaveTabela(nome)), m_cds(std::make_unique<TClientDataSet>())
{
    bool existe = false;
    // Every load failure becomes an ErroMS naming the table, so the user learns which annex data
    // is damaged. A table that simply isn't there is told apart below, because the cure is
    // different: print the annex first.
    try {
        existe = tabelas.load(m_nome, *m_cds);
    } catch (const EDatabaseError &e) {
        throw ErroMS(QStringLiteral("A tabela %1 está danificada: %2").arg(m_nome, e.message()));
    } catch (const std::exception &e) {
        throw ErroMS(QStringLiteral("A tabela %1 está danificada: %2").arg(m_nome, QString::fromUtf8(e.what())));
    }
    if (!existe)
        throw ErroMS(QStringLiteral("A tabela %1 não foi encontrada: imprima o anexo para o período antes de gerar o XML.")
                         .arg(m_nome));
    if (!m_cds->Active())
        m_cds->Open();
}

int TabelaMS::linhas() const
{
    return m_cds->RecordCount();
}

// Resolves a field name to the index that valor and texto take. An unknown name throws rather than
// returning -1, so callers may use the result unchecked; temCampo is for optional fields.
int TabelaMS::campo(const QString &nome) const
{
    const int i = m_cds->FieldDefs().IndexOf(nome);
    if (i < 0)
        throw ErroMS(QStringLiteral("A tabela %1 não tem o campo %2.").arg(m_nome, nome));
    return i;
}

bool TabelaMS::temCampo(const QString &nome) const { return m_cds->FieldDefs().IndexOf(nome) >= 0; }

// Works by letting campo throw, so the message names the first absent field in the order of the
// list.
void TabelaMS::exigeCampos(const QStringList &nomes) const
{
    for (const QString &n : nomes)
        campo(n);
}

QVariant TabelaMS::valor(int linha, int campo) const
{
    return m_cds->RowValue(linha, campo);
}

// Null gives an empty string. Decimals are normalized before conversion, so text does not depend
// on the stored scale, and doubles use 15 significant digits to hide binary noise: 0.1 + 0.2 comes
// out as "0.3".
QString TabelaMS::texto(int linha, int campo) const
{
    const QVariant v = valor(linha, campo);
    if (v.isNull())
        return QString();
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().normalized().toString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// The first search on a field builds an index of its texts, kept under the upper-cased name for
// later searches. Rows changed after that would not be seen. The key must match the form that
// texto gives.
int TabelaMS::procura(const QString &campoChave, const QString &chave) const
{
    const QString k = campoChave.toUpper();
    auto it = m_indices.find(k);
    if (it == m_indices.end()) {
        const int c = campo(campoChave);
        QHash<QString, int> indice;
        for (int i = 0; i < linhas(); ++i) {
            // The first row wins among duplicates: with keys "1", "2", "2", searching "2" returns
            // row 1. A key not found returns -1, which must not be passed on to valor.
            const QString t = texto(i, c);
            if (!indice.contains(t))
                indice.insert(t, i);
        }
        it = m_indices.insert(k, indice);
    }
    return it->value(chave, -1);
}

// Sorts row numbers, not the table itself. Values compare as decimals, so 10 follows 9, and ties
// keep their stored order: values 3, 1, 1 give rows 1, 2, 0.
QList<int> TabelaMS::ordenadas(const QString &campoOrdem) const
{
    const int c = campo(campoOrdem);
    QList<int> r;
    for (int i = 0; i < linhas(); ++i)
        r << i;
    std::stable_sort(r.begin(), r.end(), [&](int a, int b) {
        return DecimalMS(valor(a, c)) < DecimalMS(valor(b, c));
    });
    return r;
}

// ---------------------------------------------------------------- frame

TabelaMS &EscritorMS::tabela(const QString &nome)
{
    const QString k = rreo::chaveTabela(nome);
    // The map holds pointers, so a reference handed to a writer stays good while more tables are
    // added. A load that throws inserts nothing.
    auto it = m_tabelas.find(k);
    if (it == m_tabelas.end())
        it = m_tabelas.insert(k, std::make_shared<TabelaMS>(fontes.tabelas, k));
    return **it;
}

namespace {

// Rewrites a layout number in plain form, "01" becoming "1". Empty or non-numeric text throws with
// the layout's file name, which ends the run.
QString inteiro(const QString &texto, const QString &arquivo)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroMS(QStringLiteral("Número inválido \"%1\" no arquivo de layout %2.")
                         .arg(texto, QDir::toNativeSeparators(arquivo)));
    return QString::number(n);
}

} // namespace

void EscritorMS::percorre(const LayoutMS &layout, Descricao descricao, const std::function<void(Linha &)> &porLinha,
                          const std::function<void(const QString &, NoXml &)> &aoComecarGrupo)
{
    for (const AnexoLayout &a : layout.anexos) {
        NoXml &y = doc.raiz().acrescenta(QStringLiteral("anexo"));
        y.acrescenta(QStringLiteral("numero"), inteiro(a.numero, layout.arquivo));
        y.acrescenta(QStringLiteral("descricao"), a.descricao);
        y.acrescenta(QStringLiteral("tipo"), a.tipo);
        for (const GrupoLayout &g : a.grupos) {
            NoXml &x = y.acrescenta(QStringLiteral("grupo"));
            x.acrescenta(QStringLiteral("numero"), inteiro(g.numero, layout.arquivo));
            x.acrescenta(QStringLiteral("descricao"), g.descricao);
            // Called after the group's number and description but before its lines, so whatever
            // the callback adds to the group precedes them in the XML.
            if (aoComecarGrupo)
                aoComecarGrupo(g.numero, x);
            for (const LinhaLayout &l : g.linhas) {
                NoXml &z = x.acrescenta(QStringLiteral("linha"));
                z.acrescenta(QStringLiteral("numero"), inteiro(l.numero, layout.arquivo));
                z.acrescenta(QStringLiteral("descricao"),
                             descricao == Descricao::SemAcentos ? REMOVE_ACENTOS(l.descricao) : l.descricao);
                // The writer gets the numbers as the layout spells them, not as inteiro rewrote
                // them: a line "01" is still "01" here though the XML says 1.
                Linha linha{g.numero, l.numero, z};
                porLinha(linha);
            }
        }
    }
}

// Does not throw: the line stays in the document and the run goes on. The message is kept in the
// result even when nobody listens.
void EscritorMS::erroLayout(const QString &anexo, const QString &linha, const QString &chave)
{
    const QString m = MensagemErroLayout(anexo, linha, chave);
    resultado.avisos << m;
    if (fontes.avisaLayout)
        fontes.avisaLayout(m);
}

// Exact text comparison, first match wins, so "1" does not find "01". A line outside the map gives
// an empty string.
QString ChaveDoMapa(const MapaLinha *mapa, size_t n, const QString &linha)
{
    for (size_t i = 0; i < n; ++i) {
        if (linha == QLatin1String(mapa[i].linha))
            return QString::fromUtf8(mapa[i].chave);
    }
    return QString();
}

QString MensagemErroLayout(const QString &anexo, const QString &linha, const QString &chave)
{
    return QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo ") + anexo +
           QStringLiteral(" \rLinha/Ordem Inexistente: ") + linha + QLatin1Char('/') + chave;
}

// ---------------------------------------------------------------- the module

bool TDMMS::FazAnexo(int n) const
{
    if (TipoPER == QLatin1String("BIM"))
        return n >= 1 && n <= 14 && rreo::FazAnexoRREO.at(n);
    return n >= 1 && n <= 7 && rgf::FazAnexoRGF.at(n);
}

void TDMMS::DefineFazAnexo(int n, bool feito)
{
    if (TipoPER == QLatin1String("BIM")) {
        if (n >= 1 && n <= 14)
            rreo::FazAnexoRREO.at(n) = feito;
    } else if (n >= 1 && n <= 7) {
        rgf::FazAnexoRGF.at(n) = feito;
    }
}

void TDMMS::LimpaFlags()
{
    rreo::FazAnexoRREO.fill(false);
    rgf::FazAnexoRGF.fill(false);
}

// A number outside the period kind's range counts as missing: annex 9 in an RGF run is always
// listed.
QString TDMMS::AnexosNaoGerados(const QList<int> &anexos) const
{
    QString faltam;
    for (int n : anexos) {
        if (!FazAnexo(n))
            faltam += RomanoMS(n) + QStringLiteral(", ");
    }
    return faltam;
}

ResultadoMS TDMMS::Gera(FontesMS &fontes)
{
    ResultadoMS r;
    try {
        TSQLQuery q;
        q.SetSQLConnection(&fontes.conexao);
        q.SQL.SetText(QStringLiteral("SELECT MEXER, ANX10_PUBLICA_RO FROM CADCLI"));
        q.Open();
        // An empty CADCLI gives an empty exercise, which still goes through the check below before
        // any writer runs.
        ExercicioMS = q.Eof() ? QString() : q.FieldByName(QStringLiteral("MEXER"))->AsString().trimmed();
        q.Close();
        if (const QString divergente = ExercicioDivergenteMS(ExercicioMS); !divergente.isEmpty())
            throw ErroMS(divergente);

        DocumentoLrf doc(fontes.schemaLocation);
        EscritorMS e(*this, fontes, doc, r);
        if (TipoPER == QLatin1String("BIM")) {
            for (int n = 1; n <= 14; ++n) {
                if (FazAnexo(n))
                    EscritorRREO(n)(e);
            }
        } else {
            // Position i holds the writer of annex i + 1, so the order of this array must follow
            // the annex numbers.
            void (*const escritores[])(EscritorMS &) = {CriaAnexoRGF01, CriaAnexoRGF02, CriaAnexoRGF03, CriaAnexoRGF04,
                                                        CriaAnexoRGF05, CriaAnexoRGF06, CriaAnexoRGF07};
            for (int i = 0; i < 7; ++i) {
                if (FazAnexo(i + 1))
                    escritores[i](e);
            }
        }
        const QString arquivo = INCLUI_BARRA(CaminhoXML) + NomeArquivoLrf(TipoPER);
        // Saved only after every writer has finished, so one that throws leaves no half-filled
        // file. The flag ok is set last for the same reason.
        SALVA_ARQUIVO(doc.linhas(), arquivo, QStringLiteral("ISO"));
        r.arquivo = arquivo;
        r.ok = true;
    } catch (const ErroMS &e) {
        r.erro = e.mensagem();
    } catch (const EDatabaseError &e) {
        r.erro = e.message();
    } catch (const std::exception &e) {
        r.erro = QString::fromUtf8(e.what());
    }
    return r;
}

ResultadoMS TDMMS::CriandoXML()
{
    ResultadoMS r;
    if (!dm) {
        r.erro = QStringLiteral("O módulo de dados não está disponível.");
        w284::ui::message(w284::ui::MessageKind::Personalizada, QStringLiteral("Erro ao Gerar o XML!!!\rErro: ") + r.erro);
        return r;
    }
    // Must outlive the FontesMS built below, which keeps a reference to it.
    rreo::TTabelasTdm tabelas;
    QString pastaTD;
    try {
        pastaTD = RETORNA_DIRETORIO(QStringLiteral("TD"));
    } catch (const std::exception &e) {
        r.erro = QString::fromUtf8(e.what());
    }
    // A non-empty error is the sign that the folder could not be found; Gera is then skipped and
    // the failure is told at the end like any other.
    if (r.erro.isEmpty()) {
        FontesMS fontes{tabelas, dm->Conexao, pastaTD, SchemaLocationMS(), [](const QString &m) {
                            w284::ui::message(w284::ui::MessageKind::Personalizada, m);
                        }};
        r = Gera(fontes);
    }
    if (r.ok)
        w284::ui::message(w284::ui::MessageKind::Personalizada,
                          QStringLiteral("XML ") + QDir::toNativeSeparators(r.arquivo) + QStringLiteral(" gerado com sucesso!!!"));
    else
        w284::ui::message(w284::ui::MessageKind::Personalizada, QStringLiteral("Erro ao Gerar o XML!!!\rErro: ") + r.erro);
    return r;
}

// Created on first use and kept until the program ends, so the choices set for one run are still
// there in the next.
TDMMS &DMMS()
{
    static TDMMS modulo;
    return modulo;
}

QString ExercicioDivergenteMS(const QString &exercicio)
{
    const std::optional<QString> problema = EXERCICIO_DIVERGENTE(exercicio);
    if (!problema)
        return QString();
    return *problema + QStringLiteral(" O arquivo não foi gerado: corrija o exercício da entidade ou a configuração.");
}

QString SchemaLocationMS()
{
    const w284::ini::IniFile ini(PASTA_INI(QStringLiteral("parSTN.ini")) + QStringLiteral("parSTN.ini"));
    const QString v = ini.readString(QStringLiteral("LRFMS"), QStringLiteral("SCHEMALOCATION")).trimmed();
    // A key holding just spaces counts as absent, because the value is trimmed first.
    return v.isEmpty() ? kSchemaLocationPadrao : v;
}

} // namespace tcems

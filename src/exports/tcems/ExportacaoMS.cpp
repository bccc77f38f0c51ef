/*
 * Drives the export dialog of an XML file of fiscal report annexes: it holds the chosen population
 * band, period type, reference period and folder, and turns them into codes in the data module
 * returned by DMMS(). LeParametros restores the choices from an ini file and HabilitaAnexos
 * derives the required annexes from them. ClicaAnexo then routes a click on one annex to a
 * callback, a notice or a refusal. Gera validates the folder and the annexes, saves the choices
 * and starts the XML. Because the module is shared, HabilitaAnexos has to run after a change of
 * selection and before Gera relies on m_anexos.
 */
#include "exports/tcems/ExportacaoMS.h"

#include "exports/tcems/UDmMs.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Convert.h"
#include "platform/ui/Messages.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"

#include <QDir>
#include <QFileInfo>

namespace tcems {

namespace {

// Builds a new object on each call, so LeParametros and GravaParametros share only the file, not
// an instance.
w284::ini::IniFile parStn()
{
    return w284::ini::IniFile(PASTA_INI(QStringLiteral("parSTN.ini")) + QStringLiteral("parSTN.ini"));
}

const QString kSecao = QStringLiteral("LRFMS");

// Indexed by periodo, so the order must match ItensPeriodo and the cases of ItensReferencia.
const char *const kTipos[] = {"BIM", "QUA", "SEM"};

} // namespace

// The position is what gets saved and tested: index 0 becomes INF in HabilitaAnexos and index 1
// becomes SUP.
const QStringList &TExportacaoMS::ItensPopulacao()
{
    static const QStringList v{QStringLiteral("Inferior a 50 mil Habitantes"), QStringLiteral("Superior a 50 mil Habitantes")};
    return v;
}

const QStringList &TExportacaoMS::ItensPeriodo()
{
    static const QStringList v{QStringLiteral("Bimestral"), QStringLiteral("Quadrimestral"), QStringLiteral("Semestral")};
    return v;
}

// Each text must begin with its period number, because HabilitaAnexos takes the first character as
// the reference code. An unknown periodo gives an empty list, which leaves no reference
// selectable.
QStringList TExportacaoMS::ItensReferencia(int periodo)
{
    switch (periodo) {
    case 0:
        return {QStringLiteral("1º Bimestre (Janeiro a Fevereiro)"), QStringLiteral("2º Bimestre (Março a Abril)"),
                QStringLiteral("3º Bimestre (Maio a Junho)"),        QStringLiteral("4º Bimestre (Julho a Agosto)"),
                QStringLiteral("5º Bimestre (Setembro a Outubro)"),  QStringLiteral("6º Bimestre (Novembro a Dezembro)")};
    case 1:
        return {QStringLiteral("1º Quadrimestre (Janeiro a Abril)"), QStringLiteral("2º Quadrimestre (Maio a Agosto)"),
                QStringLiteral("3º Quadrimestre (Setembro a Dezembro)")};
    case 2:
        return {QStringLiteral("1º Semestre (Janeiro a Junho)"), QStringLiteral("2º Semestre (Julho a Dezembro)")};
    default: return {};
    }
}

QString TExportacaoMS::PrefixoPeriodo(int periodo)
{
    return periodo == 0 ? QStringLiteral("RREO - ") : QStringLiteral("RGF - ");
}

// Out-of-range population and period indexes fall back to 0, for example a stored COMBOPER of 7.
// The reference is left unchecked because its limit depends on the period: 5 is valid for
// bimesters but not for semesters. Code that uses it as an index must therefore tolerate a bad
// value.
void TExportacaoMS::LeParametros()
{
    const w284::ini::IniFile ini = parStn();
    caminho = ini.readString(kSecao, QStringLiteral("PATHXML"));
    populacao = ini.readInteger(kSecao, QStringLiteral("COMBOPOP"), 0);
    periodo = ini.readInteger(kSecao, QStringLiteral("COMBOPER"), 0);
    referencia = ini.readInteger(kSecao, QStringLiteral("COMBOREF"), 0);
    if (populacao < 0 || populacao > 1)
        populacao = 0;
    if (periodo < 0 || periodo > 2)
        periodo = 0;
}

void TExportacaoMS::GravaParametros() const
{
    w284::ini::IniFile ini = parStn();
    ini.writeString(kSecao, QStringLiteral("PATHXML"), caminho);
    ini.writeInteger(kSecao, QStringLiteral("COMBOPOP"), populacao);
    ini.writeInteger(kSecao, QStringLiteral("COMBOPER"), periodo);
    ini.writeInteger(kSecao, QStringLiteral("COMBOREF"), referencia);
}

// Old flags are cleared first so that nothing from an earlier selection survives. As an example,
// populacao 1, periodo 1 and referencia 2 give SUP, QUA and "3", the first character of the third
// quadrimester's text.
void TExportacaoMS::HabilitaAnexos()
{
    TDMMS &ms = DMMS();
    ms.LimpaFlags();
    ms.TipoENT = entidadeTipoCamara ? QStringLiteral("CAM") : QStringLiteral("PRE");
    ms.TipoPOP = populacao == 0 ? QStringLiteral("INF") : QStringLiteral("SUP");
    ms.TipoPER = QLatin1String(kTipos[qBound(0, periodo, 2)]);
    const QStringList refs = ItensReferencia(periodo);
    // A saved index the list lacks selects no period.
    ms.TipoREF = referencia >= 0 && referencia < refs.size() ? refs.at(referencia).left(1) : QString();
    m_anexos = AnexosExigidosMS(ms.TipoENT, ms.TipoPOP, ms.TipoPER, ms.TipoREF);
    // The rule for this selection can withdraw skipping, so pular must be settled before the loop
    // below. Only when it remains set are the 14 flags taken from habilitado.
    if (!m_anexos.pularPermitido)
        pular = false;
    if (pular)
        for (int n = 1; n <= 14; ++n)
            ms.DefineFazAnexo(n, habilitado(n));
}

// value() returns an empty string for a reference outside the list, so a stale index yields just
// the prefix.
QString TExportacaoMS::titulo() const
{
    return PrefixoPeriodo(periodo) + ItensReferencia(periodo).value(referencia);
}

// Starts from the regular menu item and overrides its title, article and model, so any other field
// keeps the menu's value.
rreo::ItemMenuRREO AvisoCamaraMS(int anexo)
{
    static const QString fiscal = QStringLiteral("ORÇAMENTO FISCAL E DE SEGURIDADE SOCIAL");
    struct Aviso {
        const char *titulo, *artigo;
        bool seguridade;
    };
    // Row n - 1 belongs to annex n. The blank row holds the place of annex 13, which ClicaAnexo
    // never sends here for a notice; removing it would shift annex 14.
    static const Aviso avisos[] = {
        {"BALANÇO ORÇAMENTÁRIO", "LRF, Art. 52, Inciso I, alíneas \"a\" e \"b\" do inciso II e §1º - Anexo I", false},
        {"DEMONSTRATIVO DA EXECUÇÃO DAS DESPESAS POR FUNÇÃO/SUBFUNÇÃO", "LRF, Art. 52, Inciso II, alínea \"c\" - Anexo II", false},
        {"DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA", "LRF, Art. 53, § 1º, Inciso I - Anexo III", false},
        {"DEMONST. RECEITAS E DESPESAS PREVIDENCIARIAS DO RPPS", "LRF, Art. 53, Inciso II - Anexo IV", true},
        {"DEMONSTRATIVO DO RESULTADO NOMINAL", "LRF, Art. 53, § 1º, Inciso III - Anexo V", false},
        {"DEMONSTRATIVO DO RESULTADO PRIMÁRIO", "LRF, Art. 53, Inciso III - Anexo VI", false},
        {"DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ORGÃO", "LRF, Art. 53, Inciso V - Anexo VII", false},
        {"DEMONST. RECEITAS E DESPESAS COM MANUTENÇÃO E DESENV DO ENSINO", "LEI 9.394/96, Art. 72 - Anexo VIII", false},
        {"DEMONSTRATIVO DAS RECEITAS DE OPERAÇÃO DE CRÉDITO E DESPESAS DE CAPITAL", "LEI 9.394/96, Art. 72 - Anexo IX", false},
        {"DEMONST. PROJEÇÃO ATUARIAL DO REGIME PREV. SOCIAL DOS SERV PÚBLICOS", "LRF, Art. 53, §1º, Inciso II - Anexo X", false},
        {"DEMONST RECEITA DE ALIENAÇÃO DE ATIVOS E APLICAÇÃO DOS RECURSOS", "LRF, Art. 53, §1º, Inciso III - Anexo XI", false},
        {"DEMONST. RECEITA DE E DESPESAS COM AÇÕES E SERVIÇOS PUBL. DE SAÚDE", "ADCT, Art. 77 - Anexo XII", false},
        {"", "", false},
        {"DEMONSTRATIVO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA", "ADCT, Art. 77 - Anexo XIV", false},
    };
    rreo::ItemMenuRREO item = rreo::ItensMenuRREO().value(anexo - 1);
    // The lookup above tolerates a bad number, but the plain array does not, so this test must
    // precede the indexing.
    if (anexo < 1 || anexo > 14)
        return item;
    const Aviso &a = avisos[anexo - 1];
    item.titulo = QString::fromUtf8(a.titulo);
    item.artigo = QString::fromUtf8(a.artigo);
    item.modelo = a.seguridade ? QStringLiteral("ORÇAMENTO DA SEGURIDADE SOCIAL") : fiscal;
    return item;
}

// Returns false only when the annex doesn't exist for the period. A notice, or a callback that
// isn't set, still counts as handled.
bool TExportacaoMS::ClicaAnexo(int anexo)
{
    // Annex 13 is exempt from the notice and falls through to the normal opening below.
    if (periodo == 0 && rreoCamara && anexo != 13) {
        if (mostraAvisoCamara)
            mostraAvisoCamara(AvisoCamaraMS(anexo));
        return true;
    }
    if (periodo == 0) {
        if (abreAnexoRREO)
            abreAnexoRREO(anexo, fecharAutomaticamente, referencia);
        return true;
    }
    // Outside the bimester only annexes 1 to 7 exist, so 8 is refused with a message naming the
    // period type.
    if (anexo > 7) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, periodo == 1
                                                                    ? QStringLiteral("Este Anexo não existe no Quadrimestre!")
                                                                    : QStringLiteral("Este Anexo não existe no Semestre!"));
        return false;
    }
    if (abreAnexoRGF)
        abreAnexoRGF(anexo, periodo == 1 ? 1 : 2, referencia);
    return true;
}

// Each check stops the run with its own message, and nothing is saved or generated until all have
// passed.
void TExportacaoMS::Gera()
{
    using w284::ui::MessageKind;
    const QString pasta = caminho.trimmed();
    if (pasta.isEmpty()) {
        w284::ui::message(MessageKind::Personalizada, QStringLiteral("Informe o caminho onde o arquivo XML será gerado!!!"));
        return;
    }
    if (!QFileInfo(CAMINHO_LOCAL(pasta)).isDir()) {
        w284::ui::aviso(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), QStringLiteral("Atenção"));
        if (escolhePasta)
            escolhePasta();
        return;
    }
    bool temAnexos = false;
    // With pular set, the flags and m_anexos are recomputed from the current choices. Otherwise
    // the list left by the last HabilitaAnexos call is used.
    if (pular) {
        HabilitaAnexos();
        temAnexos = true;
    }
    if (!m_anexos.anexos.isEmpty())
        temAnexos = true;
    // A non-empty text names the required annexes still to be generated, and it goes straight into
    // the error message.
    const QString faltam = DMMS().AnexosNaoGerados(m_anexos.anexos);
    const QStringList refs = ItensReferencia(periodo);
    if (!faltam.isEmpty()) {
        w284::ui::erro(QStringLiteral("Existem Anexos que não foram gerados para o Periodo ") +
                           w284::text::upperAscii(ItensPeriodo().value(periodo)) + QStringLiteral(".") +
                           QStringLiteral("\r\rFaça a geração dos Anexos ") + faltam +
                           QStringLiteral(" e volte a executar esta rotina."),
                       QStringLiteral("Erro"));
        return;
    }
    if (!temAnexos) {
        w284::ui::aviso(QStringLiteral("Não Existe Anexo a ser gerado para População ") + ItensPopulacao().value(populacao) +
                            QStringLiteral(" no ") + w284::text::upperAscii(refs.value(referencia)) + QStringLiteral("."),
                        QStringLiteral("Sem Informação"));
        return;
    }
    try {
        GravaParametros();
    } catch (const std::exception &) {
        // The settings are a convenience; the file is what was asked for.
    }
    // Must be set before either branch below, since neither call receives the folder as an
    // argument.
    DMMS().CaminhoXML = INCLUI_BARRA(QDir::fromNativeSeparators(CAMINHO_LOCAL(pasta)));
    // A gera callback replaces the direct call to CriandoXML; the two never both run.
    if (gera)
        gera();
    else
        DMMS().CriandoXML();
}

} // namespace tcems

/*
 * Carries the net current revenue totals between the store and one dataset that stays open while
 * the user types. Abre creates or loads the table, checks its columns and makes sure the exercise
 * has a row; Salva and Fecha both go through guarda, which posts a pending edit before it writes
 * the whole table. Abre has to come first: on a closed dataset saving and closing answer true and
 * do nothing. Errors that the store throws are turned into a message and a false result.
 */
#include "inputs/rcl/EdicaoRCL.h"

#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/TrataErro.h"

namespace inputs {

int ExercicioRCL = 0;

QString CaminhoTotaisRcl() { return RETORNA_DIRETORIO(QStringLiteral("D")) + kTabelaTotaisRcl; }

void DefineCamposTotaisRcl(TClientDataSet &cds)
{
    cds.FieldDefs().clear();
    defineCamposTotBim(cds.FieldDefs());
}

namespace {

// Currency fields are found by type, so a bimester or month column added to the table later starts
// at zero too. Fields of other types beyond ANO and NOME stay null.
void linhaZerada(TClientDataSet &t, int ano)
{
    t.Append();
    t.FieldByName(QStringLiteral("ANO"))->SetAsInteger(ano);
    t.FieldByName(QStringLiteral("NOME"))->SetAsString(kNomeLinhaRcl);
    for (const auto &f : t.Fields())
        if (f->DataType() == ftCurrency)
            f->SetAsCurrency(0);
    t.Post();
}

// The message of whatever a store operation threw.
QString textoErro(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const EDatabaseError &x) {
        // This branch takes the message as a QString, so its accents do not pass through the local
        // 8-bit conversion used below.
        return x.message();
    } catch (const std::exception &x) {
        return QString::fromLocal8Bit(x.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

} // namespace

TEdicaoRCL::TEdicaoRCL(QuadroRCL quadro) : m_quadro(quadro) {}

bool TEdicaoRCL::Abre(int exercicio)
{
    ExercicioRCL = exercicio;
    const QString caminho = CaminhoTotaisRcl();
    try {
        cdsRecCorLiq.Close();
        // Creation works on a dataset of its own and cdsRecCorLiq is filled only by a load, so a
        // table just made and one made long ago reach the grid by the same path.
        auto cria = [&] {
            TClientDataSet nova(QStringLiteral("cdsTotNova"));
            if (m_quadro == QuadroRCL::Mensal)
                Cria_Tabela_Tot_Mes(nova, caminho, exercicio);
            else
                Cria_Tabela_Tot_Bim(nova, caminho, exercicio);
        };
        if (!dm->XML_DB_EXISTE(caminho))
            cria();
        // A damaged table is reported by the store and kept aside under
        // another name; a new one is made in its place.
        if (!dm->LOAD_XML_DB(cdsRecCorLiq, caminho)) {
            cria();
            if (!dm->LOAD_XML_DB(cdsRecCorLiq, caminho)) {
                w284::ui::erro(QStringLiteral("Não foi possível criar a tabela da Receita Corrente Líquida (%1).")
                                   .arg(kTabelaTotaisRcl));
                return false;
            }
        }
        if (!cdsRecCorLiq.FindField(QStringLiteral("ANO")) || !cdsRecCorLiq.FindField(QStringLiteral("NOME"))) {
            w284::ui::erro(QStringLiteral("A tabela da Receita Corrente Líquida (%1) não tem a estrutura esperada.\n"
                                          "Ela não foi alterada. Recrie-a pelo anexo III do RREO.")
                               .arg(kTabelaTotaisRcl));
            cdsRecCorLiq.Close();
            return false;
        }
        // A table can pass the check above and still lack the months; MES1 stands for all twelve,
        // since the monthly grid binds MES1 to MES12.
        if (m_quadro == QuadroRCL::Mensal && !cdsRecCorLiq.FindField(QStringLiteral("MES1"))) {
            w284::ui::erro(QStringLiteral("A tabela da Receita Corrente Líquida não tem as colunas mensais.\n"
                                          "Abra a digitação pelo menu RCL da janela principal."));
            cdsRecCorLiq.Close();
            return false;
        }
        cdsRecCorLiq.SetIndexFieldNames(m_quadro == QuadroRCL::Mensal ? QStringLiteral("ANO") : QString());
        // The new row is stored at once, so it exists even if the user closes without typing. With
        // rows for 2023 and 2024 and an exercise of 2025, a third row is added.
        if (!cdsRecCorLiq.Locate(QStringLiteral("ANO"), {exercicio})) {
            linhaZerada(cdsRecCorLiq, exercicio);
            dm->SAVE_XML_DB(cdsRecCorLiq, caminho);
        }
        cdsRecCorLiq.First();
        return true;
    } catch (const EAbort &) {
        // An abort is a silent stop: the caller gets false and no further message.
        cdsRecCorLiq.Close();
        return false;
    } catch (...) {
        const QString texto = textoErro(std::current_exception());
        w284::ui::erro(QStringLiteral("Não foi possível preparar a tabela da Receita Corrente Líquida.\n\n%1").arg(texto));
        cdsRecCorLiq.Close();
        return false;
    }
}

bool TEdicaoRCL::guarda(bool avisaSucesso)
{
    if (!cdsRecCorLiq.Active())
        return true;
    if (cdsRecCorLiq.State() == dsEdit || cdsRecCorLiq.State() == dsInsert) {
        // A refused post ends the save before the store is touched, and the dataset stays open.
        if (!POST_TRATADO(cdsRecCorLiq))
            return false;
    }
    try {
        dm->SAVE_XML_DB(cdsRecCorLiq, CaminhoTotaisRcl());
    } catch (...) {
        const QString texto = textoErro(std::current_exception());
        w284::ui::erro(QStringLiteral("Os valores da RCL NÃO foram salvos; continuam na tela para nova tentativa.\n\n%1")
                           .arg(texto));
        return false;
    }
    if (avisaSucesso)
        w284::ui::informacao(QStringLiteral("Valores da RCL salvos com Sucesso!"));
    return true;
}

bool TEdicaoRCL::Salva() { return guarda(true); }

bool TEdicaoRCL::Fecha(bool cancelaEdicao)
{
    if (!cdsRecCorLiq.Active())
        return true;
    // The cancel must come before guarda, which would otherwise post the unfinished edit and store
    // it. Rows posted earlier are not undone.
    if (cancelaEdicao && (cdsRecCorLiq.State() == dsEdit || cdsRecCorLiq.State() == dsInsert))
        cdsRecCorLiq.Cancel();
    if (!guarda(false))
        return false;
    cdsRecCorLiq.Close();
    return true;
}

} // namespace inputs

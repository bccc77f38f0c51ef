/*
 * Turns errors into Portuguese message boxes. Database texts from posts and reconciliations go to
 * TRATA_ERRO_BANCO, which searches them for known words; exceptions that nobody caught go to
 * MOSTRA_EXCECAO_NAO_TRATADA, which passes them to TfrmAppException once the handler is installed
 * and otherwise shows their plain text. AppException picks the wording by exception type and then
 * by error code or message text. The two share the message helpers and one installed flag. EAbort
 * means a silent cancel throughout, so it produces no box.
 */
#include "shell/TrataErro.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Convert.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConexaoBanco.h"
#include "shell/ConfigPastas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <memory>

using w284::ui::MessageKind;
using w284::ui::mbOK;

// Ends the current operation without a message: the handlers below let EAbort pass in silence, so
// whoever calls this must already have told the user whatever is needed.
void Abort()
{
    throw EAbort();
}

namespace {

const QString R = QStringLiteral("\r");

void caixa(MessageKind tipo, const QString &titulo, const QString &texto)
{
    w284::ui::message(tipo, texto, mbOK, titulo);
}

void caixaErro(const QString &texto) { caixa(MessageKind::Erro, QStringLiteral("Erro"), texto); }

// A line feed and the text from the word up to and including the next double
// quote (or to the end).
QString trecho(const QString &e, const QString &u, const QString &palavra)
{
    // The position is found in u but used on e, so u must be e in upper case with the same length.
    // With the word FK_ and a text holding "FK_CONTA" in double quotes, the result is a line feed,
    // FK_CONTA and the closing quote.
    const int inicio = u.indexOf(palavra);
    if (inicio < 0)
        return QStringLiteral("\n");
    const int aspas = e.indexOf(QLatin1Char('"'), inicio);
    return QStringLiteral("\n") + (aspas < 0 ? e.mid(inicio) : e.mid(inicio, aspas - inicio + 1));
}

// A connection of its own to the current exercise's database, independent of
// the working connection and its transaction.
std::unique_ptr<TSQLConnection> conexaoSeparada()
{
    auto c = std::make_unique<TSQLConnection>(QStringLiteral("ConexaoErro"));
    c->SetConnectionName(QStringLiteral("FBConnection"));
    c->SetDriverName(QStringLiteral("Firebird"));
    c->Params.Assign(ConexaoBanco::parametrosTeste(
        ConexaoBanco::caminhoBanco(QStringLiteral("B"), ConexaoBanco::anoConfigurado())));
    // No login dialog may appear while an error is being reported. Open can still throw, so both
    // callers run this inside a try block and fall back to a plainer message.
    c->LoginPrompt = false;
    c->Open();
    return c;
}

// The accounting module's key in CONFIG_ZORV, a setting of the family:
// ZORV.INI [W284] MODULO_CONTABIL, "CONTABIL" by default.
QString moduloContabil()
{
    const QString v = w284::ini::IniFile(PASTA_INI(QStringLiteral("ZORV.INI")) + QStringLiteral("Zorv.ini"))
                          .readString(QStringLiteral("W284"), QStringLiteral("MODULO_CONTABIL"))
                          .trimmed();
    // A key that is present but blank counts as missing, because the text is trimmed before this
    // test.
    return v.isEmpty() ? QStringLiteral("CONTABIL") : v;
}

// Reads one setting of the accounting module over the connection given. No row gives an empty
// text, which the comparisons in TRATA_ERRO_BANCO treat like any other value that does not match.
QString valorConfig(TSQLConnection &c, const QString &parametro)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(QStringLiteral("SELECT VALOR FROM CONFIG_ZORV WHERE MODULO = :MODULO AND PARAMETRO = :PARAMETRO"));
    q.ParamByName(QStringLiteral("MODULO")).SetAsString(moduloContabil());
    q.ParamByName(QStringLiteral("PARAMETRO")).SetAsString(parametro);
    q.Open();
    const QString v = q.Eof() ? QString() : q.FieldByName(QStringLiteral("VALOR"))->AsString().trimmed();
    q.Close();
    return v;
}

// The quoted name that follows a marker ("Field 'X'" -> X); empty when none.
QString nomeEntreAspas(const QString &m, int apos)
{
    // Either quote character may open the name, but the same one must close it, so the other kind
    // may appear inside. With no closing quote the rest of the text is taken. apos must not be
    // negative.
    for (int i = apos; i < m.size(); ++i) {
        const QChar q = m[i];
        if (q == u'\'' || q == u'"') {
            const int fim = m.indexOf(q, i + 1);
            return fim < 0 ? m.mid(i + 1) : m.mid(i + 1, fim - i - 1);
        }
    }
    return QString();
}

QString nomeCampo(const QString &m)
{
    // The search is case-sensitive and starts after the five letters of the marker: "CDSCONTA:
    // Field 'VALOR' not found" gives VALOR. Without the marker or a quoted name the result is
    // empty, and the messages then show an empty name.
    const int p = m.indexOf(QLatin1String("Field"));
    return p < 0 ? QString() : nomeEntreAspas(m, p + 5);
}

// The advice shared by the errors of missing tables and fields. It opens with a line break, so
// callers append it directly to their sentence; fecho is the closing sentence, which differs from
// case to case.
QString conselhoAtualizacao(const QString &fecho)
{
    return R + QStringLiteral("Atualize a estrutura dos arquivos!!!") + R +
           QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!") + R + R +
           fecho;
}

void reconectaConexao()
{
    // The data module may not exist yet, or no longer, when an error is shown; then there is no
    // working connection to renew.
    if (!dm)
        return;
    // Closing first drops the broken session before a new one is opened. A failure here is
    // swallowed because the user has just been told of the lost connection, and a second error
    // raised from inside the error display would hide the first.
    try {
        dm->Conexao.Close();
        dm->Conexao.Open();
    } catch (...) {
    }
}

void avisoAtencao(const QString &texto, MessageKind tipo = MessageKind::Informacao)
{
    caixa(tipo, QStringLiteral("Atenção"), texto);
}

// Translates dataset messages by their English wording. The branches form one chain, so the first
// match wins and the order matters: the narrow tests stand before the wider ones, and a text that
// nothing recognises is shown as it came.
void mostraErroConjunto(const QString &m)
{
    const QString u = m.toUpper();
    const QString campo = nomeCampo(m);
    if (m.contains(QLatin1String("Field")) && u.contains(QLatin1String("NOT FOUND"))) {
        // The dataset's name is what precedes ": Field": "CDSCONTA: Field 'VALOR' not found" names
        // CDSCONTA as the table and VALOR as the field. Without that marker the table name stays
        // empty.
        const int p = m.indexOf(QLatin1String(": Field"));
        const QString conjunto = p < 0 ? QString() : m.left(p);
        caixa(MessageKind::Informacao, QStringLiteral("ERRO DE ESTRUTURA"),
              QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela ") + conjunto +
                  QStringLiteral("!! ") +
                  conselhoAtualizacao(QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.")));
    } else if (m.contains(QLatin1String("Field")) && u.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE"))) {
        caixa(MessageKind::Informacao, QStringLiteral("ERRO DE ESTRUTURA"),
              QStringLiteral("O Tipo do Campo \"") + campo + QStringLiteral("\" foi modificado !!  ") + R +
                  QStringLiteral("Atualize a estrutura dos arquivos!!!") + R +
                  QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!") +
                  R + R +
                  QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site."));
    } else if (m == QLatin1String("Key violation")) {
        // The test is for equality, so just the bare text gets this short message. A longer one
        // containing the same words goes on to the later branch, which adds the original text with
        // its details.
        avisoAtencao(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), MessageKind::Atencao);
    } else if (m == QLatin1String("Master has detail records. Cannot delete or modify.")) {
        avisoAtencao(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente novamente..."));
    } else if (m.contains(QLatin1String("a valid date"))) {
        avisoAtencao(QStringLiteral("Data inválida, favor redigitá-la."));
    } else if (m.contains(QLatin1String("must have a value")) || m.contains(QLatin1String("Field value required"))) {
        // campo is empty when the message quotes no name, which leaves a gap in the sentence but
        // still tells the user that a value is required.
        avisoAtencao(QStringLiteral("O Campo ") + campo + QStringLiteral(" deve ser preenchido!!"));
    } else if (m.contains(QLatin1String("Record locked by another user"))) {
        avisoAtencao(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde."));
    } else if (m == QLatin1String("Record/Key deleted")) {
        avisoAtencao(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    } else if (m == QLatin1String("Cannot perform this operation on a closed dataset")) {
        avisoAtencao(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    } else if (m.contains(QLatin1String("There is no default printer currently selected"))) {
        avisoAtencao(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    } else if (m.contains(QLatin1String("Table does not exist"))) {
        // Whatever follows "File:" is taken as the file name; the 5 skips the marker itself.
        const int p = m.indexOf(QLatin1String("File:"));
        avisoAtencao(QStringLiteral("O Arquivo não existe. -> ") + (p < 0 ? QString() : m.mid(p + 5).trimmed()));
    } else if (m.contains(QLatin1String("Dataset not in edit or insert mode"))) {
        avisoAtencao(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    } else if (m.contains(QLatin1String("Cannot focus a disable"))) {
        avisoAtencao(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    } else if (m.contains(QLatin1String("empty dataset"))) {
        avisoAtencao(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    } else if (m.contains(QLatin1String("Circular datalinks are not"))) {
        avisoAtencao(QStringLiteral("Ocorreu um Circular Datalink!!"));
    } else if (m.contains(QLatin1String("is not a valid floating point"))) {
        avisoAtencao(QStringLiteral("Número inválido favor redigitá-lo!"));
    } else if (m.contains(QLatin1String("Key violation"))) {
        avisoAtencao(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + m);
    } else if (m.contains(QLatin1String("Invalid input value."))) {
        avisoAtencao(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"));
    } else if (m.contains(QLatin1String("is not a valid value for field"))) {
        // "<value> is not a valid value for field '<F>'. The allowed range is <a> to <b>"
        const QString valor = m.left(m.indexOf(QLatin1String(" is not a valid value"))).trimmed();
        // The search for the quoted name starts at "for field", so quotes inside the rejected
        // value cannot be mistaken for the field. The branch condition guarantees that this marker
        // is present.
        QString campoV = nomeEntreAspas(m, m.indexOf(QLatin1String("for field")));
        if (campoV == QLatin1String("PercConsumo"))
            campoV = QStringLiteral("Percentual de Consumo");
        else if (campoV == QLatin1String("PercPerda"))
            campoV = QStringLiteral("Percentual da Perda");
        QString de, ate;
        const int faixa = m.indexOf(QLatin1String("The allowed range is"));
        if (faixa >= 0) {
            // Skips the 20 characters of the marker and splits at " to ": "The allowed range is 0
            // to 100." gives de = "0" and ate = "100", the final full stop being cut. If the
            // message names no range, both limits stay empty.
            const QString resto = m.mid(faixa + 20);
            const int to = resto.indexOf(QLatin1String(" to "));
            de = (to < 0 ? resto : resto.left(to)).trimmed();
            ate = to < 0 ? QString() : resto.mid(to + 4).trimmed();
            if (ate.endsWith(QLatin1Char('.')))
                ate.chop(1);
        }
        avisoAtencao(QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + campoV +
                     QStringLiteral(">  deve estar entre  <") + de + QStringLiteral(">  e  <") + ate + QStringLiteral("%>"));
    } else if (u.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        // The message is issued before the reconnection, which may itself take time or fail
        // silently; the failed operation is not repeated, so the user has to try again.
        avisoAtencao(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + m);
        reconectaConexao();
    } else {
        avisoAtencao(m);
    }
}

// The name the server writes after a marker: "Table unknown - NOME - At line 1".
QString nomeDepois(const QString &m, const QString &u, const QString &marcador)
{
    // u must match m character by character, since the position found in one is used in the other;
    // that is why the caller upper-cases ASCII letters alone.
    int i = u.indexOf(marcador);
    if (i < 0)
        return QString();
    i += marcador.size();
    while (i < m.size() && (m[i].isSpace() || m[i] == u'-'))
        ++i;
    int fim = i;
    while (fim < m.size() && !m[fim].isSpace())
        ++fim;
    QString nome = m.mid(i, fim - i);
    // Removes the double quotes around a delimited name. The size test keeps a lone quote from
    // counting as both the opening and the closing one.
    if (nome.size() > 1 && nome.startsWith(u'"') && nome.endsWith(u'"'))
        nome = nome.mid(1, nome.size() - 2);
    return nome;
}

// The wording for errors that reach the top without being dataset errors, such as folder errors
// and plain standard exceptions. It looks for the server's own phrases, because an SQL message can
// also arrive by this way, and otherwise shows the text after a fixed heading.
void mostraOutroErro(const QString &m)
{
    const QString u = w284::text::upperAscii(m);
    if (u.contains(QLatin1String("TABLE UNKNOWN"))) {
        caixa(MessageKind::Informacao, QStringLiteral("ERRO DE ESTRUTURA"),
              QStringLiteral("A Tabela \"") + nomeDepois(m, u, QStringLiteral("TABLE UNKNOWN")) +
                  QStringLiteral("\" não foi encontrada no banco de dados !! ") +
                  conselhoAtualizacao(QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no site. ")));
    } else if (u.contains(QLatin1String("COLUMN UNKNOWN"))) {
        caixa(MessageKind::Informacao, QStringLiteral("ERRO DE ESTRUTURA"),
              QStringLiteral("O Campo \"") + nomeDepois(m, u, QStringLiteral("COLUMN UNKNOWN")) +
                  QStringLiteral("\" não foi encontrado na tabela !! ") +
                  conselhoAtualizacao(QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via internet\" ou pelo site.")));
    } else if (u.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        avisoAtencao(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + m);
        reconectaConexao();
    } else {
        avisoAtencao(QStringLiteral("O seguinte erro ocorreu...\rErro:") + m);
    }
}

} // namespace

// Explains a database error by the words found in its text. The steps are separate tests and not a
// chain, so a text that matches several shows several boxes; mostrou records that at least one
// appeared. Without any match the last step shows the text itself, so each call shows something.
// The result is true in every case and does not tell which step matched.
bool TRATA_ERRO_BANCO(const QString &e)
{
    const QString u = w284::text::upperAscii(e);
    bool mostrou = false;

    // 1. Unique key of the revenue-discount detail.
    if (u.contains(QLatin1String("UNQ1_DESCON_DETALHE")) && u.contains(QLatin1String("_RECEIT_DESCON_DETALHE")) &&
        u.contains(QLatin1String("_DESCSUB")) && u.contains(QLatin1String("_SUBORD"))) {
        // The settings decide whether this explanation applies. They are read over a separate
        // connection because the working one may be in the middle of the transaction that has just
        // failed. If the settings do not match or cannot be read, mostrou stays false and the
        // later steps still report the error.
        try {
            auto c = conexaoSeparada();
            const QString detalhe = valorConfig(*c, QStringLiteral("RECEITA_DETALHE"));
            const QString desconto = valorConfig(*c, QStringLiteral("CTA_PAG_DESCO"));
            c->Close();
            // Any one of the three values is enough: detail "N" or "ME", or discount "N".
            if (detalhe == QLatin1String("N") || detalhe == QLatin1String("ME") || desconto == QLatin1String("N")) {
                caixa(MessageKind::Atencao, QStringLiteral("Atenção"),
                      QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                                     "Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto pelo Detalhamento da Ficha de Receita. \r\r"
                                     "Verifique se existe Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. \r\r"
                                     "OBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente possuir data de encerramento. \r\r"
                                     "Descrição do problema: \r") + e);
                mostrou = true;
            }
        } catch (...) {
        }
    }
    // 2. Deadlock / lock conflict.
    if (u.contains(QLatin1String("DEADLOCK"))) {
        caixa(MessageKind::Atencao, QStringLiteral("Atenção"),
              QStringLiteral("Ocorreram Problemas com conflito de transação! \r\rTente novamente! Se persistir o problema entre em contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r") + e);
        mostrou = true;
    }
    // 3.
    if (u.contains(QLatin1String("VALOR_MENOR_ANULADO"))) {
        caixaErro(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
                  trecho(e, u, QStringLiteral("VALOR_MENOR_ANULADO")));
        mostrou = true;
    }
    // 4. Foreign key.
    if (u.contains(QLatin1String("FK_"))) {
        // A quoted constraint name in the server's text is added from "FK_" up to its closing
        // quote, so support can see which relation blocked the change.
        caixaErro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
                  trecho(e, u, QStringLiteral("FK_")));
        mostrou = true;
    }
    // 5. Primary or unique key.
    if (u.contains(QLatin1String("UNIQUE INDEX")) || u.contains(QLatin1String("PK_"))) {
        caixaErro(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r") + u);
        mostrou = true;
    }
    // 6. Required value: the datasets' text, and the server's own for a NOT
    // NULL column, which users meet the same way.
    if (u.contains(QLatin1String("MUST HAVE A VALUE")) ||
        (u.contains(QLatin1String("VALIDATION ERROR FOR COLUMN")) && u.contains(QLatin1String("*** NULL ***")))) {
        // This box carries no part of the original text, so the name of the column is not shown.
        caixaErro(QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
        mostrou = true;
    }
    // 7. Unknown column.
    if (u.contains(QLatin1String("COLUMN UNKNOWN"))) {
        caixaErro(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:") + u);
        mostrou = true;
    }
    // 8. The database locked for maintenance.
    bool falhouBloqueio = false;
    // The accented letters are in lower case on purpose: u has just its ASCII letters raised, so
    // "Operação não permitida" becomes "OPERAçãO NãO PERMITIDA". Writing these words fully in
    // capitals would stop the match.
    if (u.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        u.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        // Looks up who locked the database and the message left for the others. The separate
        // connection keeps this query out of the failed transaction.
        try {
            auto c = conexaoSeparada();
            TSQLQuery q;
            q.SetSQLConnection(c.get());
            q.SQL.SetText(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            q.Open();
            const QString bloq = q.Eof() ? QString() : q.FieldByName(QStringLiteral("BLOQBANCO"))->AsString();
            const QString nome = q.Eof() ? QString() : q.FieldByName(QStringLiteral("BLOQNOME"))->AsString();
            const QString msg = q.Eof() ? QString() : q.FieldByName(QStringLiteral("BLOQMSG"))->AsString();
            q.Close();
            c->Close();
            // "S" means the lock is still recorded and its owner can be named; with any other
            // value, or no row, the server's text is shown alone.
            if (bloq == QLatin1String("S"))
                caixaErro(QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ") +
                          nome + R + QStringLiteral("Mensagem do usuário: ") + msg + R + R + QStringLiteral("Erro:") + e);
            else
                caixaErro(e);
            mostrou = true;
        } catch (...) {
            // Forces the general box below even if an earlier step has already shown something,
            // since the reason for the lock could not be read.
            falhouBloqueio = true;
        }
    }
    // 9. Anything else.
    if (!mostrou || falhouBloqueio)
        caixaErro(QStringLiteral("Ocorreram Problemas...\r") + e);
    return true;
}

// Chooses a text by the server's numeric code. Some cases append mensagem because it holds a
// detail the fixed sentence lacks, such as the name of a server; the others replace it entirely,
// so the original wording is then lost to the user.
void MOSTRA_ERRO_IB(qint64 codigo, const QString &mensagem)
{
    QString texto;
    switch (codigo) {
    case 335544321: texto = QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte"); break;
    case 335544324: texto = QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + mensagem; break;
    case 335544346: texto = QStringLiteral("Tabelas de Sistema Corrompidas"); break;
    case 335544363: texto = QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador "); break;
    case 335544375:
        texto = QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo");
        break;
    // Two codes share this text; the server's message after it is what tells them apart.
    case 335544402:
    case 335544415: texto = QStringLiteral("Internal ERROR. ") + mensagem; break;
    case 335544404:
        texto = QStringLiteral("Foi detectada uma corrupção no Banco de Dados!\rAnote o módulo que você está operando e entre em contato com o suporte técnico.");
        break;
    case 335544451: texto = QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro Usuário"); break;
    case 335544466: texto = QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos"); break;
    case 335544472: texto = QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + mensagem; break;
    case 335544517: texto = QStringLiteral("Exceção encontrata no banco de dados. ") + mensagem; break;
    case 335544531: texto = QStringLiteral("Voce não pode entrar com um Registro NULO."); break;
    case 335544665: texto = QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"); break;
    case 335544676: texto = QStringLiteral("Falta de Memória no Servidor Interbase"); break;
    case 335544706: texto = QStringLiteral("O Nome do Servidor não foi Encontrado ") + mensagem; break;
    case 335544721: texto = QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ") + mensagem; break;
    case 335544722: texto = QStringLiteral("Erro na Conexão de Rede Local ") + mensagem; break;
    case 335544726: texto = QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"); break;
    case 335544741: texto = QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade selecionada ou tente mais tarde."); break;
    case 335544751: texto = QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"); break;
    case 335544753: texto = QStringLiteral("Usuário Já Existente no Interbase"); break;
    case 335544754: texto = QStringLiteral("Erro Adicionando Usuário"); break;
    case 335544755: texto = QStringLiteral("Erro Modificando dados do Usuário"); break;
    case 335544756: texto = QStringLiteral("Erro deletando Usuário do Servidor Interbase"); break;
    default:
        // Unlisted codes are shown too: an error nobody sees is worse than a plain one.
        texto = QStringLiteral("O seguinte erro ocorreu...\rErro:") + mensagem;
        break;
    }
    avisoAtencao(texto);
}

// Tests the exception's type from top to bottom and returns at the first match, so one exception
// gives at most one box. A server code is preferred to the message text, because the code does not
// depend on wording.
void TfrmAppException::AppException(const std::exception &e)
{
    if (dynamic_cast<const EAbort *>(&e))
        return;
    // A zero code identifies nothing, so such an error goes on to the tests below and is judged by
    // its text.
    if (const auto *dbx = dynamic_cast<const TDBXError *>(&e); dbx && dbx->ErrorCode != 0) {
        MOSTRA_ERRO_IB(dbx->ErrorCode, dbx->message());
        return;
    }
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&e)) {
        const QString m = db->message();
        // Both phrases must be present: the client library could not be loaded and the reason is
        // its architecture. It is tested before the general translation, which has no branch for
        // this case and would show the English text alone.
        if (m.toLower().contains(QLatin1String("cannot load vendor library")) && m.toLower().contains(QLatin1String("architecture"))) {
            caixa(MessageKind::Atencao, QStringLiteral("Atenção"),
                  QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de mesma versão e 32 bits (x86).\r\r") + m);
            return;
        }
        mostraErroConjunto(m);
        return;
    }
    // A typed value that cannot be converted gets advice about dates and numbers instead of the
    // general error heading; the converter's own text follows it.
    if (const auto *conv = dynamic_cast<const w284::text::ConversionError *>(&e)) {
        avisoAtencao(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:") +
                     QString::fromUtf8(conv->what()));
        return;
    }
    if (const auto *dir = dynamic_cast<const ErroDiretorio *>(&e)) {
        mostraOutroErro(dir->mensagem());
        return;
    }
    mostraOutroErro(QString::fromUtf8(e.what()));
}

void TfrmAppException::AppException(std::exception_ptr e)
{
    // std::rethrow_exception must not be given a null pointer, so an empty one ends here without a
    // message.
    if (!e)
        return;
    // The type held by an exception_ptr can be seen only by throwing it again; standard exceptions
    // then go to the overload above.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &x) {
        AppException(x);
    } catch (...) {
        // A crash caught at the top is shown, never swallowed.
        avisoAtencao(QStringLiteral("O seguinte erro ocorreu...\rErro:") + QStringLiteral("erro interno da aplicação"));
    }
}

namespace {
// One flag shared by the functions below. Being a static inside a function, it is initialised on
// first use, whatever the start-up order of other static objects.
bool &instalado()
{
    static bool v = false;
    return v;
}
} // namespace

void INSTALA_TRATADOR_EXCECAO()
{
    // Hands over a callback instead of setting the flag directly. The flag turns true when that
    // callback runs; until then MOSTRA_EXCECAO_NAO_TRATADA keeps to the plain boxes.
    DEFINE_INSTALADOR_TRATADOR_EXCECAO([] { instalado() = true; });
}

bool TratadorExcecaoInstalado() { return instalado(); }

// The last stop for an exception that no caller handled. With the handler installed the full
// translation applies; without it the user sees the original text in a simple error box.
void MOSTRA_EXCECAO_NAO_TRATADA(std::exception_ptr e)
{
    if (!e)
        return;
    if (instalado()) {
        TfrmAppException::AppException(e);
        return;
    }
    // EAbort is caught first and ignored, so that no wider handler below can turn a silent cancel
    // into a message. EDatabaseError comes before std::exception because it supplies its text as a
    // QString through message().
    try {
        std::rethrow_exception(e);
    } catch (const EAbort &) {
    } catch (const EDatabaseError &x) {
        w284::ui::erro(x.message());
    } catch (const std::exception &x) {
        w284::ui::erro(QString::fromUtf8(x.what()));
    } catch (...) {
        w284::ui::erro(QStringLiteral("Erro interno da aplicação"));
    }
}

// Posts the record and tells the caller whether it was stored. On false the caller should just
// stop, as the error needs no second message. Exceptions of other types are not caught and go on
// to the caller.
bool POST_TRATADO(TDataSet &ds)
{
    try {
        ds.Post();
        return true;
    } catch (const EAbort &) {
        // The dataset's own post-error handler has already told the user.
        return false;
    } catch (const EDatabaseError &e) {
        TRATA_ERRO_BANCO(e.message());
        return false;
    }
}

void TRATA_ERRO_POST(TDataSet &, const EDatabaseError &e, TDataAction &action)
{
    TRATA_ERRO_BANCO(e.message());
    // The box has been shown by now, so the post is given up with daAbort. POST_TRATADO relies on
    // this when it takes an EAbort as an error already reported.
    action = daAbort;
}

void TRATA_RECONCILE_ERRO(TClientDataSet &, const EReconcileError &e, TUpdateKind kind, TReconcileAction &action)
{
    TRATA_ERRO_BANCO(e.message());
    // A refused deletion is cancelled, which brings the record back for the user; a refused
    // insertion or change is skipped, so what was typed stays pending and can be corrected and
    // applied again.
    action = kind == ukDelete ? raCancel : raSkip;
}

// Shows the same messages as TRATA_RECONCILE_ERRO but leaves the action untouched, so the value
// set before the call decides what happens to the record.
void TRATA_RECONCILE_ERRO_PADRAO(TClientDataSet &, const EReconcileError &e, TUpdateKind, TReconcileAction &)
{
    TRATA_ERRO_BANCO(e.message());
}

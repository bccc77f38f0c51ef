#include "shell/BaseDados.h"

#include "platform/data/DataPacket.h"
#include "platform/text/Convert.h"
#include "platform/ui/Messages.h"
#include "shell/ConexaoBanco.h"
#include "shell/ConfigPastas.h"
#include "shell/ErrosDataSets.h"
#include "shell/Exercicio.h"
#include "shell/SaidaRelatorio.h"
#include "shell/TrataErro.h"
#include "sqlset/TestaConexao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

thread_local Tdm *dm = nullptr;
QString ExercicioConexao;
QString NumeroPortaria;
QString TituloPortaria;
bool TemBancoAnterior = false;
bool BancoAnteriorConfigurado = false;
TDBXTransaction *Transacao = nullptr;
QString VersaoModulo;
QString EntidadeSelecionada;
bool FinalizacaoSolicitada = false;
std::function<void()> AoSolicitarFinalizacao;

namespace {

const QString kPortaria = QStringLiteral("637");
const QString kTituloPortaria = QStringLiteral("Portaria Nº 637 de 2012");
const QString kCampoChave = QStringLiteral("NOMEARQUIVO");
const QString kCampoPacote = QStringLiteral("ARQUIVO");
const int kTamanhoChave = 100;

QString nomeDoArquivo(const QString &caminho)
{
    const int corte = std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    return corte < 0 ? caminho : caminho.mid(corte + 1);
}

// Whole blobs at every open. The dataset layer raises MaxBlobSize to the
// declared blob size when it describes the columns, which after a reconnect
// would cut the stored packets short; setting it again before each open keeps
// the packets whole.
void blobsInteiros(TCustomSQLDataSet &sql)
{
    sql.MaxBlobSize = -1;
    sql.BeforeOpen = [](TDataSet &ds) { static_cast<TCustomSQLDataSet &>(ds).MaxBlobSize = -1; };
}

void liga(TSQLConnection &conexao, TCustomSQLDataSet &sql, TDataSetProvider &dsp, TClientDataSet &cds, int opcoes,
          TUpdateMode modo)
{
    sql.SetSQLConnection(&conexao);
    blobsInteiros(sql);
    dsp.SetDataSet(&sql);
    dsp.Options = opcoes;
    dsp.UpdateMode = modo;
    cds.SetProvider(&dsp);
}

const int kOpcoesPadrao = poIncFieldProps | poAutoRefresh | poPropogateChanges | poAllowCommandText;

} // namespace

void SOLICITA_FINALIZACAO()
{
    FinalizacaoSolicitada = true;
    if (AoSolicitarFinalizacao)
        AoSolicitarFinalizacao();
}

bool TESTA_CONEXAO(const QString &arquivo, const QString &codigoPasta)
{
    return TESTA_CONEXAO(arquivo, codigoPasta, nullptr);
}

bool TESTA_CONEXAO(const QString &arquivo, const QString &codigoPasta, QString *erro)
{
    try {
        QString codigo = codigoPasta;
        const int d = codigo.indexOf(u'D');
        if (d >= 0)
            codigo[d] = u'B';
        const QString caminho = RETORNA_DIRETORIO(codigo) + arquivo;
        return TestaConexao(ConexaoBanco::parametrosTeste(caminho), erro);
    } catch (const std::exception &e) {
        if (erro)
            *erro = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return false;
}

FalhaBanco CLASSIFICA_FALHA_BANCO(const QString &caminho, const QString &erroFirebird)
{
    const QString e = erroFirebird;
    const auto tem = [&e](const char *t) { return e.contains(QLatin1String(t), Qt::CaseInsensitive); };
    // Another process holds the file: embedded engines of two programs
    // cannot share it, and a server may have it locked.
    if (tem("already opened with engine instance") || tem("\"lock\" operation") || tem("lock time-out")
        || tem("Resource temporarily unavailable") || tem("object in use") || tem("database shutdown"))
        return FalhaBanco::EmUso;
    if (tem("Permission denied") || tem("Access is denied") || tem("no permission"))
        return FalhaBanco::SemPermissao;
    if (tem("No such file or directory") || tem("cannot find the file"))
        return FalhaBanco::Ausente;
    // Damage also shows as garbage read for a page's type or flags ("page
    // appears encrypted" in a family that encrypts nothing) and as the
    // engine's own consistency checks failing on what it read.
    if (tem("is not a valid database") || tem("appears corrupt") || tem("wrong page type") || tem("of wrong type")
        || tem("unsupported on-disk structure") || tem("database corrupted") || tem("checksum error")
        || tem("database file appears") || tem("page appears encrypted") || tem("consistency check"))
        return FalhaBanco::Danificada;
    // A local file can tell what the text did not.
    if (!ConexaoBanco::usaServidor() && !caminho.isEmpty()) {
        const QFileInfo arquivo(caminho);
        if (!arquivo.exists())
            return FalhaBanco::Ausente;
        if (!arquivo.isReadable() || !arquivo.isWritable())
            return FalhaBanco::SemPermissao;
    }
    return FalhaBanco::Outra;
}

QString DESCREVE_FALHA_BANCO(const QString &caminho, const QString &erroFirebird, const QString &qual)
{
    QString texto;
    const FalhaBanco falha = CLASSIFICA_FALHA_BANCO(caminho, erroFirebird);
    switch (falha) {
    case FalhaBanco::Ausente:
        texto = qual + QStringLiteral(" não encontrada.");
        break;
    case FalhaBanco::SemPermissao:
        texto = QStringLiteral("Sem permissão para ler e gravar a ") + qual + QLatin1Char('.');
        break;
    case FalhaBanco::EmUso:
        texto = QStringLiteral("A ") + qual +
                QStringLiteral(" está em uso por outro programa, que não permite compartilhá-la. "
                               "Feche o outro programa e tente novamente.");
        break;
    case FalhaBanco::Danificada:
        texto = QStringLiteral("A ") + qual + QStringLiteral(" está danificada: o arquivo não é uma base de dados válida.");
        break;
    case FalhaBanco::Outra:
        texto = QStringLiteral("Não foi possível abrir a ") + qual + QLatin1Char('.');
        break;
    }
    texto += QStringLiteral("\nArquivo: ") + QDir::toNativeSeparators(caminho);
    if (falha == FalhaBanco::Outra && !erroFirebird.trimmed().isEmpty())
        texto += QStringLiteral("\nMotivo: ") + erroFirebird.trimmed();
    return texto;
}

QString CHAVE_XML_DB(const QString &arquivo)
{
    return w284::text::upperAscii(nomeDoArquivo(arquivo));
}

QString ARQUIVO_IMPORTADO(const QString &arquivo)
{
    const QString nome = nomeDoArquivo(arquivo);
    return arquivo.left(arquivo.size() - nome.size()) + QStringLiteral("_IMPORTADO_") + nome;
}

// ---------------------------------------------------------------- pipeline

void TDataSetPipeline::first()
{
    if (m_ds && m_ds->Active())
        m_ds->First();
}

void TDataSetPipeline::next()
{
    if (m_ds && m_ds->Active())
        m_ds->Next();
}

bool TDataSetPipeline::eof() const { return !m_ds || !m_ds->Active() || m_ds->Eof(); }

QStringList TDataSetPipeline::fieldNames() const
{
    QStringList nomes;
    if (m_ds)
        for (const auto &f : m_ds->Fields())
            nomes << f->FieldName();
    return nomes;
}

QVariant TDataSetPipeline::value(const QString &field) const
{
    if (eof())
        return QVariant();
    TField *f = m_ds->FindField(field);
    return f ? f->Value() : QVariant();
}

int TDataSetPipeline::recordCount() const { return m_ds && m_ds->Active() ? m_ds->RecordCount() : 0; }

// ---------------------------------------------------------------- creation

Tdm::Tdm(Papel papel) : m_papel(papel)
{
    if (!dm)
        dm = this;
    ConexaoBanco::configuraConexao(Conexao);
    ConexaoBanco::configuraConexao(ConexaoAnt);
    Conexao.BeforeConnect = [this](TSQLConnection &c) { ConexaoBeforeConnect(c); };
    Conexao.AfterConnect = [this](TSQLConnection &c) { ConexaoAfterConnect(c); };
    ConexaoAnt.BeforeConnect = [this](TSQLConnection &c) { ConexaoAntBeforeConnect(c); };
    ConexaoAnt.OnServerError = [](TSQLConnection &c, const fb::Error &e) { ConexaoAntErroServidor(c, e); };
    ligaDataSets();
    if (papel == Papel::Programa) {
        DataModuleCreate();
        return;
    }
    try {
        abreExecucao();
    } catch (...) {
        if (dm == this)
            dm = nullptr;
        throw;
    }
}

Tdm::~Tdm()
{
    DataModuleDestroy();
    if (dm == this) {
        dm = nullptr;
        if (m_papel == Papel::Programa) {
            ExercicioConexao.clear();
            NumeroPortaria.clear();
            TituloPortaria.clear();
        }
    }
}

void Tdm::abreExecucao()
{
    const QString caminho = ConexaoBanco::caminhoBanco(QStringLiteral("B"), ConexaoBanco::anoConfigurado());
    try {
        Conexao.Open();
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(DESCREVE_FALHA_BANCO(caminho, e.message()));
    }
    try {
        // The previous exercise as the program's module opens it: a file
        // that is not there lets the run go without it; one that exists but
        // does not open stops the run that reads it, when it reads it.
        ConexaoAnt.Open();
    } catch (const EAbort &) {
    } catch (const EBancoAnteriorIndisponivel &) {
    }
    CadCli = std::make_unique<TCadCli>(&Conexao, -1);
}

void Tdm::ligaDataSets()
{
    // Store.
    liga(Conexao, sqlXML_DB, dspXML_DB, cdsXML_DB, kOpcoesPadrao | poRetainServerOrder, upWhereKeyOnly);
    sqlXML_DB.SetCommandText(QStringLiteral("select * from XMLFORFILES where NOMEARQUIVO =:NOME"));
    cdsXML_DB.Params.CreateParam(ftString, QStringLiteral("NOME"), ptInput);
    cdsXML_DB.OnReconcileError = [this](TClientDataSet &, const EReconcileError &e, TUpdateKind, TReconcileAction &a) {
        m_errosAplicacao << e.message();
        a = raSkip;
    };
    qrXML.SetSQLConnection(&Conexao);
    qrXML.SQL.SetText(QStringLiteral("delete from XMLFORFILES where NOMEARQUIVO =:NOME"));

    // Report header: the entity's name, address and CNPJ with the exercise,
    // state and city of the database's own record.
    liga(Conexao, sqlCabRel, dspCabRel, cdsCabRel, kOpcoesPadrao | poUseQuoteChar, upWhereKeyOnly);
    sqlCabRel.SetCommandText(QStringLiteral(
        "SELECT A.NOME AS CLNT1,\n"
        "  CAST(COALESCE(A.ENDERECO, C.ENDERE) || '  -  CNPJ: ' ||\n"
        "    SUBSTRING(REPLACE(A.CGC, '.', '') FROM 1 FOR 2) || '.' ||\n"
        "    SUBSTRING(REPLACE(A.CGC, '.', '') FROM 3 FOR 3) || '.' ||\n"
        "    SUBSTRING(REPLACE(A.CGC, '.', '') FROM 6 FOR 3) || '/' ||\n"
        "    SUBSTRING(REPLACE(REPLACE(REPLACE(A.CGC, '.', ''), '/', ''), '-', '') FROM 9 FOR 4) || '-' ||\n"
        "    SUBSTRING(REPLACE(REPLACE(REPLACE(A.CGC, '.', ''), '/', ''), '-', '') FROM 13 FOR 2) AS VARCHAR(165)) AS END_CGC,\n"
        "  CAST('Orçamento Programa     -     Exercício de  ' || C.MEXER AS VARCHAR(47)) AS ANO,\n"
        "  C.EST, C.MEXER, C.CID,\n"
        "  CAST(NULL AS VARCHAR(255)) AS FONTE_REL,\n"
        "  CAST(NULL AS VARCHAR(255)) AS PORTARIA_REL,\n"
        "  A.EMPRESA\n"
        "FROM TABEMPRESA A, CADCLI C\n"
        "WHERE A.EMPRESA = :EMPRESA"));
    cdsCabRel.Params.CreateParam(ftInteger, QStringLiteral("EMPRESA"), ptInput);
    cdsCabRel.BeforeOpen = [this](TDataSet &) { cdsCabRelBeforeOpen(); };
    cdsCabRel.AfterOpen = [this](TDataSet &) { cdsCabRelCalcula(); };
    cdsCabRel.AfterPost = [this](TDataSet &) { cdsCabRelCalcula(); };
    qrCliente.SetSQLConnection(&Conexao);
    qrCliente.SQL.SetText(QStringLiteral("SELECT  A.*,A.ENDERE||'     -     CNPJ:'||A.CGC AS End_CGC,'Orçamento Programa     -     Exercício de  '||A.Mexer as Ano\n"
                                         "FROM CADCLI A"));

    liga(Conexao, sqlPARAM, dspPARAM, cdsPARAM, kOpcoesPadrao, upWhereKeyOnly);
    sqlPARAM.SetCommandText(QStringLiteral("SELECT * FROM PARAMRELATORIO WHERE ID = 1;"));

    liga(Conexao, sqlParamOrc, dspParamOrc, cdsParamOrc, kOpcoesPadrao, upWhereKeyOnly);
    sqlParamOrc.SetCommandText(QStringLiteral("select * from PARAMORC"));
    cdsParamOrc.OnReconcileError = TRATA_RECONCILE_ERRO_PADRAO;
    liga(Conexao, sqlParamEdu, dspParamEdu, cdsParamEdu, kOpcoesPadrao, upWhereKeyOnly);
    sqlParamEdu.SetCommandText(QStringLiteral("SELECT * FROM PARAMEDU"));
    liga(Conexao, sqlCliente, dspCliente, cdsCliente, kOpcoesPadrao, upWhereKeyOnly);
    cdsCliente.BeforeOpen = [](TDataSet &ds) {
        static_cast<TClientDataSet &>(ds).CommandText = QStringLiteral("select * from cadcli");
    };

    liga(Conexao, sqlClasse, dspClasse, cdsClasse, kOpcoesPadrao | poRetainServerOrder, upWhereAll);
    cdsClasse.OnReconcileError = TRATA_RECONCILE_ERRO;
    liga(Conexao, sqlAUX, dspAUX, cdsAUX, kOpcoesPadrao, upWhereAll);
    cdsAUX.OnReconcileError = TRATA_RECONCILE_ERRO;
    liga(Conexao, sqlAtualiza, dspAtualiza, cdsAtualiza, kOpcoesPadrao, upWhereKeyOnly);
    for (TSQLQuery *q : {&QrAux, &qrAtualiza, &qrClasse, &qrAUXTEMP, &qrXML1, &qrXML2, &qrXML3, &qrXML4, &qrXML5}) {
        q->SetSQLConnection(&Conexao);
        blobsInteiros(*q);
    }
    qrXML_Ant.SetSQLConnection(&ConexaoAnt);
    qrAtualAnt.SetSQLConnection(&ConexaoAnt);
    blobsInteiros(qrXML_Ant);
    blobsInteiros(qrAtualAnt);

    liga(Conexao, sqlTABWEB, dspTABWEB, DSTABWEB, kOpcoesPadrao, upWhereKeyOnly);

    // In-memory tables (structures only; their users create and fill them).
    {
        CdsPlanoC.FieldDefs().Add(QStringLiteral("tipoplano"), ftString, 10);
        CdsPlanoC.FieldDefs().Add(QStringLiteral("Ativo"), ftString, 1);
        TFieldDef &detalhe = CdsPlanoC.FieldDefs().Add(QStringLiteral("CdsDetalhe"), ftDataSet);
        TFieldDef tipo;
        tipo.Name = QStringLiteral("TIPO");
        tipo.DataType = ftString;
        tipo.Size = 10;
        TFieldDef conta;
        conta.Name = QStringLiteral("CONTA");
        conta.DataType = ftString;
        conta.Size = 20;
        detalhe.ChildDefs = {tipo, conta};
    }
    cdsSUS.FieldDefs().Add(QStringLiteral("VINGRUPOSUS"), ftString, 255);
    cdsSUS.FieldDefs().Add(QStringLiteral("VINCODIGOSUS"), ftString, 255);
    cdsSUS.FileName = QStringLiteral("RREO_ANEXO12_SUS.XML");
    cdsAcoes.FieldDefs().Add(QStringLiteral("VINGRUPOACOES"), ftString, 255);
    cdsAcoes.FieldDefs().Add(QStringLiteral("VINCODIGOACOES"), ftString, 255);
    cdsAcoes.FileName = QStringLiteral("RREO_ANEXO12_ACOES.XML");

    LIGA_ERROS_DATASETS(*this);
}

void Tdm::DataModuleCreate()
{
    try {
        Conexao.Open();
        CadCli = std::make_unique<TCadCli>(&Conexao, -1);
    } catch (...) {
        MOSTRA_EXCECAO_NAO_TRATADA(std::current_exception());
    }
}

void Tdm::DataModuleDestroy()
{
    CadCli.reset();
}

void Tdm::ConexaoBeforeConnect(TSQLConnection &sender)
{
    if (m_papel == Papel::Execucao) {
        // The program's module proved the file; a failure is the run's to tell.
        sender.Params.SetValue(QStringLiteral("DataBase"),
                               ConexaoBanco::caminhoBanco(QStringLiteral("B"), ConexaoBanco::anoConfigurado()));
        return;
    }
    // A configuration without a usable year names the file and the key, not
    // a database file that could never exist.
    std::optional<QString> motivo = PROBLEMA_ANO_CONFIGURADO();
    bool ausente = false;
    QString caminho;
    if (!motivo) {
        const QString ano = ConexaoBanco::anoConfigurado();
        caminho = ConexaoBanco::caminhoBanco(QStringLiteral("B"), ano);
        QString erro;
        if (!TESTA_CONEXAO(QStringLiteral("ZORV") + ano + QStringLiteral(".FDB"), QStringLiteral("D"), &erro)) {
            motivo = DESCREVE_FALHA_BANCO(caminho, erro);
            ausente = CLASSIFICA_FALHA_BANCO(caminho, erro) == FalhaBanco::Ausente;
        }
    }
    if (motivo) {
        // At start-up nothing can work without the database: the program
        // ends. Once it has worked, a database gone, locked or damaged
        // meanwhile fails only the operation that needed it; the user can
        // put it right and go on, nothing typed in the windows is lost.
        if (m_conectouAlgumaVez) {
            w284::ui::message(w284::ui::MessageKind::Erro,
                              *motivo + (EmLote ? QStringLiteral("\n\nA etapa não foi feita; a execução em lote termina com erro.")
                                                : QStringLiteral("\n\nA operação não foi feita; o sistema continua aberto.")),
                              w284::ui::mbOK, QStringLiteral("Erro na Base de Dados"));
        } else {
            const QString texto =
                ausente ? QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\nArquivo: ")
                              + QDir::toNativeSeparators(caminho)
                        : *motivo + QStringLiteral("\n\nO Sistema será finalizado.");
            w284::ui::message(w284::ui::MessageKind::Erro, texto, w284::ui::mbOK, QStringLiteral("Erro na Base de Dados"));
            SOLICITA_FINALIZACAO();
        }
        Abort();
    }
    sender.Params.SetValue(QStringLiteral("DataBase"), caminho);
}

void Tdm::ConexaoAfterConnect(TSQLConnection &)
{
    m_conectouAlgumaVez = true;
    if (m_papel == Papel::Execucao)
        return;
    cdsCliente.Close();
    cdsCliente.Open();
    ExercicioConexao = cdsCliente.FieldByName(QStringLiteral("MEXER"))->AsString();
    NumeroPortaria = kPortaria;
    TituloPortaria = kTituloPortaria;
}

void Tdm::ConexaoAntBeforeConnect(TSQLConnection &sender)
{
    // A year out of range is a configuration error, never arithmetic.
    const int ano = ANO_DO_EXERCICIO(ConexaoBanco::anoConfigurado());
    const QString anterior = QString::number(ano - 1);
    const QString caminho = ConexaoBanco::caminhoBanco(QStringLiteral("BA"), anterior);
    // A run's module keeps what it found to itself; the program's module
    // told the user of a missing file at start.
    const bool programa = m_papel == Papel::Programa;
    QString erro;
    if (!TESTA_CONEXAO(QStringLiteral("ZORV") + anterior + QStringLiteral(".FDB"), QStringLiteral("DA"), &erro)) {
        (programa ? TemBancoAnterior : m_temAnterior) = false;
        if (programa)
            BancoAnteriorConfigurado = false;
        // Only a file that is not there makes the reports go without it.
        m_bancoAnteriorFalhou = CLASSIFICA_FALHA_BANCO(caminho, erro) != FalhaBanco::Ausente;
        if (m_bancoAnteriorFalhou)
            throw EBancoAnteriorIndisponivel(
                DESCREVE_FALHA_BANCO(caminho, erro, QStringLiteral("Base de Dados do ano anterior (%1)").arg(anterior)) +
                QStringLiteral("\n\nOs relatórios que usam o exercício anterior não são emitidos enquanto ela não "
                               "puder ser aberta: sem ela, os valores de %1 sairiam zerados.")
                    .arg(anterior));
        if (programa)
            w284::ui::informacao(QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! Alguns relatórios ficarão incompletos sem essas informações!"));
        Abort();
    }
    m_bancoAnteriorFalhou = false;
    (programa ? TemBancoAnterior : m_temAnterior) = true;
    sender.Params.SetValue(QStringLiteral("DataBase"), caminho);
    if (programa)
        BancoAnteriorConfigurado = true;
}

void Tdm::ConexaoAntErroServidor(TSQLConnection &sender, const fb::Error &e)
{
    // The test at connect reads only the file's first pages: a damaged page
    // further in is met by the run that reads it, and is told as the damage
    // found at open is, the file named, not in the engine's words.
    const QString caminho = sender.Params.Values(QStringLiteral("DataBase"));
    if (CLASSIFICA_FALHA_BANCO(caminho, e.text()) != FalhaBanco::Danificada)
        return;
    const QString anterior = QString::number(ANO_DO_EXERCICIO(ConexaoBanco::anoConfigurado()) - 1);
    throw EBancoAnteriorIndisponivel(
        QStringLiteral("A Base de Dados do ano anterior (%1) está danificada: uma parte do arquivo não pôde ser lida.\n"
                       "Arquivo: %2\n\nOs relatórios que usam o exercício anterior não são emitidos enquanto ela não "
                       "for reparada: sem ela, os valores de %1 sairiam zerados.")
            .arg(anterior, QDir::toNativeSeparators(caminho)));
}

TSQLConnection *Tdm::ConexaoAnteriorDaExecucao()
{
    const bool tem = m_papel == Papel::Programa ? TemBancoAnterior : m_temAnterior;
    return tem || m_bancoAnteriorFalhou ? &ConexaoAnt : nullptr;
}

// ---------------------------------------------------------------- report header

void Tdm::cdsCabRelBeforeOpen()
{
    TParam &empresa = cdsCabRel.Params.ParamByName(QStringLiteral("EMPRESA"));
    if (!EntidadeSelecionada.trimmed().isEmpty()) {
        empresa.SetAsInteger(w284::text::strToInt(EntidadeSelecionada.trimmed()));
        return;
    }
    qrCliente.Close();
    qrCliente.Open();
    const QString propria = qrCliente.Eof() ? QString() : qrCliente.FieldByName(QStringLiteral("EMPRESA"))->AsString();
    qrCliente.Close();
    if (propria.trimmed().isEmpty()) {
        w284::ui::message(w284::ui::MessageKind::Atencao,
                          QStringLiteral("Configure a \"Minha Entidade é...\" no Módulo Fendro em Informações da Entidade!"));
        Abort();
    }
    empresa.SetAsInteger(w284::text::strToInt(propria.trimmed()));
}

void Tdm::cdsCabRelCalcula()
{
    // The footer line carries the time of the read; it is computed whenever
    // the row is loaded or posted, and what a report wrote there is replaced.
    if (m_calculandoCabecalho || !cdsCabRel.Active() || cdsCabRel.IsEmpty())
        return;
    m_calculandoCabecalho = true;
    try {
        const QString fonte = FONTE_RODAPE();
        TField *fFonte = cdsCabRel.FieldByName(QStringLiteral("FONTE_REL"));
        TField *fPortaria = cdsCabRel.FieldByName(QStringLiteral("PORTARIA_REL"));
        fFonte->ReadOnly = false;
        fPortaria->ReadOnly = false;
        cdsCabRel.First();
        while (!cdsCabRel.Eof()) {
            cdsCabRel.Edit();
            fFonte->SetAsString(fonte);
            fPortaria->SetAsString(kTituloPortaria);
            cdsCabRel.Post();
            cdsCabRel.Next();
        }
        cdsCabRel.MergeChangeLog();
        cdsCabRel.First();
    } catch (...) {
        m_calculandoCabecalho = false;
        throw;
    }
    m_calculandoCabecalho = false;
}

QString Tdm::FONTE_RODAPE()
{
    QrAux.Close();
    QrAux.SQL.SetText(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI)"));
    QrAux.Open();
    const QString nome = QrAux.Eof() ? QString() : QrAux.FieldByName(QStringLiteral("NOME"))->AsString();
    QrAux.Close();
    return TextoFonteRodape(VersaoModulo, nome, QDateTime::currentDateTime());
}

bool Tdm::PLANO_PCASP()
{
    cdsAUX.Close();
    cdsAUX.CommandText = QStringLiteral("select pcasp, mexer, est from cadcli");
    cdsAUX.Open();
    return cdsAUX.FieldByName(QStringLiteral("PCASP"))->AsString() == QLatin1String("S");
}

// ---------------------------------------------------------------- stored-table store

void Tdm::abreXmlDb(const QString &chave)
{
    cdsXML_DB.Close();
    cdsXML_DB.Params.ParamByName(QStringLiteral("NOME")).SetAsString(chave);
    cdsXML_DB.Open();
}

void Tdm::aplicaTransacaoCompartilhada(const std::function<void()> &confere)
{
    m_errosAplicacao.clear();
    // A caller that began a transaction keeps it: its other writes and ours
    // are committed or rolled back together, when the caller says so. Only a
    // transaction the store began is ended here.
    const bool propria = !Conexao.InTransaction();
    TDBXTransaction *transacao = propria ? Conexao.BeginTransaction(xilREADCOMMITTED) : nullptr;
    auto desfaz = [&] {
        if (!propria)
            return;
        try {
            if (Conexao.InTransaction())
                Conexao.RollbackFreeAndNil(transacao);
        } catch (...) {
        }
        transacao = nullptr;
    };
    int falhas = 0;
    try {
        falhas = cdsXML_DB.ApplyUpdates(-1);
    } catch (...) {
        desfaz();
        cdsXML_DB.Close();
        throw;
    }
    if (falhas > 0 || cdsXML_DB.ChangeCount() > 0) {
        desfaz();
        cdsXML_DB.Close();
        throw EDatabaseError(m_errosAplicacao.isEmpty() ? QStringLiteral("cdsXML_DB: a gravação foi recusada pelo banco de dados")
                                                        : m_errosAplicacao.join(QStringLiteral("\r")));
    }
    if (confere) {
        try {
            confere();
        } catch (...) {
            desfaz();
            cdsXML_DB.Close();
            throw;
        }
    }
    if (propria)
        Conexao.CommitFreeAndNil(transacao);
    cdsXML_DB.Close();
}

void Tdm::retiraArquivo(const QString &arquivo)
{
    if (!QFileInfo(arquivo).isFile())
        return;
    const QString retirado = ARQUIVO_IMPORTADO(arquivo);
    if (QFileInfo::exists(retirado))
        QFile::remove(retirado);
    if (!QFile::rename(arquivo, retirado)) {
        // The table is in the database already; a file left in place would be
        // imported again over it, so the user must know.
        w284::ui::erro(QStringLiteral("O arquivo \"") + arquivo +
                       QStringLiteral("\" foi gravado no banco de dados, mas não pôde ser renomeado para \"") + retirado +
                       QStringLiteral("\".\rRenomeie ou remova o arquivo para que ele não seja importado novamente."));
    }
}

// What another program's save of the same name does to ours: its write holds
// the row until it commits, and ours then meets the changed row, the key it
// has just added, or a row it removed.
bool CONFLITO_DE_GRAVACAO(const QString &erro)
{
    for (const char *sinal : {"update conflicts with concurrent update", "violation of PRIMARY or UNIQUE KEY constraint",
                              "deadlock", "Record not found or changed by another user"})
        if (erro.contains(QLatin1String(sinal), Qt::CaseInsensitive))
            return true;
    return false;
}

void Tdm::gravaPacote(const QString &chave, const QByteArray &pacote)
{
    // The last save of a name wins: when the transaction is the store's own,
    // a save that lost to another program's runs again over what that one
    // wrote. In a caller's transaction the caller's other writes went with
    // the rollback, so the failure is the caller's to handle.
    for (int tentativa = 1;; ++tentativa) {
        const bool transacaoPropria = !Conexao.InTransaction();
        abreXmlDb(chave);
        if (!cdsXML_DB.IsEmpty()) {
            cdsXML_DB.Edit();
        } else {
            cdsXML_DB.Append();
            cdsXML_DB.FieldByName(kCampoChave)->SetAsString(chave);
        }
        cdsXML_DB.FieldByName(kCampoPacote)->SetValue(pacote);
        cdsXML_DB.Post();
        try {
            // What the transaction now holds is read back before it commits:
            // a write that the database left without effect (a row gone from
            // under the key, a trigger keeping the old content) must fail the
            // save, never let it report success over the previous packet.
            aplicaTransacaoCompartilhada([&] {
                TSQLQuery q(QStringLiteral("qrXMLConfere"));
                q.SetSQLConnection(&Conexao);
                q.MaxBlobSize = -1;
                q.SQL.SetText(QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"));
                q.ParamByName(QStringLiteral("NOME")).SetAsString(chave);
                q.Open();
                const bool presente = !q.Eof();
                const QByteArray gravado = presente ? q.FieldByName(kCampoPacote)->AsBytes() : QByteArray();
                q.Close();
                if (!presente || gravado != pacote)
                    throw EDatabaseError(QStringLiteral("A tabela armazenada \"") + chave +
                                         QStringLiteral("\" não foi gravada: o banco de dados ") +
                                         (presente ? QStringLiteral("manteve o conteúdo anterior.") : QStringLiteral("não guardou o registro.")));
            });
            return;
        } catch (const EDatabaseError &e) {
            if (!transacaoPropria || tentativa >= 5 || !CONFLITO_DE_GRAVACAO(e.message()))
                throw;
        }
    }
}

void Tdm::importaArquivo(const QString &arquivo)
{
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Não foi possível ler o arquivo \"") + arquivo + QStringLiteral("\": ") + f.errorString());
    const QByteArray conteudo = f.readAll();
    f.close();
    // A failed import leaves the file where it is, to be imported next time.
    gravaPacote(CHAVE_XML_DB(arquivo), conteudo);
    retiraArquivo(arquivo);
}

bool Tdm::XML_DB_EXISTE(const QString &arquivo)
{
    importaArquivo(arquivo);
    abreXmlDb(CHAVE_XML_DB(arquivo));
    return !cdsXML_DB.IsEmpty() && !cdsXML_DB.FieldByName(kCampoChave)->AsString().isEmpty();
}

QString Tdm::guardaDanificado(const QString &chave)
{
    TSQLQuery q(QStringLiteral("qrXMLDanificado"));
    q.SetSQLConnection(&Conexao);
    q.SQL.SetText(QStringLiteral("SELECT COUNT(*) AS N FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"));
    for (int n = 1; n < 1000; ++n) {
        const QString nome = (n == 1 ? QStringLiteral("_DANIFICADO_") : QStringLiteral("_DANIFICADO%1_").arg(n)) + chave;
        if (nome.size() > kTamanhoChave)
            return QString();
        q.Close();
        q.ParamByName(QStringLiteral("NOME")).SetAsString(nome);
        q.Open();
        const bool livre = q.FieldByName(QStringLiteral("N"))->AsInteger() == 0;
        q.Close();
        if (livre) {
            Conexao.ExecutePositional(QStringLiteral("UPDATE XMLFORFILES SET NOMEARQUIVO = ? WHERE NOMEARQUIVO = ?"), {nome, chave});
            return nome;
        }
    }
    return QString();
}

bool Tdm::carrega(TClientDataSet &cds, const QString &arquivo, Danificado modo)
{
    importaArquivo(arquivo);
    const QString chave = CHAVE_XML_DB(arquivo);
    abreXmlDb(chave);
    if (cdsXML_DB.IsEmpty()) {
        cdsXML_DB.Close();
        return false;
    }
    const QByteArray pacote = cdsXML_DB.FieldByName(kCampoPacote)->AsBytes();
    cdsXML_DB.Close();

    DataPacket dados;
    try {
        dados = DataPacket::fromXml(pacote);
    } catch (const EDatabaseError &e) {
        if (modo == Danificado::Lanca)
            throw EDatabaseError(QStringLiteral("A tabela armazenada \"") + chave + QStringLiteral("\" está danificada: ") + e.message());
        // The packet is kept under another name, never deleted: it may hold
        // values typed by users that someone can still recover.
        const QString guardado = guardaDanificado(chave);
        QString texto = QStringLiteral("A tabela armazenada \"") + chave + QStringLiteral("\" está danificada e não pôde ser lida.\r");
        if (guardado.isEmpty())
            texto += QStringLiteral("Ela foi mantida no banco de dados como está.");
        else
            texto += QStringLiteral("O conteúdo foi guardado como \"") + guardado + QStringLiteral("\" e a tabela será refeita.");
        texto += QStringLiteral("\r\rDescrição do problema: \r") + e.message();
        w284::ui::erro(texto);
        return false;
    }
    cds.Close();
    cds.FileName.clear();
    cds.SetData(dados);
    if (!cds.Active())
        cds.Open();
    return true;
}

bool Tdm::LOAD_XML_DB(TClientDataSet &cds, const QString &arquivo) { return carrega(cds, arquivo, Danificado::Relata); }

bool Tdm::LOAD_XML_DB_ESTRITO(TClientDataSet &cds, const QString &arquivo) { return carrega(cds, arquivo, Danificado::Lanca); }

void Tdm::SAVE_XML_DB(TClientDataSet &cds, const QString &arquivo)
{
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
    cds.FileName.clear();
    cds.MergeChangeLog();
    DataPacket dados = cds.Data();
    dados.setParam(QStringLiteral("LCID"), QString::number(Conexao.LocaleCode()));
    const QByteArray pacote = dados.toXml();

    const QString chave = CHAVE_XML_DB(arquivo);
    if (chave.isEmpty() || chave.size() > kTamanhoChave)
        throw EDatabaseError(QStringLiteral("Nome de tabela inválido para o armazenamento: \"") + chave + QStringLiteral("\""));
    gravaPacote(chave, pacote);
    // The database copy just saved wins over a file at the same path.
    retiraArquivo(arquivo);
}

void Tdm::SAVE_XML_DB_JUNTOS(const std::vector<std::pair<TClientDataSet *, QString>> &tabelas)
{
    // Disk files at the paths come in first, so that a refused save leaves
    // them in the store rather than aside under "_IMPORTADO_".
    for (const auto &[cds, arquivo] : tabelas)
        importaArquivo(arquivo);
    // Each save, in this transaction, only writes and reads its row back;
    // the transaction makes them one change.
    Conexao.RunInTransaction([&] {
        for (const auto &[cds, arquivo] : tabelas)
            SAVE_XML_DB(*cds, arquivo);
    });
}

bool Tdm::XML_DB_DELETE(const QString &arquivo)
{
    try {
        qrXML.Close();
        qrXML.ParamByName(QStringLiteral("NOME")).SetAsString(CHAVE_XML_DB(arquivo));
        qrXML.ExecSQL();
        return true;
    } catch (...) {
        return false;
    }
}

void Tdm::Add_Campo_XML(TClientDataSet &cds, const QString &campo, TFieldType tipo, const QVariant &tamanho,
                        const QString &arquivo)
{
    TClientDataSet novo(QStringLiteral("cdsAddCampo"));
    for (const auto &f : cds.Fields()) {
        const TFieldDef *origem = cds.FieldDefs().Find(f->FieldName());
        TFieldDef d;
        if (origem)
            d = *origem;
        d.Name = f->FieldName();
        d.DataType = f->DataType();
        d.Size = f->Size();
        d.Precision = f->Precision();
        d.Attributes &= ~faRequired;
        novo.FieldDefs().append(d);
    }
    bool ok = false;
    const int tam = tamanho.isNull() ? 0 : tamanho.toString().trimmed().toInt(&ok);
    novo.FieldDefs().Add(campo, tipo, ok ? tam : 0, false);
    novo.CreateDataSet();
    cds.First();
    while (!cds.Eof()) {
        novo.Append();
        for (const auto &f : cds.Fields())
            novo.FieldByName(f->FieldName())->SetValue(f->Value());
        novo.Post();
        cds.Next();
    }
    SAVE_XML_DB(novo, arquivo);
    novo.Close();
}

#pragma once

// The shared data module `Tdm` (global `dm`): the connections to the current
// and the previous exercise's databases, the entity reader, the stored-table
// store over XMLFORFILES, the report header "Cliente", the signatures, the
// module's parameter rows and the scratch datasets of report code.
//
// No widgets here: messages go through the message layer, and "the program
// ends" is a request the application layer reads (FinalizacaoSolicitada /
// AoSolicitarFinalizacao).

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/report/ReportDataSource.h"
#include "shell/ClasseCadCli.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Tdm;

// ---------------------------------------------------------------- run-time globals
// The data module of the calling thread: on the thread that made the
// program's module, that one; on a thread that runs statements beside it (an
// export's annexes side by side), the module that thread made for its run. A
// module's connections and datasets serve one thread at a time.
extern thread_local Tdm *dm;
extern QString ExercicioConexao;   // CADCLI.MEXER of the open database
extern QString NumeroPortaria;     // "637"
extern QString TituloPortaria;     // "Portaria Nº 637 de 2012"
extern bool TemBancoAnterior;      // the previous exercise's database opened in its test
extern bool BancoAnteriorConfigurado;
extern TDBXTransaction *Transacao; // the shared transaction of Conexao

// Whether a database error is another program's save of the same stored
// table meeting ours (the one that runs again ends last and wins).
bool CONFLITO_DE_GRAVACAO(const QString &erro);
extern QString VersaoModulo;       // set by the main window; read by the footer line
extern QString EntidadeSelecionada; // a chamber chosen on the main window; empty = own entity

// ---------------------------------------------------------------- ending the program
// Set when start-up decided that the program must end (the current database
// does not open). The application layer reads it, or installs the callback,
// and leaves its message loop at its first turn.
extern bool FinalizacaoSolicitada;
extern std::function<void()> AoSolicitarFinalizacao;
void SOLICITA_FINALIZACAO();

// Proves that a database file opens, with a throw-away connection. The file
// name has no folder ("ZORV2014.FDB"); the first "D" of the folder code turns
// into "B" ("D" -> "B", "DA" -> "BA") and the path is RETORNA_DIRETORIO of it
// followed by the name. Shows nothing, never throws.
bool TESTA_CONEXAO(const QString &arquivo, const QString &codigoPasta);
// The same test; `erro` receives Firebird's text when the file does not open.
bool TESTA_CONEXAO(const QString &arquivo, const QString &codigoPasta, QString *erro);

// Why a database file did not open, from the file itself and Firebird's text.
enum class FalhaBanco { Ausente, SemPermissao, EmUso, Danificada, Outra };
FalhaBanco CLASSIFICA_FALHA_BANCO(const QString &caminho, const QString &erroFirebird);
// The user's message for it: what happened and the file's path (and
// Firebird's text when the cause is none of the known ones). `qual` names the
// database in the text ("Base de Dados do ano anterior").
QString DESCREVE_FALHA_BANCO(const QString &caminho, const QString &erroFirebird,
                             const QString &qual = QStringLiteral("Base de Dados do sistema"));

// The previous exercise's database file exists but does not open (in use by
// another program, damaged, no permission). Figures read without it would be
// zeros printed as if they were the year's, so a run that needs it stops
// with this error, which names the file and the cause; only a file that does
// not exist lets a run go on without it.
class EBancoAnteriorIndisponivel : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// The stored table's key and retired-file name for a caller's path.
QString CHAVE_XML_DB(const QString &arquivo);      // file name, a-z in capitals
QString ARQUIVO_IMPORTADO(const QString &arquivo); // folder + "_IMPORTADO_" + name as written

// A report pipeline over any dataset: a forward cursor and values by field
// name. Used for the header "Cliente" and the signatures "DBPARAM".
class TDataSetPipeline : public rpt::ReportDataSource
{
public:
    TDataSetPipeline(QString nome, TDataSet *dataSet) : Nome(std::move(nome)), m_ds(dataSet) {}
    QString Nome;
    TDataSet *DataSet() const { return m_ds; }
    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    QVariant value(const QString &field) const override;
    int recordCount() const override;

private:
    TDataSet *m_ds;
};

class Tdm
{
public:
    enum class Papel {
        // The program's: it proves the files open before connecting, tells
        // the user what went wrong, and keeps the program-wide state of the
        // open exercise (ExercicioConexao, TemBancoAnterior, the regulation).
        Programa,
        // A run's, on a thread of its own beside the program's module: its
        // own connections to the same files, the previous exercise's as the
        // program's module treats it (ConexaoAnteriorDaExecucao), the
        // program-wide state read and left alone, nothing shown. A current
        // exercise's file that does not open is thrown (EDatabaseError
        // naming the file and the cause).
        Execucao,
    };

    // Builds the components and runs the creation handler (connects Conexao
    // and creates CadCli). For the program's module a failed connect is
    // reported through the application's exception handling and creation
    // goes on. The module becomes the calling thread's `dm` when that thread
    // has none.
    explicit Tdm(Papel papel = Papel::Programa);
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // --- connections
    // The module of a run without a window (the batch tools): a failed
    // re-attach fails the run's step, and is told so, not as a user's
    // operation in a program that stays open.
    bool EmLote = false;
    TSQLConnection Conexao{QStringLiteral("Conexao")};
    TSQLConnection ConexaoAnt{QStringLiteral("ConexaoAnt")};
    std::unique_ptr<TCadCli> CadCli;

    void DataModuleCreate();
    void DataModuleDestroy();
    void ConexaoBeforeConnect(TSQLConnection &sender);
    void ConexaoAfterConnect(TSQLConnection &sender);
    void ConexaoAntBeforeConnect(TSQLConnection &sender);
    // A server error met on the previous exercise's connection: damage found
    // while reading is thrown as EBancoAnteriorIndisponivel naming the file;
    // any other error goes on as the server gave it.
    static void ConexaoAntErroServidor(TSQLConnection &sender, const fb::Error &e);
    // The previous exercise's connection for a run: null when its database
    // file does not exist (the user was told when it was tested) or was never
    // tested; otherwise ConexaoAnt, whose next connect tests the file again
    // and throws EBancoAnteriorIndisponivel while it exists but does not open.
    TSQLConnection *ConexaoAnteriorDaExecucao();

    // --- stored-table store (XMLFORFILES)
    TSQLDataSet sqlXML_DB{QStringLiteral("sqlXML_DB")};
    TDataSetProvider dspXML_DB{QStringLiteral("dspXML_DB")};
    TClientDataSet cdsXML_DB{QStringLiteral("cdsXML_DB")};
    TSQLQuery qrXML{QStringLiteral("qrXML")};

    // Imports a disk file at the path when there is one, then tells whether
    // the table is stored. Database errors propagate.
    bool XML_DB_EXISTE(const QString &arquivo);
    // Imports a disk file at the path when there is one, then replaces the
    // dataset's structure and rows with the stored table and leaves it open;
    // returns false, the dataset as it was, when the table is not stored.
    // A stored packet that cannot be read is reported ("Erro" box) and kept
    // under another name ("_DANIFICADO_" + key); the call then returns false,
    // so writers recreate the table. Database errors propagate.
    bool LOAD_XML_DB(TClientDataSet &cds, const QString &arquivo);
    // Same as LOAD_XML_DB, but a packet that cannot be read is thrown as an
    // EDatabaseError and left where it is (for callers that report it
    // themselves).
    bool LOAD_XML_DB_ESTRITO(TClientDataSet &cds, const QString &arquivo);
    // Stores the dataset's structure and rows (change log merged first) under
    // the path's key, then retires a disk file at the path. Without an open
    // transaction it stores in one of its own (committed, or rolled back on
    // failure); in a caller's transaction it only writes, and the caller
    // commits or rolls back (a failed save then leaves that to the caller).
    // When another program saves the same name at the same time, the save
    // that ends last wins (ours runs again over the other's, in a transaction
    // of the store's own). Throws EDatabaseError when the table was not stored.
    void SAVE_XML_DB(TClientDataSet &cds, const QString &arquivo);
    // Stores several tables in one transaction: all of them replace the
    // stored ones, or none does (the error is thrown). Disk files at the
    // paths are imported first, so they never come back over these.
    void SAVE_XML_DB_JUNTOS(const std::vector<std::pair<TClientDataSet *, QString>> &tabelas);
    // Deletes the stored table; false when the statement failed.
    bool XML_DB_DELETE(const QString &arquivo);
    // Stores under `arquivo` a copy of cds with one more (empty) field after
    // its own; cds itself keeps its structure (its cursor ends past its last row).
    void Add_Campo_XML(TClientDataSet &cds, const QString &campo, TFieldType tipo, const QVariant &tamanho,
                       const QString &arquivo);

    // --- report header and signatures
    TSQLDataSet sqlCabRel{QStringLiteral("sqlCabRel")};
    TDataSetProvider dspCabRel{QStringLiteral("dspCabRel")};
    TClientDataSet cdsCabRel{QStringLiteral("cdsCabRel")};
    TSQLQuery qrCliente{QStringLiteral("qrCliente")};
    TDataSetPipeline ppCliente{QStringLiteral("Cliente"), &cdsCabRel};

    TSQLDataSet sqlPARAM{QStringLiteral("sqlPARAM")};
    TDataSetProvider dspPARAM{QStringLiteral("dspPARAM")};
    TClientDataSet cdsPARAM{QStringLiteral("cdsPARAM")};
    TDataSetPipeline ppDBPARAM{QStringLiteral("DBPARAM"), &cdsPARAM};

    // The footer source line of every report.
    QString FONTE_RODAPE();
    // True when the entity keeps the PCASP chart of accounts (exactly "S").
    bool PLANO_PCASP();

    // --- parameter rows and the entity record
    TSQLDataSet sqlParamOrc{QStringLiteral("sqlParamOrc")};
    TDataSetProvider dspParamOrc{QStringLiteral("dspParamOrc")};
    TClientDataSet cdsParamOrc{QStringLiteral("cdsParamOrc")};
    TSQLDataSet sqlParamEdu{QStringLiteral("sqlParamEdu")};
    TDataSetProvider dspParamEdu{QStringLiteral("dspParamEdu")};
    TClientDataSet cdsParamEdu{QStringLiteral("cdsParamEdu")};
    TSQLDataSet sqlCliente{QStringLiteral("sqlCliente")};
    TDataSetProvider dspCliente{QStringLiteral("dspCliente")};
    TClientDataSet cdsCliente{QStringLiteral("cdsCliente")};

    // --- scratch datasets of report code (close, set SQL, open; no state between uses)
    TSQLDataSet sqlClasse{QStringLiteral("sqlClasse")};
    TDataSetProvider dspClasse{QStringLiteral("dspClasse")};
    TClientDataSet cdsClasse{QStringLiteral("cdsClasse")};
    TSQLDataSet sqlAUX{QStringLiteral("sqlAUX")};
    TDataSetProvider dspAUX{QStringLiteral("dspAUX")};
    TClientDataSet cdsAUX{QStringLiteral("cdsAUX")};
    TSQLDataSet sqlAtualiza{QStringLiteral("sqlAtualiza")};
    TDataSetProvider dspAtualiza{QStringLiteral("dspAtualiza")};
    TClientDataSet cdsAtualiza{QStringLiteral("cdsAtualiza")};
    TSQLQuery QrAux{QStringLiteral("QrAux")};
    TSQLQuery qrAtualiza{QStringLiteral("qrAtualiza")};
    TSQLQuery qrClasse{QStringLiteral("qrClasse")};
    TSQLQuery qrAUXTEMP{QStringLiteral("qrAUXTEMP")};
    TSQLQuery qrXML1{QStringLiteral("qrXML1")}, qrXML2{QStringLiteral("qrXML2")}, qrXML3{QStringLiteral("qrXML3")},
        qrXML4{QStringLiteral("qrXML4")}, qrXML5{QStringLiteral("qrXML5")};
    TSQLQuery qrXML_Ant{QStringLiteral("qrXML_Ant")};
    TSQLQuery qrAtualAnt{QStringLiteral("qrAtualAnt")};

    // In-memory tables of the RGF and RREO XII annexes.
    TClientDataSet CdsPlanoC{QStringLiteral("CdsPlanoC")};
    TClientDataSet CdsDetalhe{QStringLiteral("CdsDetalhe")};
    TClientDataSet cdsSUS{QStringLiteral("cdsSUS")};
    TClientDataSet cdsAcoes{QStringLiteral("cdsAcoes")};

    // Portal rows (command text set by the portal upload).
    TSQLDataSet sqlTABWEB{QStringLiteral("sqlTABWEB")};
    TDataSetProvider dspTABWEB{QStringLiteral("dspTABWEB")};
    TClientDataSet DSTABWEB{QStringLiteral("DSTABWEB")};

private:
    enum class Danificado { Relata, Lanca };
    bool carrega(TClientDataSet &cds, const QString &arquivo, Danificado modo);
    void importaArquivo(const QString &arquivo);
    void abreXmlDb(const QString &chave);
    // Stores the packet under the key (see SAVE_XML_DB for whose transaction).
    void gravaPacote(const QString &chave, const QByteArray &pacote);
    // Applies cdsXML_DB in the caller's transaction, else in one of its own
    // that it ends; throws with the errors. `confere` runs before the commit;
    // when it throws, the store's own transaction is rolled back.
    void aplicaTransacaoCompartilhada(const std::function<void()> &confere = {});
    void retiraArquivo(const QString &arquivo);
    QString guardaDanificado(const QString &chave);
    void cdsCabRelBeforeOpen();
    void cdsCabRelCalcula();
    void ligaDataSets();

    void abreExecucao();

    const Papel m_papel;
    QStringList m_errosAplicacao;
    bool m_calculandoCabecalho = false;
    bool m_conectouAlgumaVez = false; // start-up is over: a failed connect no longer ends the program
    bool m_bancoAnteriorFalhou = false; // the previous exercise's file exists but did not open at its last test
    bool m_temAnterior = false;         // a run's module: the previous exercise opened at its last test
};

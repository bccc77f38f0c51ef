#pragma once

// The family's reader of the entity record CADCLI and of the configuration
// table CONFIG_ZORV. Written for databases that keep several entities side by
// side (context column DB): it sets the database's context at creation and
// gives the condition that restricts a query to it. This module runs with no
// context (-1), so the condition is always empty here.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "sqlset/SQLDataSet.h"

#include <QString>
#include <memory>

class TCadCli
{
public:
    // Sets the context, upgrades an old CADCLI and loads the entity; errors of
    // the load propagate.
    TCadCli(TSQLConnection *conexao, int db);
    virtual ~TCadCli();
    TCadCli(const TCadCli &) = delete;
    TCadCli &operator=(const TCadCli &) = delete;

    void refreshConnection(int db);
    void setContextoDB(TSQLConnection *conexao);

    // " [TPFILTRO ][ALIAS.]DB = n " or empty (no context, or a structure
    // without contexts).
    QString FiltraDB(const QString &alias, const QString &tpFiltro);

    QString GetCampo(const QString &campo);
    // Writes one CADCLI column. The column name comes from callers (never user
    // text); the value is bound as a parameter. An empty value writes NULL.
    void SetCampo(const QString &campo, const QString &valor);
    QString RETORNA_PARAMETRO(const QString &modulo, const QString &parametro);

    // Loaded values.
    QString Exercicio() const { return FExercicio; }
    QString Estado() const { return FEstado; }
    QString CNPJ() const { return FCNPJ; }
    bool SEMXML() const { return FSEMXML; }
    bool CARREGAXML() const { return FCarregaXML; }
    QString CLNT1() const { return FCLNT1; }
    int CICLO_PPA() const { return FCicloPPA; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    QString CIDADE() const { return FCidade; }
    QString ENDERECO() const { return FENDERECO; }
    bool PCASP() const { return FPCASP; }
    QString Cidade_IBGE() const { return FCidade_IBGE; }

    // Read from the database at every call.
    QString Empresa();
    QString EmpresaTipo();
    QString CHAVE();
    bool EstruturaDB();
    QString TRAVA();
    void SetTRAVA(const QString &valor);
    QString TRAVADIARIO();
    void SetTRAVADIARIO(const QString &valor);

    int vNROSCRIPT = -1;

private:
    bool conectado() const;
    void carregaEntidade();
    QString consultaValor(const QString &sql, const QString &coluna);

    std::unique_ptr<TSQLQuery> FQuery;
    std::unique_ptr<TSQLDataSet> FSqlConfig_ZORV;
    std::unique_ptr<TDataSetProvider> FDspConfig_ZORV;
    std::unique_ptr<TClientDataSet> FCdsConfig_ZORV;
    TSQLConnection *FConexao = nullptr;
    QString FExercicio, FEstado, FCNPJ;
    bool FSEMXML = false;
    QString FCLNT1;
    int FCicloPPA = 0;
    bool FCONTROLE_RESERVA = false;
    QString FCidade, FENDERECO;
    bool FPCASP = false;
    QString FCidade_IBGE;
    bool FEstruturaDB = false;
    int FDB = -1;
    QString FTRAVA, FTRAVADIARIO;
    bool FCarregaXML = false;
};

// The module-wide context condition: empty when the data module or its
// reader does not exist, else dm->CadCli->FiltraDB(alias, connector).
QString FILTRO_DB(const QString &alias, const QString &conector);

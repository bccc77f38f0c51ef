/*
 * Lays out a temporary folder with two years of databases, the configuration files and a handshake
 * folder, then points the process at it through two environment variables. config(), canais() and
 * banco() give the paths to the constructor, to the SQL helpers and to callers, so they share one
 * layout. The variables belong to the whole process, so of two instances alive together the later
 * one decides what both see.
 */
#pragma once
// A private copy of the demo databases with its own configuration folder, so
// the main-window tests may change the entity (state, kind) freely.

#include "support/DemoDatabases.h"

#include "sqlset/fb/FbClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class AmbienteShell
{
public:
    explicit AmbienteShell(int ano = 2014) : m_ano(ano)
    {
        const QString origem = testsupport::cachedDemoDatabaseDir(ano);
        const QString base = m_dir.path();
        // The year before is copied as well: 2014 gives ARQ2014/ZORV2014.FDB and
        // ARQ2013/ZORV2013.FDB, each folder being made before its file is copied.
        for (int a : {ano, ano - 1}) {
            QDir().mkpath(QStringLiteral("%1/ARQ%2").arg(base).arg(a));
            testsupport::copyDatabaseFile(QStringLiteral("%1/ZORV%2.FDB").arg(origem).arg(a), banco(a));
        }
        QDir().mkpath(config());
        QDir().mkpath(canais());
        QFile ini(config() + QStringLiteral("/ZORV.INI"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[ZORV]\r\nano=%1\r\nDLL=\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%2/\r\n"
                                 "TERMINAL_SERVICES=N\r\n")
                      .arg(ano)
                      .arg(base)
                      .toLatin1());
        ini.close();
        QFile par(config() + QStringLiteral("/parSTN.ini"));
        par.open(QIODevice::WriteOnly);
        par.write("[STN]\r\nCAMARA=0\r\n");
        par.close();
        // The old values have to be read before the two qputenv calls below overwrite them.
        m_antigoConfig = qgetenv("W284_CONFIG_DIR");
        m_antigoCanais = qgetenv("W284_HANDSHAKE_DIR");
        qputenv("W284_CONFIG_DIR", config().toLocal8Bit());
        qputenv("W284_HANDSHAKE_DIR", canais().toLocal8Bit());
    }

    // This body runs before m_dir is destroyed, so the variables are restored before the temporary
    // folder is removed.
    ~AmbienteShell()
    {
        restaura("W284_CONFIG_DIR", m_antigoConfig);
        restaura("W284_HANDSHAKE_DIR", m_antigoCanais);
    }

    QString config() const { return m_dir.path() + QStringLiteral("/config"); }
    QString canais() const { return m_dir.path() + QStringLiteral("/canais"); }
    QString banco(int ano) const { return QStringLiteral("%1/ARQ%2/ZORV%2.FDB").arg(m_dir.path()).arg(ano); }
    QString banco() const { return banco(m_ano); }

    // Runs statements on the exercise's database, committed.
    void executa(const QStringList &sqls) const
    {
        fb::prepareEnvironment();
        fb::ConnectParams p;
        p.database = banco();
        fb::Attachment att = fb::Attachment::attach(p);
        fb::Transaction tra(att);
        for (const QString &sql : sqls)
            fb::executeImmediate(att, tra, sql);
        // One commit after the last statement, so the whole list becomes visible to other
        // connections together.
        tra.commit();
    }

    QString consulta(const QString &sql) const
    {
        fb::prepareEnvironment();
        fb::ConnectParams p;
        p.database = banco();
        fb::Attachment att = fb::Attachment::attach(p);
        fb::Transaction tra(att);
        fb::Statement st(att, tra, sql);
        st.execute(tra);
        QString v;
        // Only the first column of the first row is read; a query without rows gives a null
        // string.
        if (st.fetch())
            v = st.value(0).toString();
        st.closeCursor();
        tra.commit();
        return v;
    }

    void escreveCamara(const QString &valor) const
    {
        // WriteOnly truncates, so the whole file is replaced; the QFile destructor closes it on
        // return.
        QFile par(config() + QStringLiteral("/parSTN.ini"));
        par.open(QIODevice::WriteOnly);
        par.write(QStringLiteral("[STN]\r\nCAMARA=%1\r\n").arg(valor).toLatin1());
    }

private:
    static void restaura(const char *nome, const QByteArray &valor)
    {
        // A null array means the variable was not set before, so it is removed instead of being
        // left set but empty.
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }

    QTemporaryDir m_dir;
    int m_ano;
    QByteArray m_antigoConfig;
    QByteArray m_antigoCanais;
};

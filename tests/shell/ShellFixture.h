/*
 * Prepares the message sink, the shell's globals and the databases before each test, but leaves
 * the data module to start(), so a test can change data with exec() before the module exists.
 * scalar() and exec() open connections of their own, apart from the module's. Teardown releases
 * the module before the installation it was started on.
 */
#pragma once
// The shell started on a private installation of the demo databases, with
// every message box recorded.

#include "support/DemoFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "shell/BaseDados.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLDataSet.h"

#include <gtest/gtest.h>
#include <memory>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder = std::make_shared<w284::ui::MessageRecorder>();
        sink = std::make_unique<w284::ui::ScopedMessageSink>(recorder);
        resetGlobals();
        inst = std::make_unique<testsupport::DemoInstallation>(2014, withPrevious());
    }
    void TearDown() override
    {
        modulo.reset();
        inst.reset();
        sink.reset();
        // Reset again after the module is gone, so that neither its last changes nor a callback
        // set by the test reach the next test.
        resetGlobals();
    }
    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual bool withPrevious() const { return true; }

    static void resetGlobals()
    {
        TemBancoAnterior = false;
        BancoAnteriorConfigurado = false;
        FinalizacaoSolicitada = false;
        AoSolicitarFinalizacao = nullptr;
        EntidadeSelecionada.clear();
        Transacao = nullptr;
    }

    void start()
    {
        modulo = std::make_unique<Tdm>();
    }

    // One value from the current database, read on a connection of its own.
    QString scalar(const QString &sql, int year = 2014)
    {
        TSQLConnection c;
        c.SetConnectionName("FBConnection");
        c.SetDriverName("Firebird");
        c.Params.SetValue("Database", inst->databasePath(year));
        c.LoginPrompt = false;
        TSQLQuery q;
        q.SetSQLConnection(&c);
        q.SQL.SetText(sql);
        q.Open();
        // Tells the two empty cases apart: no row gives a null string, a row holding NULL gives
        // the text "<null>".
        const QString v = q.Eof() ? QString() : (q.Fields().at(0)->IsNull() ? QStringLiteral("<null>") : q.Fields().at(0)->AsString());
        q.Close();
        return v;
    }
    void exec(const QString &sql, int year = 2014)
    {
        TSQLConnection c;
        c.SetConnectionName("FBConnection");
        c.SetDriverName("Firebird");
        c.Params.SetValue("Database", inst->databasePath(year));
        c.LoginPrompt = false;
        c.ExecuteDirect(sql);
    }

    // Shared with the sink, so a test can read the recorded messages while the sink is in place.
    std::shared_ptr<w284::ui::MessageRecorder> recorder;
    std::unique_ptr<w284::ui::ScopedMessageSink> sink;
    std::unique_ptr<testsupport::DemoInstallation> inst;
    std::unique_ptr<Tdm> modulo;
};

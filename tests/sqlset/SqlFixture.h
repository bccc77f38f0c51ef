/*
 * Gives each test its own Firebird file and a connection configured for it. SetUp creates the
 * file, runs the shared schema, then adds whatever a derived class returns from extraSchema, and
 * only afterwards fills in conn, which it leaves for the test to open. The key-column rule
 * arguments live outside the fixture, so TearDown clears them.
 */
#pragma once
// A fresh embedded database in a temporary folder, made through the client
// layer, with a small schema of its own.

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "sqlset/fb/FbClient.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

inline const char *kSqlsetSchema = R"SQL(
CREATE TABLE CLIENTE (
  ID INTEGER NOT NULL,
  NOME VARCHAR(60) NOT NULL,
  COD CHAR(5),
  SALDO NUMERIC(15,2),
  LIMITE NUMERIC(9,2),
  TAXA NUMERIC(9,6),
  ATIVO BOOLEAN,
  NASC DATE,
  CRIADO TIMESTAMP,
  OBS BLOB SUB_TYPE TEXT,
  FOTO BLOB SUB_TYPE 0,
  CONSTRAINT PK_CLIENTE PRIMARY KEY (ID));
CREATE UNIQUE INDEX UQ_CLIENTE_COD ON CLIENTE (COD);
INSERT INTO CLIENTE (ID, NOME, COD, SALDO) VALUES (1, 'João', 'A1', 4.35);
INSERT INTO CLIENTE (ID, NOME, COD, SALDO) VALUES (2, 'Maria', 'B2', 1.15);
COMMIT;
)SQL";

class SqlFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetKeyColumnRuleArguments({"W284", "VRET", "123"});
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("ZORV2014.FDB");
        {
            // The block destroys this attachment before conn is pointed at the same file.
            fb::Attachment db = fb::Attachment::create({.database = path});
            fb::executeScript(db, QString::fromUtf8(kSqlsetSchema));
            if (extraSchema())
                fb::executeScript(db, QString::fromUtf8(extraSchema()));
        }
        conn.Name = "Conexao";
        conn.SetConnectionName("FBConnection");
        conn.SetDriverName("Firebird");
        conn.Params.SetValue("Database", path);
        conn.Params.SetValue("User_Name", "QVNZORV8");
        conn.LoginPrompt = false;
    }
    // googletest also calls this after a fatal failure in SetUp, so the arguments do not reach the
    // next test.
    void TearDown() override { SetKeyColumnRuleArguments({}); }
    virtual const char *extraSchema() const { return nullptr; }

    // Declared before conn and so destroyed after it: the folder is removed last.
    QTemporaryDir dir;
    QString path;
    TSQLConnection conn;
};

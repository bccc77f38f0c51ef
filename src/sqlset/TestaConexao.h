#pragma once
// Proves that a database opens, with a throw-away connection that is made,
// opened, closed and freed here. Shows nothing and never throws.

#include "sqlset/SqlText.h"

#include <QString>

// The parameters of the test connection for a database path: driver
// "Firebird", dialect 3, whole blobs, read committed, no login prompt; user and
// password as given (an embedded file is opened as its owner whatever the user).
QStringList TestConnectionParams(const QString &databasePath, const QString &user, const QString &password);

// True when a connection with these "name=value" parameters opened and closed
// again; false when anything on the way failed. `error`, when given, receives
// the failure's text.
bool TestaConexao(const QStringList &params, QString *error = nullptr);
bool TestaConexao(const QString &databasePath, const QString &user, const QString &password, QString *error = nullptr);

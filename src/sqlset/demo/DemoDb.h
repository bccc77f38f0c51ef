#pragma once
// Demo family databases: a plausible municipality's exercise and the one
// before it, generated deterministically (same arguments, same data).

#include <QString>
#include <QStringList>

#include <functional>

namespace sqlset::demo {

struct DemoOptions {
    QString dir;                 // folder of the database files
    int year = 2014;             // the exercise; the previous one is made too
    int scale = 1;               // 1: small (tests); 100: about a million postings
    QString state = QStringLiteral("SP");  // CADCLI.EST
    bool replace = false;        // replace existing files instead of refusing
    // Enciphers SENHA.CODIGO and SENHA.PERMISSAO; when empty, demoUserCode.
    std::function<QString(const QString &)> encipher;
};

struct DemoCounts {
    qint64 revenuePostings = 0;  // RECEIT rows
    qint64 expensePostings = 0;  // DESPES + DESLIQ + DESPAG rows
};

struct DemoResult {
    QStringList files;           // previous exercise first, then the exercise
    DemoCounts previous;
    DemoCounts current;
};

// "ZORV" + year + ".FDB" inside dir.
QString demoDatabasePath(const QString &dir, int year);

// Placeholder for the family's text cipher (raw form) of user codes and
// permission strings: returns the text unchanged. The program's own cipher
// replaces it through DemoOptions::encipher.
// TODO: default to the shell's text cipher once it is available to this layer.
QString demoUserCode(const QString &plain);

// Creates both databases. Throws std::runtime_error (Portuguese message) on
// bad arguments or an existing file; an fb::Error on a database failure. A
// failed run leaves no database file behind.
DemoResult createDemoDatabases(const DemoOptions &options);
DemoResult createDemoDatabases(const QString &dir, int year, int scale = 1,
                               const QString &state = QStringLiteral("SP"));

}  // namespace sqlset::demo

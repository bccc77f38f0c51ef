#pragma once

// Configuration-file locator and folder codes.
//
// On this system:
// - The installation folder (where ZORV.INI, "parSTN.ini" and "dozeziz.ini"
//   live) is the executable's folder, unless the environment variable
//   W284_CONFIG_DIR names another one (tests, the demo, packaged installs).
// - The per-user folder of a terminal-services installation is
//   $XDG_CONFIG_HOME (or ~/.config) + "/Quorvane/" [+ domain folder "/"] + "ZORV_8/".
// - Paths in the configuration may be written the Windows way. CAMINHO_LOCAL
//   maps them onto this system: "\" becomes "/", and a drive "X:" becomes the
//   folder named by W284_DRIVE_X, else $W284_DRIVES/x, else
//   $XDG_DATA_HOME (or ~/.local/share) + "/Quorvane/drives/x"; a UNC path
//   "\\host\share\..." lives under the same drives folder as "unc/host/share/...".
//   Paths already written for this system pass through unchanged.
// - RETORNA_DIRETORIO returns paths on this system for every folder this
//   machine opens; database connection strings ("server:path") and paths as
//   the database server sees them are returned as the configuration writes
//   them, with the server separator rule (S is "/" only for SO_Servidor "LINUX").

#include <QString>
#include <functional>
#include <stdexcept>

class ErroDiretorio : public std::runtime_error
{
public:
    explicit ErroDiretorio(const QString &mensagem);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The exercises a configuration may name: years of four digits. Anything
// else is a configuration error, never a number to compute with.
constexpr int kMenorExercicio = 1900;
constexpr int kMaiorExercicio = 9999;
// The exercise of ZORV.INI [ZORV] "Ano" as a number. Throws
// w284::text::ConversionError when it is not a number and ErroDiretorio (a
// Portuguese message naming the value) when it is not such a year.
int ANO_DO_EXERCICIO(const QString &texto);

// The value of an environment variable; empty when not set.
QString LE_VARIAVEL_AMBIENTE(const QString &nome);

// The installation folder, ending in "/".
QString PASTA_INSTALACAO();

// The folder, ending in "/", in which callers open ZORV.INI, "parSTN.ini" and
// "dozeziz.ini". Never fails for lack of a file; in terminal-services mode it
// may copy ZORV.INI to the per-user folder (never over an existing copy).
QString PASTA_INI(const QString &arquivo = QStringLiteral("ZORV.INI"));

// The path for a folder code ("D", "B", "DA", "DA2", "BA", "TD", "AP", "DE",
// "DI", "TPD", ...); empty for a code not known in server mode. Throws
// ErroDiretorio ("Não é possível criar o diretório: " + folder) when a folder it
// must create cannot be, and w284::text::ConversionError for a non-numeric year
// or year offset where arithmetic is needed.
QString RETORNA_DIRETORIO(const QString &codigo);

// A path of the configuration (or built from one, "C:\ZORV_8\ARQ2023\PAGINA\")
// as a path on this system. Idempotent.
QString CAMINHO_LOCAL(const QString &caminho);

// The application-wide exception handler is installed by the first call of
// PASTA_INI (and its installer called again at every call, so it must be
// idempotent), except under the family server program's name. The shell
// sets the installer once at start.
void DEFINE_INSTALADOR_TRATADOR_EXCECAO(std::function<void()> instalador);

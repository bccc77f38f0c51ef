/*
 * Puts an exporting program under two kinds of trouble, a full disk and a sudden kill, and reads
 * back what its folder then holds. The full disk is a small tmpfs mounted in a private namespace,
 * so the results are copied to a second temporary folder before the namespace goes. The kill is
 * timed by inotify events on the folder, which tell a temporary being created from a file taking
 * its final name.
 */
#include "support/ExportacaoDuravel.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

QMap<QString, QByteArray> ArquivosDaPasta(const QString &pasta)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QLatin1String(".tmp")))
            continue;
        QFile arq(f);
        // A file that cannot be opened is left out of the map, so to a caller it looks the same as
        // an absent one.
        if (arq.open(QIODevice::ReadOnly))
            r.insert(QDir(pasta).relativeFilePath(f), arq.readAll());
    }
    return r;
}

ResultadoDiscoCheio RodaComDiscoCheio(const QString &pasta, const QString &anteriores, int tamanhoKb, int folgaKb,
                                      const QString &programa, const QStringList &argumentos, QProcessEnvironment env)
{
    ResultadoDiscoCheio r;
    QProcess teste;
    // A trial run of the same unshare options: where user namespaces are refused, the result goes
    // back with montado false and a reason, before anything is prepared.
    teste.start(QStringLiteral("unshare"), {QStringLiteral("-Urm"), QStringLiteral("true")});
    if (!teste.waitForFinished(10000) || teste.exitStatus() != QProcess::NormalExit || teste.exitCode() != 0) {
        r.motivo = QStringLiteral("no private mount namespace here");
        return r;
    }
    QTemporaryDir fora; // the program's output and the folder's picture, outside the small file system
    // Mounts the file system, copies the previous files in, leaves `folga`
    // free (a reserve written first, removed after the rest is filled), runs
    // the program, then copies what the folder holds out, for it is gone
    // once the namespace ends.
    const QString script = QStringLiteral(
        "set -u; D=\"$1\"; shift\n"
        "mount -t tmpfs -o size=${TAMANHO}k tmpfs \"$D\" || exit 77\n"
        "cp -a \"$ANTERIORES/.\" \"$D/\"\n"
        "if [ \"$FOLGA\" -gt 0 ]; then dd if=/dev/zero of=\"$D/reserva\" bs=1k count=$FOLGA >/dev/null 2>&1; fi\n"
        "dd if=/dev/zero of=\"$D/enche\" bs=4k >/dev/null 2>&1\n"
        "rm -f \"$D/reserva\"\n"
        "\"$@\" >\"$FORA/saida\" 2>\"$FORA/erros\"; echo $? >\"$FORA/codigo\"\n"
        "rm -f \"$D/enche\"\n"
        "mkdir -p \"$FORA/pasta\" && cp -a \"$D/.\" \"$FORA/pasta/\"\n");
    env.insert(QStringLiteral("TAMANHO"), QString::number(tamanhoKb));
    env.insert(QStringLiteral("FOLGA"), QString::number(folgaKb));
    env.insert(QStringLiteral("ANTERIORES"), anteriores);
    env.insert(QStringLiteral("FORA"), fora.path());
    QProcess p;
    p.setProcessEnvironment(env);
    // The second "sh" becomes $0 and pasta $1; after the script's shift, "$@" is the program and
    // its arguments, passed on without being split again.
    p.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                                   QStringLiteral("sh"), pasta, programa} +
                                           argumentos);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        r.motivo = QStringLiteral("the run did not end");
        return r;
    }
    auto le = [&](const char *nome) {
        QFile f(QDir(fora.path()).filePath(QLatin1String(nome)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // 77 is the script's own code for a failed mount. A missing "codigo" means the script never
    // got past running the program, so there is no result to read.
    if (p.exitCode() == 77 || !QFile::exists(QDir(fora.path()).filePath(QStringLiteral("codigo")))) {
        r.motivo = QStringLiteral("tmpfs cannot be mounted here: ") + QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    r.montado = true;
    // The program's code comes from the file, as the shell's own exit code is that of its last
    // copy. A program ended by SIGKILL reads 137 here (128 + 9).
    r.codigo = le("codigo").trimmed().toInt();
    r.saida = le("saida");
    r.erros = le("erros");
    const QString copia = QDir(fora.path()).filePath(QStringLiteral("pasta"));
    r.arquivos = ArquivosDaPasta(copia);
    // ArquivosDaPasta skips temporaries, so they are counted apart, over the same copy.
    QDirIterator it(copia, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++r.temporarios;
    }
    return r;
}

bool MataNoMomento(QProcess &p, const QString &pasta, MomentoMorte momento)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    // A rename within the folder arrives as IN_MOVED_TO, a new file as IN_CREATE. The watch does
    // not reach into subfolders, and what happened before it was added is not reported.
    const uint32_t eventos = momento == MomentoMorte::PrimeiroTemporario ? IN_CREATE : IN_MOVED_TO;
    if (::inotify_add_watch(fd, QFile::encodeName(pasta).constData(), eventos) < 0) {
        ::close(fd);
        return false;
    }
    bool matou = false;
    QElapsedTimer relogio;
    relogio.start();
    alignas(inotify_event) char buffer[8192];
    // The zero wait lets QProcess notice that the program ended by itself; the 20 ms poll below
    // keeps the loop from spinning and bounds the delay of that check.
    while (!matou && relogio.elapsed() < 300000 && !p.waitForFinished(0)) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // One read may return several records of varying size: a 16-byte header with len 16 puts
        // the next record 32 bytes on. A failed read gives -1 and the loop is not entered.
        for (ssize_t i = 0; i < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + i);
            const QString nome = e->len ? QFile::decodeName(e->name) : QString();
            // A file's temporary ("<name>.XXXXXX.tmp"), not the folder probe
            // (".w284.XXXXXX.tmp"); or a final name taken over.
            const bool temporario = nome.endsWith(QLatin1String(".tmp")) && !nome.startsWith(QLatin1Char('.'));
            if (momento == MomentoMorte::PrimeiroTemporario ? temporario : !nome.endsWith(QLatin1String(".tmp"))) {
                ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
                matou = true;
                break;
            }
            i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    ::close(fd);
    // Collects the ended process, so the caller can look at the folder knowing that nothing writes
    // to it any more.
    p.waitForFinished(30000);
    return matou;
}

} // namespace testsupport

/*
 * Wraps Firebird's object interface in attachments, transactions and statements that own their
 * handles and speak Qt types. Calls that may throw run inside guarded, which turns the library's
 * exception into fb::Error, while destructors and clean-up use a status that does not throw. A
 * statement is prepared against an open attachment and an active transaction, then takes
 * parameters, is executed and is read row by row into variants. The helpers at the end split SQL
 * scripts and run them on top of these classes. Attachments must outlive their transactions, and
 * both must outlive the statements that use them.
 */
#include "sqlset/fb/FbClient.h"
#include "sqlset/fb/FbContagem.h"
#include "sqlset/fb/LockFolder.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <cstring>
#include <unistd.h>

using namespace Firebird;

namespace fb {

namespace {

// Restores the default action before raising the signal again, so the process ends by that signal
// and its parent sees the usual status. It calls only functions that are allowed inside a signal
// handler.
extern "C" void fatalAgain(int sig)
{
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Installed before the library's own handler, which then calls it first.
void keepSignalsFatal()
{
    // A signal that the program already handles or ignores is left alone; only those still at
    // their default action get fatalAgain.
    for (const int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction sa {};
        sa.sa_handler = fatalAgain;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}

// Single entry point to the library. The static initialiser runs once even with several threads,
// and its order matters: the environment and the signal handlers have to be in place before the
// first library call.
IMaster *master()
{
    static IMaster *m = [] {
        prepareEnvironment();
        keepSignalsFatal();
        return fb_get_master_interface();
    }();
    return m;
}

IUtil *util() { return master()->getUtilInterface(); }

// RAII holder of a status object with the throwing wrapper.
struct Status {
    // raw must stay declared before w, because members are initialised in this order and w wraps
    // the pointer.
    IStatus *raw = master()->getStatus();
    ThrowStatusWrapper w{raw};
    ~Status() { raw->dispose(); }
    // Lets call sites pass &st straight to the library, which then receives the wrapper instead of
    // the address of this struct.
    ThrowStatusWrapper *operator&() { return &w; }
};

// Non-throwing variant for destructors and clean-up.
struct QuietStatus {
    IStatus *raw = master()->getStatus();
    CheckStatusWrapper w{raw};
    ~QuietStatus() { raw->dispose(); }
    CheckStatusWrapper *operator&() { return &w; }
    // Clean-up code asks this after a detach, rollback or close. When such a call succeeds the
    // library has given up the handle; when it fails the handle is still held and has to be
    // released by hand.
    bool failed() const { return (raw->getState() & IStatus::STATE_ERRORS) != 0; }
};

// Codes a call on an open attachment gets when its server went away
// (stopped, restarted, unreachable) or shut the attachment down.
bool linkLost(qint64 code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
        return true;
    default:
        return false;
    }
}

// Collects the message, the first Firebird code, the SQL code and the lost-link flag from a
// status, and throws them as one Error.
[[noreturn]] void raiseFrom(IStatus *status)
{
    char buf[4096];
    // One byte of the buffer is held back for the terminator written on the next line.
    unsigned n = util()->formatStatus(buf, sizeof buf - 1, status);
    buf[n] = 0;
    const intptr_t *errs = status->getErrors();
    qint64 gds = 0;
    if (errs && errs[0] == isc_arg_gds)
        gds = qint64(errs[1]);
    int sqlcode = errs ? int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(errs))) : 0;
    // The code that tells of a lost link is not always the first one.
    bool lost = false;
    // The vector is a run of tagged entries. A counted string takes three slots (tag, length,
    // pointer) and other entries take two, so a wrong step would read an argument as a tag. With a
    // code, a string argument and the end tag, p moves by 2 and 2 and stops.
    for (const intptr_t *p = errs; p && *p != isc_arg_end;) {
        if (p[0] == isc_arg_gds && linkLost(qint64(p[1])))
            lost = true;
        p += p[0] == isc_arg_cstring ? 3 : 2;
    }
    throw Error(QString::fromUtf8(buf, int(n)).trimmed(), sqlcode, gds, lost);
}

// Runs f, turning Firebird's exception into fb::Error.
template <typename F>
auto guarded(F &&f) -> decltype(f())
{
    // The library's exception carries its own copy of the status, so it is still readable after
    // the Status inside f has been destroyed. Other exceptions, fb::Error among them, pass through
    // unchanged.
    try {
        return f();
    } catch (const FbException &e) {
        raiseFrom(e.getStatus());
    }
}

QByteArray utf8(const QString &s) { return s.toUtf8(); }

// The low byte of the value is the character set and the rest is the collation, hence the mask.
// Sets not listed count as one byte per character.
int bytesPerChar(unsigned charSet)
{
    switch (charSet & 0xFF) {
    case CsUtf8: return 4;
    case CsUnicodeFss: return 3;
    case 5: case 6: case 7: case 8: case 44: case 56: case 57: case 64: case 67: case 68: case 69:
        return 2;  // SJIS, EUCJ, KSC, GB, BIG5 family
    default: return 1;
    }
}

// Gives 1 for zero or negative n. The result has to fit in 64 bits, so n may be at most 18.
qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}  // namespace

// ---------------------------------------------------------------- Decimal

QString Decimal::toString() const
{
    // A scale of zero or less has no decimal places: 5 units at scale -2 print as "500".
    if (scale <= 0)
        return QString::number(units * pow10(-scale));
    const bool neg = units < 0;
    // Work on the magnitude as unsigned to keep INT64_MIN safe.
    quint64 mag = neg ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(mag);
    // Pads so that a digit stands before the point: 5 units at scale 2 become "005" and then
    // "0.05".
    if (digits.size() <= scale)
        digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
    digits.insert(digits.size() - scale, QLatin1Char('.'));
    return neg ? QLatin1Char('-') + digits : digits;
}

// Takes a point or a comma as the decimal separator, but no thousands separators. The scale is the
// number of digits after the separator, so "-1,50" gives -150 units at scale 2. On failure it
// returns false and leaves *out untouched.
bool Decimal::fromString(const QString &text, Decimal *out)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
    const auto m = re.match(text);
    // The pattern lets both digit groups be empty; this turns down an empty text, a lone sign or a
    // lone separator.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return false;
    const QString intPart = m.captured(2), frac = m.captured(3);
    // Any 18 digits fit in a signed 64-bit integer. Leading and trailing zeros count towards the
    // limit.
    if (intPart.size() + frac.size() > 18)
        return false;
    bool ok = true;
    const qint64 v = (intPart + frac).isEmpty() ? 0 : (intPart + frac).toLongLong(&ok);
    if (!ok)
        return false;
    out->units = m.captured(1) == QLatin1String("-") ? -v : v;
    out->scale = int(frac.size());
    return true;
}

Decimal Decimal::rescaled(int newScale) const
{
    if (newScale == scale)
        return *this;
    if (newScale > scale)
        return {units * pow10(newScale - scale), newScale};
    const qint64 p = pow10(scale - newScale);
    qint64 q = units / p, r = units % p;
    if (2 * (r < 0 ? -r : r) >= p)
        q += units < 0 ? -1 : 1;
    return {q, newScale};
}

double Decimal::toDouble() const { return double(units) / double(pow10(scale)); }

bool Decimal::operator==(const Decimal &o) const
{
    const int s = std::max(scale, o.scale);
    return rescaled(s).units == o.rescaled(s).units;
}

// ---------------------------------------------------------------- Error

Error::Error(const QString &text, int sqlCode, qint64 gdsCode, bool connectionLost)
    : std::runtime_error(text.toStdString()), m_text(text), m_sqlCode(sqlCode), m_gdsCode(gdsCode),
      m_connectionLost(connectionLost)
{
}

// ---------------------------------------------------------------- environment

void prepareEnvironment() { chooseLockFolder(); }

// Registers a callback with the library that refuses a shutdown caused by a signal, leaving the
// program to decide. The static makes repeated calls register it just once.
void leaveSignalsToTheProgram()
{
    static const bool registered = [] {
        ISC_STATUS_ARRAY status{};
        // Asked first whether to shut down at all: a signal's shutdown is
        // refused; the one at exit goes on.
        const FB_SHUTDOWN_CALLBACK recusa = [](const int reason, const int, void *) {
            return reason == fb_shutrsn_signal ? 1 : 0;
        };
        return fb_shutdown_callback(status, recusa, fb_shut_confirmation, nullptr) == 0;
    }();
    (void)registered;
}

// Tells a remote database string from a local path. "srv:/data/a.fdb" names a server, while
// "C:\a.fdb", "/tmp/a:b.fdb" and a plain path without a colon do not. openDatabase relies on it to
// skip the lock folder handling for servers.
bool namesServer(const QString &database)
{
    // "host:path" or "host/port:path"; a one-letter drive ("C:\...") is not a host.
    const int colon = database.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    if (colon == 1 && database.size() > 2 && (database[2] == QLatin1Char('\\') || database[2] == QLatin1Char('/')))
        return false;
    const QString host = database.left(colon);
    return !host.contains(QLatin1Char('\\')) && !host.startsWith(QLatin1Char('/'));
}

// ---------------------------------------------------------------- Attachment

namespace {

// Builds the connection parameters as a byte block. The library calls here throw FbException, so
// callers run it inside guarded.
QByteArray buildDpb(const ConnectParams &p, bool creating, const QString &charSet, int pageSize)
{
    Status st;
    IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    const QByteArray user = utf8(p.user.isEmpty() ? QStringLiteral("SYSDBA") : p.user);
    dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!p.password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, utf8(p.password).constData());
    if (!p.role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, utf8(p.role).constData());
    // Text is converted to and from UTF-8 throughout this code, so the connection must use that
    // character set whatever the database's own one is.
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    // A negative value means unset and leaves the database's own write mode alone.
    if (p.forcedWrites >= 0)
        dpb->insertInt(&st, isc_dpb_force_write, p.forcedWrites);
    if (creating) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, charSet.toLatin1().constData());
    }
    // The buffer belongs to the builder, so it is copied before dispose frees it.
    QByteArray out(reinterpret_cast<const char *>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
    dpb->dispose();
    return out;
}

}  // namespace

Attachment::~Attachment()
{
    // A destructor must not throw, so an error from detach is swallowed and the handle is released
    // instead.
    if (m_att) {
        QuietStatus st;
        m_att->detach(&st);
        if (st.failed())
            m_att->release();
        m_att = nullptr;
    }
}

// The source is emptied so that only one object detaches the handle.
Attachment::Attachment(Attachment &&o) noexcept : m_att(o.m_att) { o.m_att = nullptr; }

Attachment &Attachment::operator=(Attachment &&o) noexcept
{
    if (this != &o) {
        this->~Attachment();
        m_att = o.m_att;
        o.m_att = nullptr;
    }
    return *this;
}

namespace {

// Opens or creates the database on the calling thread; through a lock folder
// that other processes share, on a thread of its own that the caller waits
// for only so long (see LockFolder.h): the engine's wait on a lock left by a
// dead process never ends, and cannot be interrupted.
IAttachment *openDatabase(const ConnectParams &p, QByteArray dpb, bool creating)
{
    // Opening happens in the lambda abre, which runs either right here or on a helper thread. It
    // captures the path, the parameters and the flag by value, because the thread may still be
    // using them after this function has thrown and p is gone.
    const QByteArray caminho = QFile::encodeName(p.database);
    auto abre = [caminho, dpb, creating]() -> IAttachment * {
        return guarded([&] {
            Status st;
            IProvider *prov = master()->getDispatcher();
            IAttachment *att = nullptr;
            // The provider reference has to be given back on success and on failure alike, hence
            // the catch that rethrows.
            try {
                const auto *bytes = reinterpret_cast<const unsigned char *>(dpb.constData());
                att = creating ? prov->createDatabase(&st, caminho.constData(), unsigned(dpb.size()), bytes)
                               : prov->attachDatabase(&st, caminho.constData(), unsigned(dpb.size()), bytes);
            } catch (...) {
                prov->release();
                throw;
            }
            prov->release();
            return att;
        });
    };
    // With a server the engine's locks are not on this machine, and a lock folder that is not
    // shared needs no time limit, so both cases open on the calling thread.
    if (namesServer(p.database) || !chooseLockFolder().shared)
        return abre();

    // Shared by the caller and the helper thread, and guarded by m. It is held by shared_ptr, so
    // it lives until the last of the two is done with it, even when the caller gives up first.
    struct Espera {
        std::mutex m;
        std::condition_variable cv;
        bool pronto = false, abandonado = false;
        IAttachment *att = nullptr;
        std::exception_ptr erro;
    };
    auto e = std::make_shared<Espera>();
    // Exceptions must not leave a thread function, so the error is stored and handed to the caller
    // through the shared state.
    std::thread([e, abre] {
        IAttachment *att = nullptr;
        std::exception_ptr erro;
        try {
            att = abre();
        } catch (...) {
            erro = std::current_exception();
        }
        std::lock_guard<std::mutex> l(e->m);
        // The two flags are set under the same mutex, so the attachment has exactly one owner: the
        // caller if pronto came first, otherwise this thread, which then detaches it.
        if (e->abandonado) {
            // The caller gave up on it long ago: nobody will use it.
            if (att) {
                QuietStatus st;
                att->detach(&st);
                if (st.failed())
                    att->release();
            }
            return;
        }
        e->att = att;
        e->erro = erro;
        e->pronto = true;
        e->cv.notify_all();
    }).detach();
    {
        std::unique_lock<std::mutex> l(e->m);
        // The predicate covers both a spurious wake-up and a result that was ready before the wait
        // began. A result false after the timeout means the open is still pending.
        if (e->cv.wait_for(l, stallTimeout(), [&] { return e->pronto; })) {
            if (e->erro)
                std::rethrow_exception(e->erro);
            return e->att;
        }
        // Still under the lock taken before the wait, so the helper thread cannot publish a result
        // between the timeout and this line.
        e->abandonado = true;
    }
    const QString texto = stalledLockFolderMessage(chooseLockFolder().path, p.database, int(stallTimeout().count()));
    reportStall(texto);
    throw Error(texto);
}

}  // namespace

Attachment Attachment::attach(const ConnectParams &p)
{
    Attachment a;
    // buildDpb is wrapped here because it throws the library's exception; openDatabase already
    // does its own translation. Page size and character set are ignored when attaching, so empty
    // values are passed.
    a.m_att = openDatabase(p, guarded([&] { return buildDpb(p, false, {}, 0); }), false);
    return a;
}

Attachment Attachment::create(const ConnectParams &p, const QString &defaultCharSet, int pageSize)
{
    Attachment a;
    a.m_att = openDatabase(p, guarded([&] { return buildDpb(p, true, defaultCharSet, pageSize); }), true);
    return a;
}

// Unlike the destructor it reports failure. The pointer is cleared only after the library call
// succeeds, so after an error the destructor still has a handle to clean up. On a closed
// attachment it does nothing.
void Attachment::detach()
{
    if (!m_att)
        return;
    guarded([&] {
        Status st;
        m_att->detach(&st);
        m_att = nullptr;
    });
}

// Deletes the database itself, not just the connection. On success the attachment is closed as
// well, so a later detach does nothing.
void Attachment::drop()
{
    if (!m_att)
        return;
    guarded([&] {
        Status st;
        m_att->dropDatabase(&st);
        m_att = nullptr;
    });
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Attachment &att, bool startNow) : m_att(&att)
{
    if (startNow)
        start();
}

// A transaction still open at this point is rolled back. Code that throws before commit therefore
// leaves no changes behind.
Transaction::~Transaction()
{
    if (m_tra) {
        QuietStatus st;
        m_tra->rollback(&st);
        if (st.failed())
            m_tra->release();
        m_tra = nullptr;
    }
}

Transaction::Transaction(Transaction &&o) noexcept : m_att(o.m_att), m_tra(o.m_tra) { o.m_tra = nullptr; }

Transaction &Transaction::operator=(Transaction &&o) noexcept
{
    if (this != &o) {
        this->~Transaction();
        m_att = o.m_att;
        m_tra = o.m_tra;
        o.m_tra = nullptr;
    }
    return *this;
}

// Can be called again after commit or rollback, since both clear the handle. Starting twice is an
// error rather than a silent commit of the running work.
void Transaction::start()
{
    if (m_tra)
        throw Error(QStringLiteral("A transaction is already active"));
    if (!m_att || !m_att->raw())
        throw Error(QStringLiteral("Cannot perform this operation on a closed connection"));
    guarded([&] {
        Status st;
        IXpbBuilder *tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        // Each statement sees what others have committed by then, reads the last committed version
        // of a row that someone is changing, and waits on a write conflict instead of failing at
        // once.
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertTag(&st, isc_tpb_write);
        try {
            m_tra = m_att->raw()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

// The handle is cleared only on success; if the commit throws, the transaction stays active and
// can be rolled back by the caller or by the destructor.
void Transaction::commit()
{
    if (!m_tra)
        throw Error(QStringLiteral("There is no active transaction"));
    guarded([&] {
        Status st;
        m_tra->commit(&st);
        m_tra = nullptr;
    });
}

void Transaction::rollback()
{
    if (!m_tra)
        throw Error(QStringLiteral("There is no active transaction"));
    guarded([&] {
        Status st;
        m_tra->rollback(&st);
        m_tra = nullptr;
    });
}

// ---------------------------------------------------------------- Column

int Column::charLength() const
{
    if (!isText())
        return int(length);
    // The library reports the length in bytes, so a CHAR(10) in UTF-8 has length 40 and gives 10
    // characters.
    return int(length) / bytesPerChar(charSet);
}

// ---------------------------------------------------------------- Statement

namespace {

std::vector<Column> describe(IMessageMetadata *meta)
{
    std::vector<Column> cols;
    if (!meta)
        return cols;
    Status st;
    const unsigned n = meta->getCount(&st);
    cols.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(&st, i));
        c.field = QString::fromUtf8(meta->getField(&st, i));
        c.relation = QString::fromUtf8(meta->getRelation(&st, i));
        // The lowest bit of a Firebird type code marks it as nullable. It is cleared so the type
        // can be compared with plain constants; nullability is kept in its own member.
        c.type = meta->getType(&st, i) & ~1u;
        c.subType = meta->getSubType(&st, i);
        c.length = meta->getLength(&st, i);
        c.scale = meta->getScale(&st, i);
        c.charSet = meta->getCharSet(&st, i);
        c.nullable = meta->isNullable(&st, i);
        if (c.name.isEmpty())
            c.name = c.field;
        cols.push_back(c);
    }
    return cols;
}

}  // namespace

// Prepares the statement and describes its parameters and columns. The attachment and transaction
// are kept as pointers, so both objects must stay in place while the statement is in use.
Statement::Statement(Attachment &att, Transaction &tra, const QString &sql) : m_att(&att), m_tra(&tra)
{
    if (!att.raw())
        throw Error(QStringLiteral("Cannot perform this operation on a closed connection"));
    if (!tra.raw())
        throw Error(QStringLiteral("There is no active transaction"));
    guarded([&] {
        Status st;
        const QByteArray text = utf8(sql);
        m_stmt = att.raw()->prepare(&st, tra.raw(), unsigned(text.size()), text.constData(), 3,
                                    IStatement::PREPARE_PREFETCH_METADATA);
        m_type = m_stmt->getType(&st);
        m_inMeta = m_stmt->getInputMetadata(&st);
        m_outMeta = m_stmt->getOutputMetadata(&st);
        m_in = describe(m_inMeta);
        m_out = describe(m_outMeta);
        // One buffer receives each fetched row. The offsets are looked up once here, so readColumn
        // can reach a value without asking the library again.
        m_outBuf.assign(m_outMeta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < unsigned(m_out.size()); ++i) {
            m_outOffsets.push_back(m_outMeta->getOffset(&st, i));
            m_outNullOffsets.push_back(m_outMeta->getNullOffset(&st, i));
        }
    });
}

Statement::~Statement()
{
    QuietStatus st;
    // The cursor goes before the statement it came from. A status of its own is used for freeing
    // the statement, so an error left by the cursor is not mistaken for a failure there.
    if (m_cursor) {
        m_cursor->close(&st);
        if (st.failed())
            m_cursor->release();
    }
    if (m_inMeta)
        m_inMeta->release();
    if (m_outMeta)
        m_outMeta->release();
    if (m_stmt) {
        QuietStatus st2;
        m_stmt->free(&st2);
        if (st2.failed())
            m_stmt->release();
    }
}

bool Statement::isSelect() const { return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd; }

// True for statements such as INSERT ... RETURNING, which have output columns but no cursor;
// execute reads their row at once.
bool Statement::returnsSingleRow() const { return !isSelect() && !m_out.empty(); }

void Statement::setParams(const QVariantList &values) { m_params = values; }

// The index starts at 0. Positions skipped on the way are filled with invalid variants, which are
// sent as NULL.
void Statement::setParam(int index, const QVariant &value)
{
    while (m_params.size() <= index)
        m_params.append(QVariant());
    m_params[index] = value;
}

void Statement::clearParams() { m_params.clear(); }

// Works in two passes: the first adapts the parameter types to the variants given, the second
// writes the values at the offsets of the resulting layout. The caller owns the returned metadata
// and must release it.
IMessageMetadata *Statement::buildInputMessage(std::vector<unsigned char> &buf)
{
    Status st;
    const unsigned n = unsigned(m_in.size());
    // The statement's own metadata is returned here, so a reference is added to balance the
    // caller's release.
    if (n == 0) {
        m_inMeta->addRef();
        buf.assign(m_inMeta->getMessageLength(&st), 0);
        return m_inMeta;
    }
    IMetadataBuilder *b = m_inMeta->getBuilder(&st);
    std::vector<QByteArray> bytes(n);
    try {
        for (unsigned i = 0; i < n; ++i) {
            // Parameters that were not supplied count as NULL, and surplus values are ignored.
            const QVariant v = int(i) < m_params.size() ? m_params[int(i)] : QVariant();
            const Column &c = m_in[i];
            if (!v.isValid() || v.isNull())
                continue;  // keep the parameter's own type; the null flag does the work
            const int t = v.userType();
            // Sent as a 64-bit integer with a negative scale, so {150, 2} travels as 150 with
            // scale -2 and the engine converts it to the column's type without going through
            // floating point.
            if (t == qMetaTypeId<Decimal>()) {
                const Decimal d = v.value<Decimal>();
                b->setType(&st, i, SqlInt64);
                b->setScale(&st, i, -d.scale);
                b->setSubType(&st, i, 0);
                b->setLength(&st, i, 8);
            } else if (c.type == SqlBlob && (t == QMetaType::QString || t == QMetaType::QByteArray)) {
                b->setType(&st, i, SqlBlob);
                b->setLength(&st, i, 8);
                if (t == QMetaType::QString) {
                    b->setSubType(&st, i, 1);
                    b->setCharSet(&st, i, CsUtf8);
                }
            } else {
                switch (t) {
                case QMetaType::Bool:
                    b->setType(&st, i, SqlBoolean);
                    b->setLength(&st, i, 1);
                    break;
                case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
                case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
                    b->setType(&st, i, SqlInt64);
                    b->setScale(&st, i, 0);
                    b->setSubType(&st, i, 0);
                    b->setLength(&st, i, 8);
                    break;
                case QMetaType::Double: case QMetaType::Float:
                    b->setType(&st, i, SqlDouble);
                    b->setScale(&st, i, 0);
                    b->setSubType(&st, i, 0);
                    b->setLength(&st, i, 8);
                    break;
                case QMetaType::QDate:
                    b->setType(&st, i, SqlTypeDate);
                    b->setLength(&st, i, 4);
                    break;
                case QMetaType::QTime:
                    b->setType(&st, i, SqlTypeTime);
                    b->setLength(&st, i, 4);
                    break;
                case QMetaType::QDateTime:
                    b->setType(&st, i, SqlTimestamp);
                    b->setLength(&st, i, 8);
                    break;
                case QMetaType::QByteArray:
                    // The bytes are kept for the second pass, so the declared length and the data
                    // written come from the same conversion. The declared length is at least 1
                    // even for an empty value; the real length goes into the prefix.
                    bytes[i] = v.toByteArray();
                    b->setType(&st, i, SqlVarying);
                    b->setCharSet(&st, i, CsOctets);
                    b->setLength(&st, i, unsigned(std::max<qsizetype>(bytes[i].size(), 1)));
                    break;
                default:
                    // Strings and types not listed above travel as UTF-8 text, and the engine
                    // converts them to the column's type.
                    bytes[i] = utf8(v.toString());
                    b->setType(&st, i, SqlVarying);
                    b->setCharSet(&st, i, CsUtf8);
                    b->setSubType(&st, i, 0);
                    b->setScale(&st, i, 0);
                    b->setLength(&st, i, unsigned(std::max<qsizetype>(bytes[i].size(), 1)));
                    break;
                }
            }
        }
    } catch (...) {
        b->release();
        throw;
    }
    IMessageMetadata *meta = b->getMetadata(&st);
    b->release();

    // Offsets must come from the new metadata, because the type changes move the fields. The
    // buffer starts zeroed.
    buf.assign(meta->getMessageLength(&st), 0);
    try {
        for (unsigned i = 0; i < n; ++i) {
            const QVariant v = int(i) < m_params.size() ? m_params[int(i)] : QVariant();
            unsigned char *data = buf.data() + meta->getOffset(&st, i);
            short *nullInd = reinterpret_cast<short *>(buf.data() + meta->getNullOffset(&st, i));
            // A null indicator of -1 marks NULL; the data bytes stay zero and are not read.
            if (!v.isValid() || v.isNull()) {
                *nullInd = -1;
                continue;
            }
            *nullInd = 0;
            const unsigned type = meta->getType(&st, i) & ~1u;
            switch (type) {
            case SqlInt64: {
                qint64 x = v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().units : v.toLongLong();
                std::memcpy(data, &x, 8);
                break;
            }
            case SqlDouble: {
                double x = v.toDouble();
                std::memcpy(data, &x, 8);
                break;
            }
            case SqlBoolean:
                *data = v.toBool() ? 1 : 0;
                break;
            case SqlTypeDate: {
                const QDate d = v.toDate();
                ISC_DATE x = util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
                std::memcpy(data, &x, 4);
                break;
            }
            case SqlTypeTime: {
                const QTime t = v.toTime();
                // Firebird counts time in ten-thousandths of a second, so 250 ms are sent as 2500.
                // readColumn divides by 10 on the way back.
                ISC_TIME x = util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                unsigned(t.msec()) * 10);
                std::memcpy(data, &x, 4);
                break;
            }
            case SqlTimestamp: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP x;
                x.timestamp_date = util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                      unsigned(dt.date().day()));
                x.timestamp_time = util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                      unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
                std::memcpy(data, &x, 8);
                break;
            }
            case SqlVarying: {
                const QByteArray &b2 = bytes[i];
                const unsigned short len = static_cast<unsigned short>(b2.size());
                // A varying value is a two-byte length followed by the bytes, without a
                // terminator.
                std::memcpy(data, &len, 2);
                std::memcpy(data + 2, b2.constData(), size_t(b2.size()));
                break;
            }
            case SqlBlob: {
                const QByteArray content = v.userType() == QMetaType::QString ? utf8(v.toString()) : v.toByteArray();
                ISC_QUAD id;
                // The content is stored first, in the statement's current transaction, and only
                // the blob's id goes into the message.
                IBlob *blob = m_att->raw()->createBlob(&st, m_tra->raw(), &id, 0, nullptr);
                try {
                    // Segments are limited to 32768 bytes: 70000 bytes go out as 32768, 32768 and
                    // 4464. Empty content writes no segment and leaves an empty blob, which is not
                    // the same as NULL.
                    for (qsizetype off = 0; off < content.size(); off += 32768) {
                        const qsizetype len = std::min<qsizetype>(32768, content.size() - off);
                        blob->putSegment(&st, unsigned(len), content.constData() + off);
                    }
                    blob->close(&st);
                } catch (...) {
                    // The cancel gets its own status, so a second error cannot replace the one
                    // being rethrown.
                    QuietStatus q;
                    blob->cancel(&q);
                    throw;
                }
                std::memcpy(data, &id, sizeof id);
                break;
            }
            default:
                break;
            }
        }
    } catch (...) {
        meta->release();
        throw;
    }
    return meta;
}

namespace {
// A plain tally across threads with no other data depending on it, so relaxed ordering is enough.
std::atomic<qint64> g_execucoes{0};
} // namespace

qint64 statementsExecuted() { return g_execucoes.load(std::memory_order_relaxed); }

// Can be repeated with new parameters on the same prepared statement. A cursor and row from an
// earlier run are dropped first. For a select the rows are then read with fetch; for a statement
// returning a single row, that row is available right away.
void Statement::execute(Transaction &tra)
{
    if (!tra.raw())
        throw Error(QStringLiteral("There is no active transaction"));
    // Counted before the call, so executions that fail are included.
    g_execucoes.fetch_add(1, std::memory_order_relaxed);
    closeCursor();
    // Remembered because blobs are written and read through this transaction later on.
    m_tra = &tra;
    m_rowValid = false;
    m_row.clear();
    guarded([&] {
        Status st;
        std::vector<unsigned char> inBuf;
        IMessageMetadata *inMeta = buildInputMessage(inBuf);
        try {
            if (isSelect()) {
                m_cursor = m_stmt->openCursor(&st, tra.raw(), inMeta, inBuf.data(), m_outMeta, 0);
            } else {
                m_stmt->execute(&st, tra.raw(), inMeta, inBuf.data(), m_out.empty() ? nullptr : m_outMeta,
                                m_out.empty() ? nullptr : m_outBuf.data());
                if (!m_out.empty()) {
                    m_rowValid = true;
                    readRow();
                }
            }
        } catch (...) {
            inMeta->release();
            throw;
        }
        inMeta->release();
    });
}

// Returns false without a cursor, which includes statements that return a single row; those are
// read with value or row straight after execute.
bool Statement::fetch()
{
    if (!m_cursor)
        return false;
    return guarded([&] {
        Status st;
        if (m_cursor->fetchNext(&st, m_outBuf.data()) == IStatus::RESULT_OK) {
            m_rowValid = true;
            readRow();
            return true;
        }
        // At the end of the rows the cursor is closed and the last row forgotten, so further calls
        // return false and value gives an invalid variant.
        m_rowValid = false;
        m_row.clear();
        closeCursor();
        return false;
    });
}

void Statement::closeCursor()
{
    if (!m_cursor)
        return;
    // The member is cleared before the close, so the cursor cannot be closed twice. Errors are
    // swallowed, which lets execute and fetch call this freely.
    IResultSet *c = m_cursor;
    m_cursor = nullptr;
    QuietStatus st;
    c->close(&st);
    if (st.failed())
        c->release();
}

// Converts the columns at once, blob contents included, so the values stay usable after the next
// fetch overwrites the buffer.
void Statement::readRow()
{
    m_row.clear();
    m_row.reserve(int(m_out.size()));
    for (int i = 0; i < int(m_out.size()); ++i)
        m_row.append(readColumn(i));
}

// A missing row or a column out of range gives an invalid variant instead of an error, and isNull
// reports such a value as null.
QVariant Statement::value(int column) const
{
    if (!m_rowValid || column < 0 || column >= m_row.size())
        return {};
    return m_row[column];
}

bool Statement::isNull(int column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

QVariantList Statement::row() const { return m_rowValid ? m_row : QVariantList(); }

QVariant Statement::readColumn(int i) const
{
    const Column &c = m_out[size_t(i)];
    const unsigned char *data = m_outBuf.data() + m_outOffsets[size_t(i)];
    short nullInd;
    // Copied with memcpy, like the values below, because the message is a byte buffer and should
    // not be read through typed pointers.
    std::memcpy(&nullInd, m_outBuf.data() + m_outNullOffsets[size_t(i)], 2);
    const bool isNullValue = nullInd != 0;

    // A NULL keeps the column's type, so callers can still tell a null date from a null number.
    auto nullOf = [](QMetaType::Type t) { return QVariant(QMetaType(t)); };

    switch (c.type) {
    case SqlText: {
        if (isNullValue)
            return nullOf(QMetaType::QString);
        QString s = c.charSet == CsOctets ? QString::fromLatin1(reinterpret_cast<const char *>(data), int(c.length))
                                          : QString::fromUtf8(reinterpret_cast<const char *>(data), int(c.length));
        // The buffer of a CHAR column is padded to its full byte length. A CHAR(3) in UTF-8
        // occupies 12 bytes, so "abc" arrives with nine blanks and is cut back to three
        // characters.
        const int n = c.charLength();
        if (s.size() > n)
            s.truncate(n);
        if (m_trimChar) {
            int end = int(s.size());
            while (end > 0 && s[end - 1] == QLatin1Char(' '))
                --end;
            s.truncate(end);
        }
        return s;
    }
    case SqlVarying: {
        if (isNullValue)
            return nullOf(QMetaType::QString);
        unsigned short len;
        std::memcpy(&len, data, 2);
        // Binary columns are returned as raw bytes; decoding them as UTF-8 would damage them.
        if (c.charSet == CsOctets)
            return QByteArray(reinterpret_cast<const char *>(data + 2), len);
        return QString::fromUtf8(reinterpret_cast<const char *>(data + 2), len);
    }
    case SqlShort: case SqlLong: case SqlInt64: {
        qint64 x = 0;
        if (c.type == SqlShort) {
            qint16 v;
            std::memcpy(&v, data, 2);
            x = v;
        } else if (c.type == SqlLong) {
            qint32 v;
            std::memcpy(&v, data, 4);
            x = v;
        } else {
            std::memcpy(&x, data, 8);
        }
        // The library gives decimal places as a negative scale and Decimal keeps them as positive:
        // 12345 with scale -2 becomes 123.45. Integers without a scale fall through to the plain
        // types below.
        if (c.scale < 0) {
            if (isNullValue)
                return QVariant(QMetaType::fromType<Decimal>());
            return QVariant::fromValue(Decimal{x, -c.scale});
        }
        if (c.type == SqlInt64) {
            if (isNullValue)
                return nullOf(QMetaType::LongLong);
            return QVariant(qint64(x));
        }
        if (isNullValue)
            return nullOf(QMetaType::Int);
        return QVariant(int(x));
    }
    case SqlFloat: {
        if (isNullValue)
            return nullOf(QMetaType::Double);
        float v;
        std::memcpy(&v, data, 4);
        return double(v);
    }
    case SqlDouble: case SqlDFloat: {
        if (isNullValue)
            return nullOf(QMetaType::Double);
        double v;
        std::memcpy(&v, data, 8);
        return v;
    }
    case SqlBoolean:
        if (isNullValue)
            return nullOf(QMetaType::Bool);
        return bool(*data);
    case SqlTypeDate: {
        if (isNullValue)
            return nullOf(QMetaType::QDate);
        ISC_DATE d;
        std::memcpy(&d, data, 4);
        unsigned y, m, dd;
        util()->decodeDate(d, &y, &m, &dd);
        return QDate(int(y), int(m), int(dd));
    }
    case SqlTypeTime: {
        if (isNullValue)
            return nullOf(QMetaType::QTime);
        ISC_TIME t;
        std::memcpy(&t, data, 4);
        unsigned h, mi, s, f;
        util()->decodeTime(t, &h, &mi, &s, &f);
        return QTime(int(h), int(mi), int(s), int(f / 10));
    }
    case SqlTimestamp: {
        if (isNullValue)
            return nullOf(QMetaType::QDateTime);
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, 8);
        unsigned y, m, dd, h, mi, s, f;
        util()->decodeDate(ts.timestamp_date, &y, &m, &dd);
        util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
        return QDateTime(QDate(int(y), int(m), int(dd)), QTime(int(h), int(mi), int(s), int(f / 10)));
    }
    case SqlBlob: {
        if (isNullValue)
            return c.isTextBlob() ? nullOf(QMetaType::QString) : nullOf(QMetaType::QByteArray);
        const QByteArray bytes = readBlob(data);
        if (c.isTextBlob())
            return c.charSet == CsOctets ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
        return bytes;
    }
    // Types without a case of their own are handed over as their raw bytes.
    default:
        if (isNullValue)
            return {};
        return QByteArray(reinterpret_cast<const char *>(data), int(c.length));
    }
}

QByteArray Statement::readBlob(const void *blobId) const
{
    QByteArray out;
    // A limit of 0 skips the blob without opening it, a negative one reads it whole, and a
    // positive one cuts the content at that many bytes.
    if (m_blobLimit == 0)
        return out;
    Status st;
    ISC_QUAD id;
    std::memcpy(&id, blobId, sizeof id);
    IBlob *blob = m_att->raw()->openBlob(&st, m_tra->raw(), &id, 0, nullptr);
    try {
        char piece[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof piece, piece, &got);
            // Only this result ends the loop. A segment longer than the buffer arrives in pieces
            // over several calls, and each piece is appended.
            if (r == IStatus::RESULT_NO_DATA)
                break;
            out.append(piece, int(got));
            // The cut is made in bytes before any decoding: with a limit of 40000, two full pieces
            // give 65536 bytes and are truncated to 40000.
            if (m_blobLimit > 0 && out.size() >= m_blobLimit) {
                out.truncate(qsizetype(m_blobLimit));
                break;
            }
        }
        blob->close(&st);
    } catch (...) {
        QuietStatus q;
        blob->cancel(&q);
        throw;
    }
    return out;
}

qint64 Statement::rowsAffected() const
{
    return guarded([&] {
        Status st;
        return qint64(m_stmt->getAffectedRecords(&st));
    });
}

// ---------------------------------------------------------------- helpers

qint64 executeImmediate(Attachment &att, Transaction &tra, const QString &sql)
{
    Statement s(att, tra, sql);
    s.execute(tra);
    // Rows of a select are not read here; the cursor is closed before the affected count is asked
    // for.
    if (s.hasCursor())
        s.closeCursor();
    return s.rowsAffected();
}

// Cuts a script at the current terminator and returns the statements without it. Comments are
// removed and quoted text is copied whole, so a terminator inside either does not split a
// statement. Commands meant for the isql tool are dropped.
QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = int(script.size());
    int i = 0;
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropped(
        QStringLiteral("^(SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|ECHO|BAIL|LIST|COUNT|HEADING|STATS|PLAN|PLANONLY|"
                       "WARNINGS|WIDTH|BLOB|TIME|ROWCOUNT|SQLDA_DISPLAY|TERM)\\b|CONNECT\\b|CREATE\\s+(DATABASE|SCHEMA)\\b|"
                       "INPUT\\b|OUTPUT\\b|QUIT\\b|EXIT\\b)"),
        QRegularExpression::CaseInsensitiveOption);

    auto finish = [&] {
        const QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty())
            return;
        // Tested before the dropped list, which matches TERM as well. With "SET TERM ^ ;" the text
        // up to the semicolon is "SET TERM ^", so the terminator becomes ^; later "SET TERM ; ^"
        // ends at the ^ and restores the semicolon.
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        if (dropped.match(s).hasMatch())
            return;
        out.append(s);
    };

    while (i < n) {
        const QChar ch = script[i];
        if (ch == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            while (i < n && script[i] != QLatin1Char('\n'))
                ++i;
            // The line break keeps the words before and after the comment apart.
            cur += QLatin1Char('\n');
            continue;
        }
        if (ch == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const int end = script.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is never closed swallows the rest of the script.
            i = end < 0 ? n : end + 2;
            cur += QLatin1Char(' ');
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // Copy the quoted run; a doubled quote stays inside it.
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    break;
                if (script[j] == ch) {
                    if (j + 1 < n && script[j + 1] == ch) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // j stands on the closing quote, or at n if there is none; the min keeps an unclosed
            // run within the script.
            cur += script.mid(i, std::min(j, n - 1) - i + 1);
            i = j + 1;
            continue;
        }
        // Compared as a string, since SET TERM may choose a terminator of several characters.
        if (script.mid(i, term.size()) == term) {
            i += int(term.size());
            finish();
            continue;
        }
        cur += ch;
        ++i;
    }
    // Picks up a last statement that has no terminator.
    finish();
    return out;
}

// Runs the statements in order and stops at the first error. Work committed on the way, by COMMIT
// or after DDL, stays in the database; only what follows the last commit is undone.
void executeScript(Attachment &att, const QString &script)
{
    static const QRegularExpression commitRe(QStringLiteral("^COMMIT(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollbackRe(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = splitScript(script);
    Transaction tra(att);
    for (const QString &sql : statements) {
        // Handled through the Transaction object instead of being sent as SQL, so its handle stays
        // in step and a new transaction is ready for the next statement.
        if (commitRe.match(sql).hasMatch()) {
            tra.commit();
            tra.start();
            continue;
        }
        if (rollbackRe.match(sql).hasMatch()) {
            tra.rollback();
            tra.start();
            continue;
        }
        try {
            Statement s(att, tra, sql);
            s.execute(tra);
            // Reads a select to its end and discards the rows; statements without a cursor leave
            // the loop at once.
            while (s.fetch()) {
            }
            // DDL must be committed before later statements can see the new objects.
            if (s.statementType() == isc_info_sql_stmt_ddl) {
                // This commits the data changes made before the DDL too, so a later ROLLBACK in
                // the script cannot undo them.
                tra.commit();
                tra.start();
            }
        } catch (const Error &e) {
            // A failed commit or start may have left no active transaction, and rollback would
            // then throw and hide the real error.
            if (tra.isActive())
                tra.rollback();
            const QString first = sql.section(QLatin1Char('\n'), 0, 0).left(200);
            // Adds the first line of the statement, cut to 200 characters, and passes on the codes
            // and the lost-link flag so callers can still tell the kinds of error apart.
            throw Error(e.text() + QStringLiteral("\nStatement: ") + first, e.sqlCode(), e.gdsCode(), e.connectionLost());
        }
    }
    tra.commit();
}

}  // namespace fb

#include "sqlset/schema/FamilySchema.h"

#include "sqlset/fb/FbClient.h"
#include "sqlset/schema/FamilySchemaSql.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QFile>

namespace sqlset {

namespace {

[[noreturn]] void raise(Firebird::IMaster *master, Firebird::IStatus *status)
{
    char buf[2048];
    const unsigned n = master->getUtilInterface()->formatStatus(buf, sizeof buf - 1, status);
    const intptr_t *errs = status->getErrors();
    const qint64 gds = (errs && errs[0] == isc_arg_gds) ? qint64(errs[1]) : 0;
    throw fb::Error(QString::fromUtf8(buf, int(n)).trimmed(), 0, gds);
}

// Creates (or attaches to) the file with a DPB that carries the write mode,
// then detaches. The schema runs afterwards through the ordinary layer.
void openWithWriteMode(const QString &path, bool create, bool forcedWrites)
{
    using namespace Firebird;
    fb::prepareEnvironment();
    IMaster *master = fb_get_master_interface();
    IStatus *raw = master->getStatus();
    ThrowStatusWrapper st(raw);
    IXpbBuilder *dpb = nullptr;
    IProvider *prov = nullptr;
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_force_write, forcedWrites ? 1 : 0);
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        }
        prov = master->getDispatcher();
        const QByteArray file = QFile::encodeName(path);
        IAttachment *att = create
            ? prov->createDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
            : prov->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        att->detach(&st);
        prov->release();
        dpb->dispose();
        raw->dispose();
    } catch (const FbException &e) {
        if (prov)
            prov->release();
        if (dpb)
            dpb->dispose();
        try {
            raise(master, e.getStatus());
        } catch (...) {
            raw->dispose();
            throw;
        }
    }
}

}  // namespace

QString familySchemaScript()
{
    return QString::fromUtf8(kFamilySchemaSql);
}

fb::Attachment createFamilyDatabase(const QString &path, bool forcedWrites)
{
    // The schema's many commits run without syncing every page; the chosen
    // write mode is set once it is all in.
    openWithWriteMode(path, true, false);
    fb::ConnectParams params;
    params.database = path;
    {
        fb::Attachment att = fb::Attachment::attach(params);
        try {
            fb::executeScript(att, familySchemaScript());
        } catch (...) {
            try {
                att.drop();
            } catch (...) {
                // The original error is the one worth reporting.
            }
            throw;
        }
    }
    try {
        if (forcedWrites)
            setForcedWrites(path, true);
        return fb::Attachment::attach(params);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void setForcedWrites(const QString &path, bool on)
{
    openWithWriteMode(path, false, on);
}

}  // namespace sqlset

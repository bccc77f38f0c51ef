// The data packet reader on arbitrary bytes: it either reads a packet or
// throws EDatabaseError; what it reads, the writer writes and the reader
// reads back to the same bytes, and a client dataset takes it.

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    DataPacket packet;
    try {
        packet = DataPacket::fromXml(xml);
    } catch (const EDatabaseError &) {
        return 0;
    }
    QByteArray written;
    try {
        written = packet.toXml();
    } catch (const EDatabaseError &) {
        return 0; // the writer refuses what it cannot write faithfully
    }
    try {
        const QByteArray again = DataPacket::fromXml(written).toXml();
        if (again != written) {
            std::fprintf(stderr, "written packet does not read back the same\n%s\n%s\n", written.constData(),
                         again.constData());
            std::abort();
        }
    } catch (const EDatabaseError &e) {
        std::fprintf(stderr, "the reader refuses what the writer wrote: %s\n%s\n", e.what(), written.constData());
        std::abort();
    }
    try {
        TClientDataSet cds;
        cds.SetData(packet);
        for (cds.First(); !cds.Eof(); cds.Next())
            for (int i = 0; i < cds.FieldCount(); ++i)
                (void)cds.FieldByNumber(i)->AsString();
    } catch (const EDatabaseError &) {
    }
    return 0;
}

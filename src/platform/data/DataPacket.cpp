#include "platform/data/DataPacket.h"

QByteArray DataPacket::toXml() const { throw EDatabaseError(QStringLiteral("DataPacket::toXml: not available yet")); }
DataPacket DataPacket::fromXml(const QByteArray &) { throw EDatabaseError(QStringLiteral("DataPacket::fromXml: not available yet")); }
void DataPacket::saveToFile(const QString &) const { throw EDatabaseError(QStringLiteral("DataPacket::saveToFile: not available yet")); }
DataPacket DataPacket::loadFromFile(const QString &) { throw EDatabaseError(QStringLiteral("DataPacket::loadFromFile: not available yet")); }
QVariant DataPacket::param(const QString &) const { return QVariant(); }
void DataPacket::setParam(const QString &, const QVariant &) {}
QPair<QString, QString> DataPacket::packetTypeOf(TFieldType) { return {}; }

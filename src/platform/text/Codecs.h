#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Single-byte code pages at the edges of the program (configuration files,
// export files, XML of the audit courts). Inside the program text is QString.
namespace w284::text {

// Windows-1252. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page
// leaves undefined, map to U+0081... and back, as Windows itself does, so any
// byte string survives a decode/encode round trip.
QString fromCp1252(QByteArrayView bytes);
// A character the code page cannot hold becomes "?" (one per code point);
// *lossy, when given, tells whether that happened.
QByteArray toCp1252(QStringView text, bool *lossy = nullptr);

// ISO-8859-1 (the SIGAP files). Unrepresentable characters become "?".
QString fromLatin1(QByteArrayView bytes);
QByteArray toLatin1(QStringView text, bool *lossy = nullptr);

// True when every character of the text has a Windows-1252 byte.
bool fitsCp1252(QStringView text);

} // namespace w284::text

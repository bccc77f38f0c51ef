/*
 * Converts between QString and the bytes of Windows-1252 and ISO-8859-1. Both encoders share one
 * template that walks the text by code point and asks a small function for the byte, so surrogate
 * pairs and losses are treated alike. The test for fit is a trial encoding whose bytes are thrown
 * away.
 */
#include "platform/text/Codecs.h"

namespace w284::text {

namespace {

// 0x80..0x9F; the undefined positions keep their C1 control value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int cp1252Byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    // The table is searched backwards from its values: U+20AC stands at index 0 and gives 0x80.
    // U+0080 is not in it and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

template <typename ByteOf>
QByteArray encode(QStringView text, bool *lossy, ByteOf byteOf)
{
    QByteArray out;
    out.reserve(text.size());
    bool lost = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        // A valid pair is read as one code point and so costs one "?". A lone surrogate goes on as
        // it is and is refused by both byte functions.
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        int b = byteOf(cp);
        if (b < 0) {
            lost = true;
            b = '?';
        }
        out.append(char(b));
    }
    // Written on success too, so the caller need not preset it.
    if (lossy)
        *lossy = lost;
    return out;
}

} // namespace

QString fromCp1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        // Bytes outside 0x80..0x9F equal their code point.
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toCp1252(QStringView text, bool *lossy)
{
    return encode(text, lossy, cp1252Byte);
}

QString fromLatin1(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray toLatin1(QStringView text, bool *lossy)
{
    return encode(text, lossy, [](char32_t cp) { return cp <= 0xFF ? int(cp) : -1; });
}

bool fitsCp1252(QStringView text)
{
    bool lossy = false;
    toCp1252(text, &lossy);
    // A "?" already in the text is no loss, since the flag is set only by a refused character.
    return !lossy;
}

} // namespace w284::text

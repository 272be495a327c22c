/*
 * Converts between QString and Windows-1252 bytes. Decoding is a straight lookup per byte.
 * Encoding maps each UTF-16 unit back through the same 32-entry table.
 */
#include "windows1252.h"

namespace {

// Bytes 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char toByte(char16_t c)
{
    // ASCII and 0xA0..0xFF match their byte values; only the 0x80..0x9F range needs the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return char(0x80 + i);
    }
    // Anything else, surrogates included, has no byte in the page.
    return '?';
}

} // namespace

QString Windows1252::decode(QByteArrayView bytes)
{
    // One UTF-16 unit per byte, so the text is exactly as long as the input.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b < 0x80 || b >= 0xA0) ? char16_t(b) : kHigh[b - 0x80];
    }
    return text;
}

void Windows1252::appendEncoded(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    // Sized for one byte per UTF-16 unit, the most that can be needed. It is trimmed at the end
    // because a surrogate pair gives only one byte: "a" followed by a pair is 3 units but 2 bytes.
    out.resize(start + text.size());
    char *dst = out.data() + start;
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            dst[written++] = char(c);
            continue;
        }
        // A character beyond the 16-bit plane is one unknown character, not two.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]))
            ++i;
        dst[written++] = toByte(c);
    }
    out.resize(start + written);
}

QByteArray Windows1252::encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    appendEncoded(out, text);
    return out;
}

QString Windows1252::representable(QStringView text)
{
    // Every character the page lacks comes back as '?'.
    return decode(encode(text));
}

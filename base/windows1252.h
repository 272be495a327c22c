#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Windows "ANSI" code page of the information files, from our own table: Qt built
// without ICU has no such codec. The five bytes the code page leaves undefined decode to
// the C1 controls of the same value, so every byte string reads back unchanged.
class Windows1252
{
public:
    static QString decode(QByteArrayView bytes);
    // Characters the code page lacks become '?'.
    static QByteArray encode(QStringView text);
    static void appendEncoded(QByteArray &out, QStringView text);
    // The text as it reads back once written: one character per byte.
    static QString representable(QStringView text);
};

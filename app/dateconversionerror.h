#pragma once

#include <QString>
#include <stdexcept>

// An impossible date in a text that claims to be one ("31/02/2024").
class DateConversionError : public std::runtime_error
{
public:
    explicit DateConversionError(const QString &text)
        : std::runtime_error(message(text).toStdString())
    {
    }

    static QString message(const QString &text)
    {
        return QStringLiteral("'%1' no es una fecha válida").arg(text);
    }
};

#pragma once

#include <QString>
#include <QStringList>

// Messages of the libraries (the database engine, libzip, the file system) reach the user in
// English. A known one gets a Spanish sentence saying what happened and what to do, with the
// technical text after it; any other text is shown as it is. Header only: both programs use it.
inline QString ExplainedError(const QString &technical)
{
    static const struct
    {
        const char *pattern;
        const char *sentence;
    } known[] = {
        {"is not a valid database",
         "El archivo no es una base de datos de NUBO3 o está dañado. Elija el archivo de una empresa."},
        {"Not a zip archive",
         "El archivo elegido no es un respaldo (no es un archivo ZIP). Elija un archivo de respaldo."},
        {"CRC error", "El respaldo está dañado: sus datos no pasan la verificación. Use otra copia del respaldo."},
        {"No such file or directory", "El archivo o la carpeta no existe. Verifique el nombre y la ubicación."},
        {"Permission denied", "No hay permiso para usar el archivo o la carpeta. Verifique sus permisos."},
        {"Database already opened with engine instance",
         "Otro programa tiene abierta esta empresa. Ciérrelo e intente nuevamente."},
        {"Unable to complete network request",
         "No se pudo conectar con el servidor de la base de datos. Verifique la dirección y que el servidor esté en marcha."},
        {"lock conflict", "Otro usuario está modificando los mismos datos. No se guardó nada: intente nuevamente."},
    };
    // A text that already says it (a sentence, a blank line, the technical text) is shown as it is.
    if (technical.contains(QLatin1String("\n\n")))
        return technical;
    for (const auto &k : known)
        if (technical.contains(QLatin1String(k.pattern), Qt::CaseInsensitive))
            return QString::fromUtf8(k.sentence) + QStringLiteral("\n\n") + technical;
    return technical;
}

#pragma once

#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace db {

// What the user reads when another workstation holds or has just changed the rows an
// operation needs: the operation rolled back as a whole, so trying again is safe.
inline const QString ConcurrentChangeMessage = QStringLiteral(
    "Otro puesto de trabajo está modificando los mismos asientos en este momento. "
    "No se perdió nada: la operación no se realizó y los datos quedaron como estaban. "
    "Vuelva a intentarlo en unos instantes.");

// What the user reads when the engine finds the company's file damaged: the operation stopped
// before writing, and the way back is a copy of the company.
inline QString DamagedFileMessage(const QString &database, const QString &technical)
{
    const QString file = database.isEmpty() ? QString() : QStringLiteral(" %1").arg(database);
    return QStringLiteral("El archivo de la empresa%1 está dañado: la base de datos tiene errores en su contenido. "
                          "La operación no se realizó y no se escribió nada más en el archivo. Recupere la empresa "
                          "desde un respaldo (Utilidades, \"Recuperar Respaldo...\") o desde una de sus copias "
                          "diarias de la carpeta RESPALDOS.\n\n%2")
        .arg(file, technical);
}

// A failed connection or statement, with the text the user is shown: the server's own, or
// ConcurrentChangeMessage for a lock or update conflict.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, int sqlCode = 0, long gdsCode = 0, bool concurrentChange = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode),
          m_concurrentChange(concurrentChange)
    {
    }

    // The engine found the file damaged: the message names it and says what to do.
    static Error damage(const QString &database, const QString &technical, int sqlCode = 0, long gdsCode = 0)
    {
        Error e(DamagedFileMessage(database, technical), sqlCode, gdsCode);
        e.m_damaged = true;
        e.m_technical = technical;
        return e;
    }

    QString message() const { return m_message; }
    // The engine's own text, without the explanation added for the user.
    QString technical() const { return m_technical.isNull() ? m_message : m_technical; }
    bool isDamage() const { return m_damaged; }
    // Whether the engine's status held this code anywhere (isc_already_opened, ...).
    bool hasCode(long code) const { return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end(); }
    void setCodes(std::vector<long> codes) { m_codes = std::move(codes); }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    // Another transaction holds or changed the same rows; nothing was stored.
    bool isConcurrentChange() const { return m_concurrentChange; }

private:
    QString m_message;
    int m_sqlCode;
    long m_gdsCode;
    bool m_concurrentChange;
    bool m_damaged = false;
    QString m_technical;
    std::vector<long> m_codes;
};

} // namespace db

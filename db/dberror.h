#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// What the user reads when another workstation holds or has just changed the rows an
// operation needs: the operation rolled back as a whole, so trying again is safe.
inline const QString ConcurrentChangeMessage = QStringLiteral(
    "Otro puesto de trabajo está modificando los mismos asientos en este momento. "
    "No se perdió nada: la operación no se realizó y los datos quedaron como estaban. "
    "Vuelva a intentarlo en unos instantes.");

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

    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    // Another transaction holds or changed the same rows; nothing was stored.
    bool isConcurrentChange() const { return m_concurrentChange; }

private:
    QString m_message;
    int m_sqlCode;
    long m_gdsCode;
    bool m_concurrentChange;
};

} // namespace db

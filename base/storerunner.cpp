/*
 * Runs database work for the windows, showing db::Error as an error and core refusals as notices
 * through the Prompter.
 */
#include "base/storerunner.h"

#include "base/prompter.h"
#include "db/company.h"
#include "db/dberror.h"

bool StoreRunner::runOperation(const std::function<Refusal(db::Transaction &)> &work) const
{
    try {
        auto tr = m_company.operation();
        // A refusal returns before commit, leaving the transaction uncommitted; an error from
        // opening, working or committing lands in the catch.
        if (!accepted(work(tr)))
            return false;
        tr.commit();
    } catch (const db::Error &e) {
        showError(e.message());
        return false;
    }
    return true;
}

bool StoreRunner::run(const std::function<void()> &work) const
{
    if (const auto error = errorOf(work)) {
        showError(*error);
        return false;
    }
    return true;
}

std::optional<QString> StoreRunner::errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::Error &e) {
        return e.message();
    }
    return std::nullopt;
}

bool StoreRunner::accepted(const Refusal &refusal) const
{
    if (!refusal)
        return true;
    m_prompter.showNotice(*refusal);
    return false;
}

void StoreRunner::showError(const QString &message) const
{
    // With prefix "No se copió nada: " and suffix "El asiento no se guardará.", message M shows as
    // "No se copió nada: M El asiento no se guardará."; an empty suffix adds no space.
    m_prompter.showError(m_errorPrefix + (m_errorSuffix.isEmpty() ? message : message + u' ' + m_errorSuffix));
}

#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

namespace db {
class Company;
class Transaction;
} // namespace db
class Prompter;

// The one way a window, or a core function that asks the user, runs store work. A refusal of the
// core (`std::optional<QString>`: the reason, or nothing) is shown as a notice, a database error
// as an error; neither escapes the handler, and a refused or failed operation commits nothing,
// so the window keeps its input.
class StoreRunner
{
public:
    using Refusal = std::optional<QString>;

    StoreRunner(const db::Company &company, Prompter &prompter) : m_company(company), m_prompter(prompter) { }

    // Text put after a database error's own ("El asiento no se guardará.").
    StoreRunner &onError(const QString &suffix)
    {
        m_errorSuffix = suffix;
        return *this;
    }

    // Text put before it ("No se copió nada: ").
    StoreRunner &beforeError(const QString &prefix)
    {
        m_errorPrefix = prefix;
        return *this;
    }

    // One operation in a transaction of its own, committed unless `work` gives a refusal.
    // `work` takes the transaction and gives a Refusal, or nothing (void). True when committed.
    template<class Work> bool operation(Work &&work) const
    {
        return runOperation([&work](db::Transaction &tr) -> Refusal {
            if constexpr (std::is_void_v<std::invoke_result_t<Work &, db::Transaction &>>) {
                work(tr);
                return std::nullopt;
            } else {
                return work(tr);
            }
        });
    }

    // Work that keeps its own connections or transactions (a browser's reload, a file tool).
    // True when no database error came.
    bool run(const std::function<void()> &work) const;

    // Shows a refusal when there is one; true when there was none.
    bool accepted(const Refusal &refusal) const;

    // Where no message box may open (a worker thread, a model's data, a label that shows the
    // error in place): the database error's text, or nothing when `work` ran through.
    static std::optional<QString> errorOf(const std::function<void()> &work);

private:
    bool runOperation(const std::function<Refusal(db::Transaction &)> &work) const;
    void showError(const QString &message) const;

    const db::Company &m_company;
    Prompter &m_prompter;
    QString m_errorPrefix;
    QString m_errorSuffix;
};

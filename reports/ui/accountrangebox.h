#pragma once

#include "accounts/account.h"
#include "reports/accountqueries.h"

#include <QGroupBox>
#include <functional>
#include <optional>

struct AppState;
class Prompter;
class QCheckBox;
class QPushButton;
class QToolButton;

// "Rango de cuentas": the start and end account of a report, each shown as its dotted code
// and name, with the copy buttons and the full-range box.
class AccountRangeBox : public QGroupBox
{
    Q_OBJECT

public:
    // Asks for an account, starting at the current bound; nothing when cancelled.
    using AccountChooser = std::function<std::optional<Account>(const QString &startCode)>;

    // The buttons choose with the account picker (any level, any class) unless told otherwise.
    AccountRangeBox(AppState &state, Prompter &prompter, const QString &fullRangeCaption, QWidget *parent = nullptr);

    void setRange(const AccountRange &range);
    const AccountRange &range() const { return m_range; }
    void setFullRange(bool checked);
    bool isFullRange() const;
    void setAccountChooser(AccountChooser chooser) { m_chooser = std::move(chooser); }

    void BtInicioClick();
    void BtFinClick();

private:
    void pick(QString &bound);
    void showRange();

    AppState &m_state;
    Prompter &m_prompter;
    AccountRange m_range;
    AccountChooser m_chooser;
    QPushButton *m_BtInicio, *m_BtFin;
    QToolButton *m_SbCopiarInicio, *m_SbCopiarFin;
    QCheckBox *m_CbRangoCompleto;
    bool m_settingFull = false;
};

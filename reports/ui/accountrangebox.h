#pragma once

#include "reports/accountqueries.h"

#include <QGroupBox>
#include <functional>
#include <optional>

namespace db { class Company; }
class QCheckBox;
class QPushButton;
class QToolButton;

// "Rango de cuentas": the start and end account of a report, each shown as its dotted code
// and name, with the copy buttons and the full-range box.
class AccountRangeBox : public QGroupBox
{
    Q_OBJECT

public:
    // Asks for an account; the stored code, or nothing when cancelled.
    using AccountPicker = std::function<std::optional<QString>()>;

    AccountRangeBox(const db::Company &company, const QString &fullRangeCaption, QWidget *parent = nullptr);

    void setRange(const AccountRange &range);
    const AccountRange &range() const { return m_range; }
    void setFullRange(bool checked);
    bool isFullRange() const;
    void setAccountPicker(AccountPicker picker) { m_picker = std::move(picker); }

    void BtInicioClick();
    void BtFinClick();

private:
    void pick(QString &bound);
    void showRange();
    std::optional<QString> searchAccount();

    const db::Company &m_company;
    AccountRange m_range;
    AccountPicker m_picker;
    QPushButton *m_BtInicio, *m_BtFin;
    QToolButton *m_SbCopiarInicio, *m_SbCopiarFin;
    QCheckBox *m_CbRangoCompleto;
    bool m_settingFull = false;
};

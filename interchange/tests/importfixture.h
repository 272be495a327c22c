#pragma once

#include "base/appstate.h"
#include "db/transaction.h"
#include "interchange/voucherimport.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A fresh company with the standard chart and the year 2024 selected, reached as the windows
// reach it; and the column layout of the sample files: date, letter, branch, number, CUIT,
// responsibility, rate, name, net, VAT, internal taxes, perception, exempt, total.
class ImportFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    db::Transaction begin() const { return m_state.company.operation(); }
    QString text(const QString &sql, const db::Params &params = {}) const;
    qint64 count(const QString &sql, const db::Params &params = {}) const;
    void exec(const QString &sql, const db::Params &params = {}) const;

    static ColumnConfiguration sampleConfiguration();
    // One file line of the sample layout.
    static QString line(const QString &date, const QString &letter, const QString &branch, const QString &number,
                        const QString &cuit, const QString &resp, const QString &rate, const QString &name,
                        const QString &net, const QString &vat, const QString &total, const QString &internal = {},
                        const QString &perception = {}, const QString &exempt = {});
    ImportContext context(bool purchases) const;
    ImportRun run(bool purchases) const;
    // Verifies the lines and imports the correct rows in one transaction, committed as the
    // window commits (only when something was imported).
    ImportResult importLines(const QStringList &lines, bool purchases = false) const;

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
};

#pragma once

#include "base/appstate.h"
#include "db/transaction.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QString>
#include <gtest/gtest.h>

// A fresh company with the standard chart in 4 levels, reached through an AppState as the
// windows reach it.
class VatFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    db::Transaction begin() const { return m_state.company.operation(); }
    // The first column of the first row, as text ("" when there is no row).
    QString text(const QString &sql, const db::Params &params = {}) const;
    qint64 count(const QString &sql, const db::Params &params = {}) const;
    void exec(const QString &sql, const db::Params &params = {}) const;

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
};

#pragma once

#include "base/appstate.h"
#include "db/transaction.h"
#include "testsupport/testsupport.h"

#include <QDate>
#include <gtest/gtest.h>

// A company with the standard chart, a 2024 fiscal year, three providers (one of them
// "O'Brien", one "Casa_Uno 100%") and two customers, and vouchers stored as the voucher
// window stores them: purchases numbered 1 to 4, sales 5 and 6.
class QueryFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    db::Transaction begin() const { return m_state.company.operation(); }
    // The first column of the first row as cents.
    qint64 cents(const QString &sql, const db::Params &params = {}) const;

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    int m_year = 0;
};

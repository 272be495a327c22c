#pragma once

#include "base/appstate.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "testsupport/testsupport.h"

#include <QStringList>
#include <gtest/gtest.h>

// A small company for the accounting reports: a chart of three levels with a customer and a
// provider, a 2024 fiscal year with a few lines from January to April, and a line of 2025.
//   1 ACTIVO: 1.1 Caja, 1.2 Banco, 1.3 Cliente Uno (customer); 2 PASIVO: 2.1 Proveedor Uno
//   (provider); 3 RESULTADOS: 3.1 Ventas, 3.1.1 Ventas Contado.
class AccountFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    db::Transaction begin() const { return m_state.company.operation(); }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    int m_year = 0;
};

using testsupport::rows;

// Compares with a golden file beside the tests; a missing one fails and leaves the actual
// text beside it as .actual.
void ExpectGolden(const QString &name, const QString &actual);

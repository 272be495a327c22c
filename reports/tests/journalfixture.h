#pragma once

#include "base/appstate.h"
#include "db/transaction.h"
#include "reports/tests/accountfixture.h"
#include "testsupport/testsupport.h"

#include <QStringList>
#include <gtest/gtest.h>

// A small year of books for the journal, ledger and analysis reports (2024):
//   id1 n1 01/01 opening (class -1): Caja 1.000 D, Banco 500 D / Capital 1.500 C
//   id2 n2 31/01 Caja 100 D / Ventas 100 C
//   id3 n3 01/02 purchase (class 1): Gastos 200 D / Proveedor Uno 200 C
//   id4 n3 01/02 sale (class 2), sharing the number: Cliente Uno 300 D / Ventas 300 C
//   id5 n4 30/11 Banco 50 D / Caja 50 C
//   id6 n5 01/12 Caja 123,45 D / Ventas 123,45 C
//   id7 n6 31/12 result-closing: Ventas 523,45 D / Gastos 200 C, Resultado 323,45 C
//   id8 n7 31/12 closing: Capital 1.500 D, Proveedor 200 D, Resultado 323,45 D /
//                Caja 1.173,45 C, Banco 550 C, Cliente 300 C
// Chart: 1 ACTIVO (1.1 Caja, 1.2 Banco, 1.3 Cliente Uno), 2 PASIVO (2.1 Proveedor Uno),
// 3 PATRIMONIO (3.1 Capital, 3.2 Resultado), 4 RESULTADOS (4.1 Ventas, 4.2 Gastos).
class JournalFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    db::Transaction begin() const { return m_state.company.operation(); }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    int m_year = 0;
    int m_entry[9] = {}; // ids of the entries 1..8 above
};

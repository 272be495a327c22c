#pragma once

#include "db/connection.h"
#include "db/transaction.h"
#include "entries/journalentry.h"
#include "money/cents.h"
#include "testsupport/testsupport.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

// Adds to a fresh company the calendar year 2024 and the accounts below; gives the year's id.
int PrepareEntryCompany(const db::ConnectionParams &params);

// A fresh company with the calendar year 2024 and a few posting accounts:
// 1.1.1 Caja (token CA), 1.1.2 Banco (token BA), 4.1.1 Ventas (token VE), 4.2.1 Gastos.
class EntryFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    db::Transaction begin() const { return db::OpenCompanyConnection(m_params); }

    // A balanced two-line entry stored through AddEntry; gives its id.
    int addEntry(const QDate &date, const QString &descrip, qint64 cents, int clas = GenericEntry);
    // Each entry as "num clas descrip npas checksum imp", in number order.
    QStringList entries();
    qint64 count(const QString &sql, const db::Params &params = {});
    void closeYear(int idrefun, int idcierre);
    FiscalYear year();

    testsupport::TempWorkFolder m_work;
    db::ConnectionParams m_params;
    int m_year = 0;
};

inline EntryLine line(int row, const char *code, qint64 debit, qint64 credit, const char *detalle = "")
{
    return {row, QString::fromLatin1(code), QString::fromUtf8(detalle), Cents(debit), Cents(credit)};
}

// A control of a window by its name; fails the test when there is none.
template<typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

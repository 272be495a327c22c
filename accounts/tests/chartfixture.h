#pragma once

#include "db/connection.h"
#include "db/transaction.h"
#include "testsupport/testsupport.h"

#include <QStringList>
#include <gtest/gtest.h>

// A fresh company; with `levels` 4 or 5 it starts with the standard chart, committed.
class ChartFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    virtual int levels() const { return 4; }

    db::Transaction begin() const { return db::OpenCompanyConnection(m_params); }

    // Every account as "dotted imp clase name", in code order.
    static QStringList accounts(db::Transaction &tr);
    // Every place an account code is kept, as one text per row, in a fixed order.
    static QStringList codeReferences(db::Transaction &tr);
    // A voucher of the party (may be empty) with one line per code; gives the entry's id.
    static qint64 addEntry(db::Transaction &tr, const QString &partyDotted, const QStringList &lineCodes);
    static void addTemplateLine(db::Transaction &tr, const QString &dotted);
    static void addAccount(db::Transaction &tr, const QString &dotted, const QString &name, bool posting);
    static qint64 count(db::Transaction &tr, const QString &sql, const db::Params &params = {});

    testsupport::TempWorkFolder m_work;
    db::ConnectionParams m_params;
};

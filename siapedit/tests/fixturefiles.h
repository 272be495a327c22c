#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The fixture and golden files beside the tests.
inline QString fixture(const QString &name)
{
    return QDir(QStringLiteral(SIAPEDIT_TEST_DATA)).filePath(name);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

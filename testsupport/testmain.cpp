#include "shell/connectwindows.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program may create windows; window tests run with QT_QPA_PLATFORM=offscreen.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConnectWindows();
    QApplication::setApplicationName(QStringLiteral("nubo3"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

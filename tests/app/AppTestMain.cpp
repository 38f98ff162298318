// GoogleTest main for the window tests: an offscreen QApplication with the program's style, and a settings
// folder and a data folder (the practice history) of the test's own.

#include "ChildProcess.h"

#include "app/DialogStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string config = MakeTempDir();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string data = MakeTempDir();
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    QApplication app(argc, argv);
    QApplication::setStyle(new DialogStyle);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    RunCommand("rm -rf '" + config + "' '" + data + "'");
    return result;
}

#include "platform/ui/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widgets, fonts and the PDF writer need a GUI application even headless
// (QT_QPA_PLATFORM=offscreen is set by CTest).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests that run the programs or read fixtures find the trees here.
    if (qEnvironmentVariableIsEmpty("W284_SOURCE_DIR"))
        qputenv("W284_SOURCE_DIR", W284_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("W284_BINARY_DIR"))
        qputenv("W284_BINARY_DIR", W284_BINARY_DIR);
    // The program's own application: exceptions leaving event handlers are
    // reported, not fatal, as in the program.
    w284::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

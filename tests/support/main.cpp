#include "platform/ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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
    // Each test program its own lock folder for the database engine: a test
    // program that dies inside the engine's lock stalls no other one. A test
    // that kills a run it started gives that run a folder of its own too.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && argc > 0) {
        const QByteArray pasta = QByteArray(W284_BINARY_DIR "/travas/") + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
        QDir().mkpath(QString::fromLocal8Bit(pasta));
        qputenv("FIREBIRD_LOCK", pasta);
    }
    // The program's own application: exceptions leaving event handlers are
    // reported, not fatal, as in the program.
    w284::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

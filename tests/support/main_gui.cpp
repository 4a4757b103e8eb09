/*
 * Runs the linked tests inside a QGuiApplication that has the Chinese locale installed before any
 * test starts.
 */
#include "platform/text/ChineseLocale.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    text::installChineseLocale(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

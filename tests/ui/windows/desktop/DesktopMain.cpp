// SPDX-License-Identifier: MIT
// The desktop suite's main: the program's start as main.cpp makes it, on Windows' own platform
// with its own style and fonts, and Qt's translations for the system's locale.
#include <QApplication>

#include <gtest/gtest.h>

#include "app/QtTranslations.h"
#include "ui/TemplateFonts.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication app(argc, argv);
    const auto qtTranslations = ovrin::LoadQtTranslations(QLocale::system());
    // Wine has none of the templates' Windows faces: their metric-alikes stand in for them.
    ovrin::InstallStandInFaces();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#pragma once
// Window tests on a screen of a chosen size with a large desktop font, as a user with a small screen
// and a 12-point font has them. GR_SMALL_SCREEN_TEST_MAIN replaces QTEST_MAIN: before the
// application starts, the offscreen platform is given one screen of that size (through its
// configuration file), and the application's font gets the point size. On any other platform
// (a virtual desktop) the screen is the desktop's.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <string>

inline void GrUseOffscreenScreen(const QString& folder, int width, int height)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) != "offscreen")
        return;
    const QString path = QDir(folder).filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"Small\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(path).toLocal8Bit());
}

#define GR_SMALL_SCREEN_TEST_MAIN(TestClass, width, height, pointSize) \
    int main(int argc, char** argv)                                    \
    {                                                                  \
        QTemporaryDir folder;                                          \
        GrUseOffscreenScreen(folder.path(), width, height);            \
        QApplication app(argc, argv);                                  \
        QFont font = QApplication::font();                             \
        font.setPointSize(pointSize);                                  \
        QApplication::setFont(font);                                   \
        TestClass test;                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&test, argc, argv);                        \
    }

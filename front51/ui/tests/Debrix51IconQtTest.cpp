// Debrix51's own icon: drawn at every size a desktop asks for, the icon of the main window and of the
// About box, and installed with the desktop entry that names it.
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "front51/ui/Debrix51Icon.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// The share of pixels that are not transparent.
double CoveredShare(const QImage& image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0;
    }
    // The cast comes before the division, as whole numbers would give 0 for a partly covered
    // image. With 128 of 256 pixels covered the share is 0.5.
    return static_cast<double>(covered) / (image.width() * image.height());
}

// A file that cannot be opened reads as an empty string, without an error of its own.
QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class Debrix51IconQtTest : public QObject {
    Q_OBJECT
private slots:
    void DrawnAtEverySize()
    {
        const QIcon icon = Debrix51Icon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QImage image = icon.pixmap(size, size).toImage();
            // QIcon may hand back a pixmap smaller than the one asked for, so the width shows that
            // this size was really drawn.
            QCOMPARE(image.width(), size);
            const double share = CoveredShare(image);
            // A blank image (0) and a filled square (1) both fail. At 16 by 16, 77 to 243 of the
            // 256 pixels may be covered.
            QVERIFY2(share > 0.3 && share < 0.95, qPrintable(QString::number(share)));
        }
    }

    void MainWindowAndAboutBoxCarryIt()
    {
        // The test has its own main from QTEST_MAIN, so the icon is installed here as the
        // program's main would do.
        InstallDebrix51Icon();
        GrMemoryProfileStore profile;
        GrProfileStore::SetCurrent(&profile);
        {
            CLibraryApp app;
            QCOMPARE(app.BuildTargetModel(), 0);
            QCOMPARE(app.CreateDefaultInterface(), 0);
            DMainWindow window(app, platform::TheSystemClock(), "Debrix51");
            // The window brings the frame with it, so the application can only be given the frame
            // once the window exists.
            app.AttachFrame(window.Frame());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The images are compared by content, so both sides have to be drawn at the same 32 by
            // 32 size.
            const QImage expected = Debrix51Icon().pixmap(32, 32).toImage();
            QCOMPARE(window.windowIcon().pixmap(32, 32).toImage(), expected);
            DAboutDialog about(app, &window);
            about.show();
            bool shown = false;
            // The labels are searched by picture, not by object name. One without a pixmap gives a
            // null image, which does not match.
            for (QLabel* label : about.findChildren<QLabel*>())
                shown = shown || label->pixmap().toImage() == expected;
            QVERIFY(shown);
            // Shut down while the window still exists; the block then destroys the box, the window
            // and the application in that order.
            app.Shutdown();
        }
        GrProfileStore::SetCurrent(nullptr);
    }

    void DesktopEntryNamesTheIconItsScriptInstalls()
    {
        const QString source = QStringLiteral(DEBRIX_SOURCE_DIR);
        const QString entry = ReadFile(source + QStringLiteral("/front51/ui/desktop/Debrix51.desktop"));
        // The line breaks on both sides demand the whole line, so a longer name such as
        // "debrix51-dark" would not pass.
        QVERIFY(entry.contains(QStringLiteral("\nIcon=debrix51\n")));
        QTemporaryDir home;
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These three variables point the script at the temporary folder instead of the user's
        // own. They must be set before the process starts.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral("sh"), {source + QStringLiteral("/scripts/install-desktop.sh")});
        // False after 30 seconds without an end, or if the shell could not be started.
        QVERIFY(script.waitForFinished(30000));
        QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
        // The leading "share" is the XDG_DATA_HOME folder chosen above; the two must agree.
        const QString installed = home.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/debrix51.svg"));
        QCOMPARE(ReadFile(installed), ReadFile(source + QStringLiteral("/front51/ui/desktop/debrix51.svg")));
        // Equal text alone does not show that the file is a picture, so it is also drawn.
        QVERIFY(!QIcon(installed).pixmap(48, 48).isNull());
    }
};

QTEST_MAIN(Debrix51IconQtTest)
#include "Debrix51IconQtTest.moc"

// The fonts of what shows code on a desktop whose "fixed" font is a proportional one (a theme set
// up without a fixed font hands out its UI font): the output window and the editor views still
// draw in character cells, as the debugger's panes do. The desktop is made so for this program
// alone: its font configuration turns "monospace" into a proportional family.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/QuorbelLexer.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "QuorbelQtTestSupport.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/IdeSettings.h"

class QuorbelFontsQtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;

    // True when `font` draws every character in one width, measured as it draws.
    static bool DrawsInCells(const QFont& font)
    {
        const QFontMetrics metrics(font);
        return QFontInfo(font).fixedPitch() &&
               metrics.horizontalAdvance(QStringLiteral("iiii")) == metrics.horizontalAdvance(QStringLiteral("WWWW"));
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestWorkbench>();
        LoadStartupLexer("default.ini", "tool.tdf");
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->resize(900, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_bench.reset();
    }

    // What this desktop is: its fixed font does not draw in cells.
    void theDesktopsFixedFontIsProportionalHere()
    {
        QVERIFY(!DrawsInCells(QFontDatabase::systemFont(QFontDatabase::FixedFont)));
    }

    // sdcc's messages line up in the output window.
    void theOutputWindowDrawsInCells()
    {
        OutputWindow* output = m_window->Output();
        QVERIFY(output);
        QVERIFY2(DrawsInCells(output->font()), qPrintable(QFontInfo(output->font()).family()));
    }

    // A view draws in cells, whether the settings name a face this machine lacks, the desktop's
    // own "fixed" face or a proportional one, and after the Settings change the face; typed text
    // lines up under the text above it.
    void theEditorViewsDrawInCells_data()
    {
        QTest::addColumn<QString>("face");
        QTest::newRow("missing face") << QStringLiteral("No Such Face");
        QTest::newRow("the desktop's fixed face") << QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        QTest::newRow("proportional face") << QStringLiteral("DejaVu Sans");
    }

    void theEditorViewsDrawInCells()
    {
        QFETCH(QString, face);
        theIdeSettings.FontName = TextFromQt(face);
        const QString path = m_bench->Folder() + QStringLiteral("main.a51");
        WriteBytes(path, "");
        QuorbelView* view = m_window->OpenDocumentFile(path);
        QVERIFY(view);
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("iiii"));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, QStringLiteral("WWWW;"));
        QCOMPARE(view->text(), QStringLiteral("iiii\nWWWW;"));
        const QFont font = view->Lexer()->font(0);
        QVERIFY2(DrawsInCells(font), qPrintable(QFontInfo(font).family()));
        // Where the editor puts the ends of the two lines.
        const long end1 = view->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 4L);
        const long end2 = view->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 9L);
        QCOMPARE(end1, end2);

        view->ApplySettingsFont(11, face);
        QVERIFY2(DrawsInCells(view->Lexer()->font(0)), qPrintable(QFontInfo(view->Lexer()->font(0)).family()));
    }
};

int main(int argc, char** argv)
{
    // "monospace" made a proportional family, before anything asks for a font.
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "  <match target=\"pattern\">\n"
               "    <test qual=\"any\" name=\"family\"><string>monospace</string></test>\n"
               "    <edit name=\"family\" mode=\"assign_replace\" binding=\"strong\"><string>DejaVu Sans</string></edit>\n"
               "  </match>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
               "</fontconfig>\n");
    file.close();
    qputenv("FONTCONFIG_FILE", config.toLocal8Bit());
    QApplication app(argc, argv);
    QuorbelFontsQtTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "QuorbelFontsQtTest.moc"

// The About and Welcome boxes and LOAD's file dialog on a 1024 x 768 screen with a 12-point desktop
// font: the boxes show their whole texts without scrolling, the file list shows at least eight
// rows, and each window lies inside the screen's work area.
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <filesystem>
#include <fstream>

#include "DialogWindowFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/dialogs/LoadFileDialog.h"
#include "grlib/ui/testing/GrSmallScreen.h"

namespace {

QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The whole text shows: the box has nothing to scroll either way.
void ShowsWholeText(QPlainTextEdit& box)
{
    QTRY_COMPARE(box.verticalScrollBar()->maximum(), 0);
    QCOMPARE(box.horizontalScrollBar()->maximum(), 0);
    QVERIFY(!box.verticalScrollBar()->isVisible());
}

}  // namespace

class DialogsOnSmallScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(WorkArea().size(), QSize(1024, 768));
        QCOMPARE(QApplication::font().pointSize(), 12);
    }
    void AboutShowsItsWholeListing();
    void WelcomeShowsItsWholeText();
    void LoadListsEightRows();
};

void DialogsOnSmallScreenQtTest::AboutShowsItsWholeListing()
{
    DialogTestWindow window;
    window.widget.show();
    DAboutDialog about(*window.app, &window.widget);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTRY_VERIFY(WorkArea().contains(about.frameGeometry()));
    QVERIFY(about.Listing()->toPlainText().count(QLatin1Char('\n')) > 10);
    ShowsWholeText(*about.Listing());
    SavePicture(about, "about-1024x768");
    auto* ok = about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void DialogsOnSmallScreenQtTest::WelcomeShowsItsWholeText()
{
    // The setup notes the program ships.
    DWelcomeDialog welcome(DEBRIX_SOURCE_DIR "/front51/ui/");
    QVERIFY(welcome.Text()->toPlainText().size() > 400);
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    QTRY_VERIFY(WorkArea().contains(welcome.frameGeometry()));
    ShowsWholeText(*welcome.Text());
    // Lines short enough to read, not one line across the screen.
    QVERIFY(welcome.Text()->width() < welcome.fontMetrics().averageCharWidth() * (DWelcomeDialog::kWelcomeLineChars + 16));
    SavePicture(welcome, "welcome-1024x768");
    QTest::keyClick(&welcome, Qt::Key_Return);
    QCOMPARE(welcome.result(), int(QDialog::Accepted));
}

void DialogsOnSmallScreenQtTest::LoadListsEightRows()
{
    DialogTestWindow window;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "load-rows-test";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 12; ++i)
        std::ofstream(folder / ("image" + std::to_string(i) + ".hex")) << ":00000001FF\n";
    window.app->FileDialogs().Spec("LoadSpec").SetPathName((folder / "image0.hex").string());
    bool checked = false;
    WithModalDialog<LoadFileDialog>(
        [&](LoadFileDialog& dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTRY_VERIFY(WorkArea().contains(dialog.frameGeometry()));
            QAbstractItemView* list = nullptr;
            for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
                if ((view->objectName() == QLatin1String("treeView") || view->objectName() == QLatin1String("listView")) &&
                    view->isVisible())
                    list = view;
            QVERIFY(list);
            // The files are listed: rows as high as the view draws them, at least eight of them in sight.
            QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) >= 12);
            const int rowHeight = list->visualRect(list->model()->index(0, 0, list->rootIndex())).height();
            QVERIFY(rowHeight > 0);
            QVERIFY2(list->viewport()->height() / rowHeight >= LoadFileDialog::kListRows,
                     qPrintable(QStringLiteral("%1 rows of %2 in %3").arg(list->viewport()->height() / rowHeight)
                                    .arg(rowHeight).arg(list->viewport()->height())));
            SavePicture(dialog, "load-1024x768");
            checked = true;
            QTest::keyClick(&dialog, Qt::Key_Escape);
        },
        [&] { window.frame->InterpretCommand("LOAD"); });
    QVERIFY(checked);
    std::filesystem::remove_all(folder);
}

GR_SMALL_SCREEN_TEST_MAIN(DialogsOnSmallScreenQtTest, 1024, 768, 12)
#include "DialogsOnSmallScreenQtTest.moc"

// VIEW without arguments: the file dialog with its options page, driven by clicks; the file it
// names read into the View pane's text, its UTF-8 as one column per character.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include "DialogWindowFixture.h"
#include "debugger/app/ui/dialogs/DViewFileDialog.h"

class DViewFileDialogQtTest : public QObject {
    Q_OBJECT
private slots:
    void OptionsComeOffAndTheFileGoesToTheViewPane();
};

void DViewFileDialogQtTest::OptionsComeOffAndTheFileGoesToTheViewPane()
{
    DialogTestWindow window;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "view-dialog-test";
    std::filesystem::create_directories(folder);
    const std::string text = (folder / "notes.c").string();
    {
        std::ofstream out(text, std::ios::binary);
        out << "/* Gr\xC3\xB6\xC3\x9F" "e in \xE2\x82\xAC */\nint x;\n";
    }
    window.app->FileDialogs().Spec("ViewSpec").SetPathName(text);
    WithModalDialog<DViewFileDialog>(
        [&](DViewFileDialog& dialog) {
            // Both options sit on the options page, off whenever the dialog opens.
            QVERIFY(qobject_cast<QGroupBox*>(dialog.ViewPaneBox()->parentWidget()));
            QVERIFY(!dialog.HexadecimalBox()->isChecked());
            QVERIFY(!dialog.ViewPaneBox()->isChecked());
            QTest::mouseClick(dialog.ViewPaneBox(), Qt::LeftButton, {}, QPoint(6, dialog.ViewPaneBox()->height() / 2));
            dialog.FileNameEdit()->setText(QString::fromStdString(text));
            SavePicture(dialog, "view");
            dialog.accept();
        },
        [&] { QCOMPARE(window.frame->InterpretCommand("VIEW"), 0); });
    GrTextLines& lines = window.frame->FileText();
    QCOMPARE(lines.GetLineCount() >= 2, true);
    std::string shown;
    lines.GetRangeText(shown, 0, 0, 0, 1000);
    QCOMPARE(QString::fromStdString(shown), QStringLiteral("/* Größe in € */"));
    QCOMPARE(lines.CharAt(0, 14), '*');  // 16 characters, whatever their bytes
    std::filesystem::remove_all(folder);
}

QTEST_MAIN(DViewFileDialogQtTest)
#include "DViewFileDialogQtTest.moc"

// LOAD without arguments: the file dialog with its options page, driven by keys and clicks; the
// LOAD line it issues seen in target memory.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "DialogWindowFixture.h"
#include "debugger/app/dialogs/DLoadOptionsDialogModel.h"
#include "debugger/app/ui/dialogs/LoadFileDialog.h"
#include "debugger/target/DComm.h"

class LoadFileDialogQtTest : public QObject {
    Q_OBJECT
private slots:
    void BinaryLoadNeedsAnOffsetAndLoadsThere();
};

void LoadFileDialogQtTest::BinaryLoadNeedsAnOffsetAndLoadsThere()
{
    DialogTestWindow window;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "load-dialog-test";
    std::filesystem::create_directories(folder);
    const std::string image = (folder / "image.bin").string();
    {
        std::ofstream out(image, std::ios::binary);
        out << "\x11\x22\x33";
    }
    window.app->FileDialogs().Spec("LoadSpec").SetPathName(image);
    WithModalDialog<LoadFileDialog>(
        [&](LoadFileDialog& dialog) {
            // The file shown is a binary image: the binary filter is the one shown, and with it
            // the binary box is checked, with 0 for the empty offset.
            QCOMPARE(dialog.ChosenFilterIndex(), DLoadOptionsDialogModel::kBinaryFilterIndex);
            QVERIFY(dialog.BinaryBox()->isChecked());
            QCOMPARE(dialog.OffsetEdit()->text(), QStringLiteral("0"));
            // Unchecking binary empties the offset; checking it with an empty offset puts 0 there.
            QTest::mouseClick(dialog.BinaryBox(), Qt::LeftButton, {}, QPoint(6, dialog.BinaryBox()->height() / 2));
            QVERIFY(dialog.OffsetEdit()->text().isEmpty());
            QTest::mouseClick(dialog.BinaryBox(), Qt::LeftButton, {}, QPoint(6, dialog.BinaryBox()->height() / 2));
            QCOMPARE(dialog.OffsetEdit()->text(), QStringLiteral("0"));
            dialog.OffsetEdit()->clear();
            dialog.FileNameEdit()->setText(QString::fromStdString(image));
            dialog.accept();
            // A binary load without an offset is refused and the dialog stays.
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.ErrorBox());
            QCOMPARE(dialog.ErrorBox()->text(), QStringLiteral("Operand missing"));
            dialog.ErrorBox()->accept();
            QTest::keyClicks(dialog.OffsetEdit(), QStringLiteral("100"));
            SavePicture(dialog, "load");
            dialog.accept();
        },
        [&] { QCOMPARE(window.frame->InterpretCommand("LOAD"), 0); });
    uint8_t bytes[3] = {};
    QCOMPARE(DModel::TargetComm().ReadMemory(MappedAddress(0, 0x100), bytes, 3), 0);
    QCOMPARE(int(bytes[0]), 0x11);
    QCOMPARE(int(bytes[2]), 0x33);
    // The accepted offset is offered next time.
    QCOMPARE(window.frame->LoadOffsetText(), std::string("100"));
    std::filesystem::remove_all(folder);
}

QTEST_MAIN(LoadFileDialogQtTest)
#include "LoadFileDialogQtTest.moc"

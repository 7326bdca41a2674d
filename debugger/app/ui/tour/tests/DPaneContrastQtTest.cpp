// The tour's contrast check: a text pane's default colours read on light and dark palettes alike,
// and a colour the user chose that does not read is named with its pane, role and ratio.
#include <QApplication>
#include <QtTest>

#include "DialogWindowFixture.h"
#include "debugger/app/ui/tour/DPaneContrast.h"
#include "grlib/GrFontAndColor.h"
#include "grlib/GrTextLines.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrScrollView.h"

namespace {

struct ContrastCase {
    const char* name;
    bool dark;
    GrColorRef chosenNormal;  // GrFontAndColor::kDefaultNormal: left at its default
    const char* failure;      // the start of the one line reported; null: none
};
const ContrastCase kCases[] = {
    {"defaults on a light palette", false, GrFontAndColor::kDefaultNormal, nullptr},
    {"defaults on a dark palette", true, GrFontAndColor::kDefaultNormal, nullptr},
    {"a pale grey chosen on a light palette", false, GrRgb(0xCC, 0xCC, 0xCC), "GrScrollView text: "},
    {"a dark blue chosen on a dark palette", true, GrRgb(0, 0, 0x80), "GrScrollView text: "},
};

}  // namespace

class DPaneContrastQtTest : public QObject {
    Q_OBJECT
private slots:
    void NamesEveryColourThatDoesNotRead()
    {
        const QPalette light = QApplication::palette();
        for (const ContrastCase& c : kCases) {
            DialogTestWindow window;
            QApplication::setPalette(c.dark ? GrDarkPalette() : light);
            GrTextLines store;
            store.Append("\x02" "C:0100\x01  x = 1;\x03 MOV A,#1");
            GrFontAndColor colours(3);
            if (c.chosenNormal != GrFontAndColor::kDefaultNormal)
                QCOMPARE(colours.SetColor(1, c.chosenNormal), 0);
            auto* view = new GrScrollView(&window.widget);
            view->SetFontAndColor(&colours);
            view->SetTextLines(&store);
            QCoreApplication::processEvents();
            const QStringList failures = pane_contrast::Failures(window.widget, window.Frame());
            if (!c.failure) {
                QVERIFY2(failures.isEmpty(), qPrintable(QString::fromLatin1(c.name) + ": " + failures.join("; ")));
                continue;
            }
            QVERIFY2(failures.size() == 1, qPrintable(QString::fromLatin1(c.name) + ": " + failures.join("; ")));
            QVERIFY2(failures.front().startsWith(QLatin1String(c.failure)), qPrintable(failures.front()));
        }
        QApplication::setPalette(light);
    }
};

QTEST_MAIN(DPaneContrastQtTest)
#include "DPaneContrastQtTest.moc"

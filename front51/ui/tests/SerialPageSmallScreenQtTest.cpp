// The serial interface's settings page in the Target Communications dialog on a 1024 x 768 screen
// with a 12-point desktop font: the dialog lies on the screen and every text of the page reads
// whole, also with a long /dev/serial/by-id name stored as the port.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <memory>

#include "debugger/app/dialogs/DTargetCommDialogModel.h"
#include "debugger/app/frame/DTargetCommunications.h"
#include "debugger/app/ui/dialogs/DCommSettingsPageWidget.h"
#include "debugger/app/ui/dialogs/DTargetCommDialog.h"
#include "debugger/target/DCommFactory.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/testing/GrSmallScreen.h"

namespace {

constexpr const char* kSerialSection = "Target\\DComSerial";

QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The widget's whole text fits the room the layout gave it.
QString CutText(const QWidget& widget)
{
    const QSize wanted = widget.minimumSizeHint().expandedTo(QSize(0, 0));
    if (widget.width() < wanted.width() || widget.height() < wanted.height())
        return QStringLiteral("%1 %2x%3 in %4x%5")
            .arg(widget.objectName(), QString::number(wanted.width()), QString::number(wanted.height()),
                 QString::number(widget.width()), QString::number(widget.height()));
    return {};
}

}  // namespace

class SerialPageSmallScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(WorkArea().size(), QSize(1024, 768));
        QCOMPARE(QApplication::font().pointSize(), 12);
    }
    void init()
    {
        GrProfileStore::SetCurrent(&m_profile);
        m_profile.Clear();
        SetDCommFolder(DEBRIX_BIN_DIR);
        m_app = std::make_unique<CDebrix51App>();
        QCOMPARE(m_app->BuildTargetModel(), 0);
        QCOMPARE(m_app->CreateDefaultInterface(), 0);
    }
    void cleanup()
    {
        m_app->Shutdown();
        m_app.reset();
        SetDCommFolder("");
        GrProfileStore::SetCurrent(nullptr);
    }

    void ThePageReadsWholeOnTheScreen_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("a short name") << QStringLiteral("/dev/ttyUSB0");
        QTest::newRow("a by-id name") << QStringLiteral(
            "/dev/serial/by-id/usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_Controller_9c1e4f1a2b3c-if00-port0");
    }
    void ThePageReadsWholeOnTheScreen()
    {
        QFETCH(QString, port);
        m_profile.WriteString(kSerialSection, "Port", port.toStdString());
        auto model = MakeTargetCommDialog(*m_app, DCommChoice{"DComSerial.so", 0});
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        DCommSettingsPageWidget* page = dialog.PageWidget();
        QVERIFY(page);
        auto* echo = page->findChild<QCheckBox*>();
        QVERIFY(echo);
        QCOMPARE(echo->text().simplified().remove(QLatin1Char('&')),
                 QStringLiteral("Wait for target echo of bytes from host (usually no)"));

        // The page keeps to the area every interface's page covers: the long check box takes two
        // lines rather than widening it.
        const int area = QFontMetrics(dialog.font()).averageCharWidth() * DCommSettingsPageWidget::kAreaColumns;
        QVERIFY2(page->minimumSizeHint().width() <= area,
                 qPrintable(QStringLiteral("%1 > %2").arg(page->minimumSizeHint().width()).arg(area)));
        QVERIFY(echo->text().contains(QLatin1Char('\n')));
        // The dialog fits the screen's width and height as it opens.
        const QSize frame = dialog.frameGeometry().size();
        QVERIFY2(frame.width() <= WorkArea().width() && frame.height() <= WorkArea().height(),
                 qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
        // Every text of the page has its room, inside the page.
        QStringList cut;
        for (QWidget* child : page->findChildren<QWidget*>()) {
            if (!child->isVisible() || !(qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
                                         qobject_cast<QGroupBox*>(child)))
                continue;
            if (const QString text = CutText(*child); !text.isEmpty())
                cut << text;
            const QRect inPage(child->mapTo(page, QPoint(0, 0)), child->size());
            if (!page->rect().contains(inPage))
                cut << child->objectName() + QStringLiteral(" outside the page");
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The port shows the stored name.
        auto* list = qobject_cast<QComboBox*>(page->FieldWidget(0));
        QVERIFY(list);
        QCOMPARE(list->currentText(), port);
        QDir().mkpath(QStringLiteral(DEBRIX_BIN_DIR "/../dialog-pictures"));
        dialog.grab().save(QStringLiteral(DEBRIX_BIN_DIR "/../dialog-pictures/serial-page-1024x768-%1.png")
                               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
        dialog.reject();
    }

private:
    GrMemoryProfileStore m_profile;
    std::unique_ptr<CDebrix51App> m_app;
};

GR_SMALL_SCREEN_TEST_MAIN(SerialPageSmallScreenQtTest, 1024, 768, 12)
#include "SerialPageSmallScreenQtTest.moc"

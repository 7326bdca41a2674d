// The same kind of dialog looks and acts the same in the real main window: every dialog that has a
// Help button has it enabled and opening its own page; every sortable list marks its sort column
// with the header's arrow; Set Scope sits beside the scope in both symbol lists and Enter never
// runs it; fields line up across group boxes.
#include <QCheckBox>
#include <QDir>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "debugger/app/dialogs/DSettingsDialogModels.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/dialogs/DWatchDialogs.h"
#include "debugger/app/ui/dialogs/SettingsDialogs.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DMemView.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrFileDialog.h"
#include "platform/Clock.h"

namespace {

// The Help button of a dialog's button row; null when it has none.
QPushButton* HelpButton(QWidget* dialog)
{
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* help = buttons->button(QDialogButtonBox::Help))
            return help;
    }
    return nullptr;
}

// The left edges, in `top`'s coordinates, of the fields of every form row below `top`.
QList<int> FieldStarts(QWidget* top)
{
    QList<int> starts;
    for (QFormLayout* form : top->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (!field)
                continue;
            const QRect at = field->geometry();
            QWidget* owner = form->parentWidget();
            starts << owner->mapTo(top, at.topLeft()).x();
        }
    }
    return starts;
}

// A picture of a dialog under build/default/screenshots/ to look at beside its kin.
void Grab(QWidget* widget, const char* name)
{
    QDir().mkpath(QStringLiteral(DEBRIX_BIN_DIR "/../screenshots"));
    widget->grab().save(QStringLiteral(DEBRIX_BIN_DIR "/../screenshots/consistency-") +
                        QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-')).toLower() +
                        QStringLiteral(".png"));
}

}  // namespace

class DialogConsistencyQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_fixture.Start();
        m_app = m_fixture.app.get();
        m_window = m_fixture.window.get();
        m_window->Ui().SetBrowser([this](const std::string& path) {
            std::ifstream page(path);
            std::stringstream text;
            text << page.rdbuf();
            m_opened.push_back(text.str());
            return true;
        });
    }
    void cleanup()
    {
        m_window->Ui().SetBrowser(nullptr);
        m_fixture.Stop();
        m_opened.clear();
    }

    // Each dialog with a Help button: the button is there and enabled, a click opens the dialog's
    // own page; a sortable list in it shows the header's arrow and titles without marks.
    void HelpButtonsOpenTheirPagesAndListsSortWithTheHeaderArrow()
    {
        struct Case {
            const char* name;
            int menuCommand;   // 0: the memory window's symbol button
            const char* page;
        };
        const Case cases[] = {
            {"Timed Update", 33077, "dialogs.htm#IDD_WATCH_TIMER"},
            {"Extensions", 33062, "extensions.htm#IDD_EXTENSIONS"},
            {"Fonts and Colors", 33031, "dialogs.htm#IDD_FONT_AND_COLOR"},
            {"Target Communications", 32967, "dialogs.htm#IDD_TARGET_COMM"},
            {"Symbols", 32881, "dialogs.htm#IDD_SYMBOLS"},
            {"Breakpoints", 32901, "dialogs.htm#IDD_BREAKPOINT"},
            {"Set File and Function Scope", 32885, "dialogs.htm#IDD_SCOPE"},
            {"Assemble Into Memory", 32867, "dialogs.htm#IDD_MEMORY_ASSEMBLE"},
            {"Select Symbol", 0, "dialogs.htm#IDD_SELECT_SYMBOL"},
        };
        for (const Case& c : cases) {
            bool seen = false;
            QString failure;
            const size_t pagesBefore = m_opened.size();
            QTimer::singleShot(0, this, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog) {
                    failure = QStringLiteral("no dialog");
                    return;
                }
                seen = true;
                Grab(dialog, c.name);
                QPushButton* help = HelpButton(dialog);
                if (!help || !help->isEnabled())
                    failure = QStringLiteral("no enabled Help button");
                else if (help->text() != QStringLiteral("&Help"))
                    failure = QStringLiteral("a Help button reading ") + help->text();
                else
                    QTest::mouseClick(help, Qt::LeftButton);
                // A settings page's text shows menu names without their mnemonic marks.
                for (QLabel* text : dialog->findChildren<QLabel*>(QStringLiteral("PageDescription"))) {
                    if (text->text().contains(QLatin1Char('&')))
                        failure = QStringLiteral("a page text with '&': ") + text->text();
                }
                for (QTreeWidget* list : dialog->findChildren<QTreeWidget*>()) {
                    if (!list->header()->sectionsClickable())
                        continue;
                    if (!list->header()->isSortIndicatorShown())
                        failure = QStringLiteral("a list without the header's sort arrow");
                    for (int column = 0; column < list->columnCount(); ++column) {
                        const QString title = list->headerItem()->text(column);
                        if (title.startsWith(QLatin1Char('<')) || title.startsWith(QLatin1Char('>')) ||
                            title.startsWith(QLatin1Char(' ')))
                            failure = QStringLiteral("a title with a mark: ") + title;
                    }
                }
                dialog->reject();
            });
            if (c.menuCommand != 0) {
                m_window->RunMenuCommand(c.menuCommand);
            } else {
                m_window->SelectView(DMainWindow::MemoryTab, true);
                auto* memory = qobject_cast<DMemView*>(m_window->SlotWidget(PaneSlot::Memory));
                QVERIFY2(memory, c.name);
                QTest::mouseClick(memory->SymbolButton(), Qt::LeftButton);
            }
            QVERIFY2(seen, c.name);
            QVERIFY2(failure.isEmpty(), qPrintable(QString::fromLatin1(c.name) + ": " + failure));
            QVERIFY2(m_opened.size() == pagesBefore + 1, c.name);
            QVERIFY2(m_opened.back().find(c.page) != std::string::npos, c.name);
        }
    }

    // Set Scope sits at the same place in both symbol lists, beside the scope it changes, outside
    // the button row, and Enter in the list never runs it.
    void SetScopeSitsBesideTheScopeAndIsNeverTheDefault()
    {
        for (bool picking : {false, true}) {
            DSymbolListModel model(m_window->Frame(), picking);
            DSymbolListDialog dialog(model, *m_window, m_window);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QPushButton* setScope = dialog.SetScopeButton();
            QVERIFY(setScope);
            QVERIFY(!setScope->isDefault());
            QVERIFY(!setScope->autoDefault());
            QVERIFY(qobject_cast<QDialogButtonBox*>(setScope->parentWidget()) == nullptr);
            auto* scope = dialog.findChild<QLabel*>(QStringLiteral("scope"));
            QVERIFY(scope);
            const QRect scopeAt(scope->mapTo(&dialog, QPoint()), scope->size());
            const QRect buttonAt(setScope->mapTo(&dialog, QPoint()), setScope->size());
            QVERIFY(buttonAt.left() >= scopeAt.right());
            QVERIFY(buttonAt.top() <= scopeAt.center().y() && scopeAt.center().y() <= buttonAt.bottom());
            QVERIFY(buttonAt.bottom() < dialog.List()->mapTo(&dialog, QPoint()).y());

            // Enter in the list: no scope dialog opens.
            bool scopeOpened = false;
            QTimer::singleShot(0, this, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != &dialog) {
                    scopeOpened = modal->windowTitle() == QStringLiteral("Set File and Function Scope");
                    qobject_cast<QDialog*>(modal)->reject();
                }
            });
            dialog.List()->setFocus();
            QTest::keyClick(dialog.List(), Qt::Key_Return);
            QApplication::processEvents();
            QVERIFY(!scopeOpened);
            QVERIFY(!setScope->isDefault());
            dialog.reject();
        }
    }

    // The Extensions dialog's fields start at one column in all four of its group boxes.
    void ExtensionsFieldsLineUpAcrossGroups()
    {
        DExtensionsDialogModel model;
        ExtensionsDialog dialog(model, m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChildren<QGroupBox*>().size(), 4);
        const QList<int> starts = FieldStarts(&dialog);
        QVERIFY(starts.size() >= 8);
        for (int start : starts)
            QCOMPARE(start, starts.front());
        QCOMPARE(dialog.CloseBox(0)->mapTo(&dialog, QPoint()).x(), starts.front());
    }

    // The Extensions dialog's Browse opens the program's own file dialog (the one whose columns fit
    // their texts), which refuses a missing file; the chosen path lands in the field, quoted when
    // it holds a blank.
    void ExtensionsBrowseUsesTheProgramsFileDialog()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("my tool"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        DExtensionsDialogModel model;
        ExtensionsDialog dialog(model, m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        bool ours = false;
        QStringList left;
        QTimer::singleShot(0, this, [&] {
            auto* files = qobject_cast<GrFileDialog*>(QApplication::activeModalWidget());
            ours = files != nullptr;
            if (!files)
                return;
            files->FileNameEdit()->clear();
            QTest::keyClicks(files->FileNameEdit(), QStringLiteral("my tool"));
            QTimer::singleShot(0, this, [&] {
                // Anything still open (a refusal, the file dialog itself) fails the test and goes.
                while (QWidget* open = QApplication::activeModalWidget()) {
                    if (open == &dialog)
                        break;
                    left << open->metaObject()->className();
                    if (auto* box = qobject_cast<QMessageBox*>(open))
                        left << box->text();
                    qobject_cast<QDialog*>(open)->reject();
                }
            });
            QTest::keyClick(files->FileNameEdit(), Qt::Key_Return);
        });
        // The dialog opens in the folder of the program the field names.
        dialog.PathEdit(DExtensionsDialogModel::kEx1Path)->setText(folder.filePath(QStringLiteral("old")));
        QTest::mouseClick(dialog.BrowseButton(DExtensionsDialogModel::kEx1Path), Qt::LeftButton);
        QVERIFY(ours);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
        QCOMPARE(dialog.PathEdit(DExtensionsDialogModel::kEx1Path)->text(), QLatin1Char('"') + program + QLatin1Char('"'));
        dialog.reject();
    }

private:
    MainWindowFixture m_fixture;
    CDebrixApp* m_app = nullptr;
    DMainWindow* m_window = nullptr;
    std::vector<std::string> m_opened;
};

QTEST_MAIN(DialogConsistencyQtTest)
#include "DialogConsistencyQtTest.moc"

// The main window's toolbar and menus as a user meets them: the buttons in one row beside the command
// box at 800 pixels, icons and tool tips that say more than the menu text, a status-bar prompt on
// every menu item shown while the pointer is over it, and the exclusive choices as radio groups.
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <set>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DMenuTable.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

QString Plain(QString text)
{
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.toLower();
}

// Every action of every menu of the menu bar, separators left out.
QList<QAction*> MenuItems(QMenuBar* bar)
{
    QList<QAction*> items;
    for (QAction* top : bar->actions()) {
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator())
                items.append(item);
        }
    }
    return items;
}

}  // namespace

class DMainWindowBarsQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_fixture.Start();
        m_app = m_fixture.app.get();
        m_window = m_fixture.window.get();
        m_window->RefreshMenuState();
    }
    void cleanup()
    {
        m_fixture.Stop();
    }

    void ToolbarFitsOneRowOfAnEightHundredPixelWindow()
    {
        QCOMPARE(m_window->width(), 800);
        auto* buttons = m_window->findChild<QToolBar*>(QStringLiteral("ButtonBar"));
        QVERIFY(buttons);
        DCommandBar& command = m_window->CommandBar();
        // One row: the buttons stand beside the command box, not under it.
        QVERIFY(!m_window->toolBarBreak(buttons));
        QCOMPARE(buttons->geometry().top(), command.geometry().top());
        QVERIFY(buttons->geometry().left() >= command.geometry().right());
        QVERIFY2(buttons->geometry().right() < m_window->width(),
                 qPrintable(QString::number(buttons->geometry().right())));
        // Nothing went into the overflow menu.
        auto* overflow = buttons->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY2(!overflow || !overflow->isVisible(),
                 qPrintable(QStringLiteral("command bar %1 wide, buttons %2 of %3")
                                .arg(command.width())
                                .arg(buttons->width())
                                .arg(buttons->sizeHint().width())));
        int shown = 0;
        for (QAction* action : buttons->actions()) {
            if (action->isSeparator())
                continue;
            QWidget* button = buttons->widgetForAction(action);
            QVERIFY2(button && button->isVisible(), qPrintable(action->objectName()));
            QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
            QVERIFY(!action->icon().pixmap(16, 16).isNull());
            ++shown;
        }
        // Every button of the table but the command bar's own two.
        int listed = 0;
        for (int id : debrix_menu::Toolbar())
            listed += id != 0 && id != debrix_menu::kExecute && id != debrix_menu::kCancelLine;
        QCOMPARE(shown, listed);
        QVERIFY(!command.ExecuteButton()->icon().isNull());
        QVERIFY(!command.CancelButton()->icon().isNull());
    }

    void ToolTipsSayMoreThanTheMenuText()
    {
        auto* buttons = m_window->findChild<QToolBar*>(QStringLiteral("ButtonBar"));
        for (QAction* action : buttons->actions()) {
            if (action->isSeparator())
                continue;
            const QString tip = action->toolTip();
            const QAction* item = m_window->MenuAction(action->objectName().mid(6).toInt());
            const QString menuText = item && !item->text().isEmpty() ? Plain(item->text()) : Plain(action->text());
            QVERIFY2(tip.size() > menuText.size() && Plain(tip) != menuText,
                     qPrintable(action->objectName() + QStringLiteral(": ") + tip));
            QVERIFY(!action->statusTip().isEmpty());
            QVERIFY(action->statusTip() != tip);
        }
        // Keys are named in the tips of the buttons that have them.
        QVERIFY(m_window->ToolbarAction(32923)->toolTip().endsWith(QStringLiteral("(F8)")));
    }

    void EveryMenuItemShowsItsPromptInTheStatusBar()
    {
        std::set<QString> prompts;
        const QList<QAction*> items = MenuItems(m_window->menuBar());
        QVERIFY(items.size() > 80);
        for (QAction* item : items) {
            QVERIFY2(!item->statusTip().isEmpty(), qPrintable(item->text()));
            prompts.insert(item->statusTip());
        }
        // Each item has a prompt of its own, except the groups that share one (recent files, tabs).
        QVERIFY(prompts.size() > 70);

        // The pointer over an item shows its prompt in the status bar.
        QMenu* memory = m_window->Menu("&Memory");
        memory->popup(m_window->mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(memory));
        QAction* dump = m_window->MenuAction(32860);
        QTest::mouseMove(memory, memory->actionGeometry(dump).center());
        QTRY_COMPARE(m_window->statusBar()->currentMessage(), dump->statusTip());
        QCOMPARE(dump->statusTip(), QStringLiteral("Dump a region of target memory in hex"));
        memory->close();
    }

    void ExclusiveChoicesAreRadioGroupsThatFollowTheState()
    {
        const struct {
            std::vector<int> ids;
            std::function<void(int index)> choose;  // changes the state outside the menu
        } groups[] = {
            {{32886, 32887, 32888}, [](int index) { DModel::SymbolTable().SetSymbolStyle(index); }},
            {{32965, 32966},
             [this](int index) { m_window->IssueCommand(index == 0 ? "RADIX 10" : "RADIX 16", false); }},
            {{33049, 33050, 33051}, [this](int index) { m_app->Options().commandBoxGrabFocus = index; }},
        };
        std::set<QActionGroup*> seen;
        for (const auto& group : groups) {
            QActionGroup* actionGroup = m_window->MenuAction(group.ids[0])->actionGroup();
            QVERIFY(actionGroup);
            QVERIFY(actionGroup->isExclusive());
            QVERIFY(seen.insert(actionGroup).second);
            QCOMPARE(actionGroup->actions().size(), static_cast<int>(group.ids.size()));
            for (size_t chosen = 0; chosen < group.ids.size(); ++chosen) {
                group.choose(static_cast<int>(chosen));
                m_window->RefreshMenuState();
                for (size_t i = 0; i < group.ids.size(); ++i)
                    QCOMPARE(m_window->MenuAction(group.ids[i])->isChecked(), i == chosen);
            }
        }

        // A click on a radio item moves the mark and changes the setting.
        QMenu* options = m_window->Menu("&Options");
        options->popup(m_window->mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(options));
        QAction* decimal = m_window->MenuAction(32965);
        QTRY_VERIFY(m_window->MenuAction(32966)->isChecked());
        QTest::mouseClick(options, Qt::LeftButton, Qt::NoModifier, options->actionGeometry(decimal).center());
        QTRY_COMPARE(DModel::DataInfo().Radix(), 10);
        QVERIFY(decimal->isChecked());
        QVERIFY(!m_window->MenuAction(32966)->isChecked());
    }

    // A desktop icon theme that has some of the buttons' names (drawn here as plain white squares)
    // changes none of them: the bar keeps one family, and Go its green.
    void ToolbarIconsAreOneFamilyWhateverTheIconTheme()
    {
        m_fixture.Stop();
        QTemporaryDir themes;
        QVERIFY(themes.isValid());
        const QString folder = themes.filePath(QStringLiteral("plain/16x16/actions"));
        QVERIFY(QDir().mkpath(folder));
        QFile index(themes.filePath(QStringLiteral("plain/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=plain\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        const char* names[] = {"document-preview", "folder-open", "document-open", "media-playback-start",
                               "media-playback-stop", "debug-step-over", "debug-step-into", "debug-step-instruction",
                               "system-reboot", "document-edit", "help-contextual", "edit-clear"};
        QImage white(16, 16, QImage::Format_ARGB32);
        white.fill(Qt::white);
        for (const char* name : names)
            QVERIFY(white.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
        const QStringList paths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("plain"));
        QVERIFY(QIcon::hasThemeIcon(QStringLiteral("media-playback-start")));
        m_fixture.Start();
        m_window = m_fixture.window.get();
        m_window->RefreshMenuState();

        auto isPlainWhite = [](const QImage& image) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) != QColor(Qt::white))
                        return false;
            return true;
        };
        for (int id : debrix_menu::Toolbar()) {
            if (id == 0 || id == debrix_menu::kExecute || id == debrix_menu::kCancelLine)
                continue;
            const QImage image = m_window->ToolbarAction(id)->icon().pixmap(16, 16).toImage();
            QVERIFY2(!isPlainWhite(image), qPrintable(QString::number(id)));
        }
        for (QToolButton* button : {m_window->CommandBar().ExecuteButton(), m_window->CommandBar().CancelButton()})
            QVERIFY(!isPlainWhite(button->icon().pixmap(16, 16).toImage()));
        // Go is green: most of its painted pixels.
        const QImage go = m_window->ToolbarAction(debrix_menu::kGoHalt)->icon().pixmap(16, 16).toImage();
        int painted = 0;
        int green = 0;
        for (int y = 0; y < go.height(); ++y) {
            for (int x = 0; x < go.width(); ++x) {
                const QColor c = go.pixelColor(x, y);
                if (c.alpha() < 128)
                    continue;
                ++painted;
                green += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
            }
        }
        QVERIFY(painted > 0);
        QVERIFY2(green * 2 > painted, qPrintable(QStringLiteral("%1 of %2").arg(green).arg(painted)));
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
    }

    // With a 12-point UI font and the window at its minimum size, every menu still has its place on
    // the menu bar: none went into the bar's overflow button.
    void EveryMenuStaysOnTheBarAtTheMinimumSize()
    {
        m_fixture.Stop();
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPointSize(12);
        QApplication::setFont(large);
        m_fixture.Start();
        m_window = m_fixture.window.get();
        m_window->resize(m_window->minimumSize());
        QTRY_COMPARE(m_window->size(), m_window->minimumSize());
        QMenuBar* bar = m_window->menuBar();
        auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY2(!overflow || !overflow->isVisible(), qPrintable(QString::number(m_window->width())));
        for (QAction* menu : bar->actions()) {
            const QRect place = bar->actionGeometry(menu);
            QVERIFY2(!place.isEmpty() && place.right() < bar->width(), qPrintable(menu->text()));
        }
        QApplication::setFont(before);
    }

private:
    MainWindowFixture m_fixture;
    CDebrixApp* m_app = nullptr;
    DMainWindow* m_window = nullptr;
};

QTEST_MAIN(DMainWindowBarsQtTest)
#include "DMainWindowBarsQtTest.moc"

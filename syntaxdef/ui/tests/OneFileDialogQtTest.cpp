// Quorbel's and Vardel's windows in one program: the file dialog they share is one class, linked
// once, so the program links without duplicate definitions and each program's save dialog is
// that class, driven here with real keys.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "syntaxdef/ui/CSectionViewDlg.h"
#include "syntaxdef/ui/VardelQtUi.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/WorkbenchFileDialog.h"
#include "workbench/WorkbenchPaths.h"

class OneFileDialogQtTest : public QObject {
    Q_OBJECT

private:
    // Types `name` into the file dialog that `ask` opens modally, agrees to the question whether
    // to create the file, and returns what the dialog chose; `shown` gets the dialog's class as
    // the program made it.
    static std::string Answer(const std::function<std::string()>& ask, const QString& name,
                              const QMetaObject*& shown)
    {
        auto done = std::make_shared<bool>(false);
        auto typed = std::make_shared<bool>(false);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [poll, done, typed, name, &shown] {
            if (*done)
                return;
            // The next look first: a question opened by the key below runs its own event loop.
            QTimer::singleShot(20, *poll);
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            } else if (auto* files = qobject_cast<WorkbenchFileDialog*>(modal);
                       files && files->isVisible() && !*typed) {
                *typed = true;
                shown = files->metaObject();
                auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QTest::keyClicks(edit, name);
                QTest::keyClick(edit, Qt::Key_Return);
            }
        };
        QTimer::singleShot(20, *poll);
        const std::string chosen = ask();
        *done = true;
        return chosen;
    }

private slots:
    void bothProgramsSaveThroughTheOneDialog()
    {
        QTemporaryDir folder;
        SetStartDirectory(PathFromQt(folder.path()));

        QuorbelMainWindow quorbel;
        CSectionViewDlg vardel("[ opcodes ]\r\n");
        QtQuorbelPrompts quorbelPrompts(&quorbel);
        VardelQtUi vardelUi(&vardel);
        const std::string start = PathFromQt(folder.path()) + "/";

        const QMetaObject* shown = nullptr;
        const std::string quorbelChoice = Answer(
            [&] {
                return quorbelPrompts.AskFileName(
                    MakeFileDialogRequest(FileDialogRequest::Kind::Save, "Save As", start, "Source Files (*.*)"));
            },
            QStringLiteral("a.c"), shown);
        QCOMPARE(shown, &WorkbenchFileDialog::staticMetaObject);
        shown = nullptr;
        const std::string vardelChoice = Answer(
            [&] {
                return vardelUi.AskFileName(MakeFileDialogRequest(FileDialogRequest::Kind::Save, "save Lex", start,
                                                                  "LEX-Files (*.ini)|all Files (*.*)"));
            },
            QStringLiteral("b"), shown);
        QCOMPARE(shown, &WorkbenchFileDialog::staticMetaObject);
        // The names come back as the dialogs completed them.
        QCOMPARE(PathToQt(quorbelChoice), folder.filePath(QStringLiteral("a.c")));
        QCOMPARE(PathToQt(vardelChoice), folder.filePath(QStringLiteral("b.ini")));
        ResetStartDirectory();
    }
};

QTEST_MAIN(OneFileDialogQtTest)
#include "OneFileDialogQtTest.moc"

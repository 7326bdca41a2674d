#include "workbench/ui/WorkbenchFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QMessageBox>

#include "workbench/ui/QuorbelText.h"
#include "workbench/WorkbenchPaths.h"

WorkbenchFileDialog::WorkbenchFileDialog(const FileDialogRequest& request, QWidget* parent)
    : QFileDialog(parent), m_isSave(request.kind == FileDialogRequest::Kind::Save)
{
    setOption(QFileDialog::DontUseNativeDialog);
    if (!request.title.empty())
        setWindowTitle(TextToQt(request.title));
    setAcceptMode(m_isSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(m_isSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setNameFilters(TextToQt(NameFilterText(request.filters)).split(QStringLiteral(";;")));
    if (!request.startFolder.empty())
        setDirectory(PathToQt(request.startFolder));
    if (!request.proposedName.empty())
        selectFile(PathToQt(request.proposedName));
    // The dialog would give every name typed without an extension the default one, in an open
    // dialog too, where "Makefile" then is not found: the extension is added on accepting.
    m_defaultExtension = TextToQt(request.defaultExtension);
    if (m_isSave && !m_defaultExtension.isEmpty())
        setDefaultSuffix(m_defaultExtension);
    // The detail columns as wide as what they show; the name takes the rest.
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        details->header()->setStretchLastSection(false);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 26);
}

QString CreateFileQuestion(const QString& path)
{
    return QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?").arg(path);
}

QString CreateFolderQuestion(const QString& path, const QString& folder)
{
    return QStringLiteral("%1\nThe folder %2 does not exist.\nDo you want to create it?").arg(path, folder);
}

bool WorkbenchFileDialog::ConfirmSave(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir() || file.exists())
        return true;
    const QString folder = file.absolutePath();
    if (QFileInfo(folder).isDir())
        return QMessageBox::question(this, windowTitle(), CreateFileQuestion(path)) == QMessageBox::Yes;
    // Agreeing to the folder is agreeing to the file in it: one question.
    if (QMessageBox::question(this, windowTitle(), CreateFolderQuestion(path, folder)) != QMessageBox::Yes)
        return false;
    if (!QDir().mkpath(folder)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Cannot create the folder %1").arg(folder));
        return false;
    }
    return true;
}

void WorkbenchFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (m_isSave && !files.isEmpty()) {
        QString path = files.first();
        if (!defaultSuffix().isEmpty() && QFileInfo(path).suffix().isEmpty() && !QFileInfo(path).isDir())
            path += QLatin1Char('.') + defaultSuffix();
        if (!ConfirmSave(path))
            return;
    }
    if (!m_isSave && files.size() == 1 && !m_defaultExtension.isEmpty()) {
        // As typed when that file exists; else with the default extension when that one does.
        const QFileInfo typed(files.first());
        const QString withExtension = files.first() + QLatin1Char('.') + m_defaultExtension;
        if (!typed.exists() && typed.suffix().isEmpty() && QFileInfo(withExtension).isFile()) {
            m_chosenPath = PathFromQt(withExtension);
            QDialog::accept();
            return;
        }
    }
    QFileDialog::accept();
    const QStringList chosen = selectedFiles();
    if (result() == QDialog::Accepted && !chosen.isEmpty())
        m_chosenPath = PathFromQt(chosen.first());
}

#include "workbench/ui/WorkbenchFileDialog.h"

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
    if (!request.defaultExtension.empty())
        setDefaultSuffix(TextToQt(request.defaultExtension));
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

void WorkbenchFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (m_isSave && !files.isEmpty()) {
        QString path = files.first();
        if (!defaultSuffix().isEmpty() && QFileInfo(path).suffix().isEmpty() && !QFileInfo(path).isDir())
            path += QLatin1Char('.') + defaultSuffix();
        if (!QFileInfo(path).isDir() && !QFileInfo::exists(path) &&
            QMessageBox::question(this, windowTitle(), CreateFileQuestion(path)) != QMessageBox::Yes)
            return;
    }
    QFileDialog::accept();
    const QStringList chosen = selectedFiles();
    if (result() == QDialog::Accepted && !chosen.isEmpty())
        m_chosenPath = PathFromQt(chosen.first());
}

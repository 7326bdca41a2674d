#include "grlib/ui/GrFileDialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include "grlib/GrConfigFile.h"
#include "grlib/GrMessageUi.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrWindowFit.h"

namespace {

// A filter as Qt reads it: the description as it stands, its patterns in the last parentheses
// (hidden in the list, so "Hex files (*.HEX, MOT, ...)" reads as the list wrote it).
QString QtFilter(const std::string& description, const std::string& patternText)
{
    QString patterns = GrTextToQt(patternText);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return GrTextToQt(description) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

bool HasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// Whether a file name matches one of a filter's patterns (";"-separated), as the list matches it:
// without regard to case.
bool NameMatches(const QString& name, const std::string& patternText)
{
    for (const QString& pattern : GrTextToQt(patternText).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                                          QRegularExpression::CaseInsensitiveOption);
        if (wildcard.match(name).hasMatch())
            return true;
    }
    return false;
}

// A filter that lets every file through ("*.*", "*").
bool TakesEveryFile(const std::string& patternText)
{
    return patternText == "*.*" || patternText == "*";
}

}  // namespace

GrFileDialog::GrFileDialog(const GrFileDialogSetup& setup, GrMessageUi& messages, QWidget* parent)
    : QFileDialog(parent), m_messages(messages), m_isOpen(setup.isOpen), m_filters(setup.filters),
      m_customPattern(setup.customPattern)
{
    // Qt's own dialog on every desktop: the rules below need its OK, and tests drive it.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(setup.isOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);  // existence is OK's business
    if (!setup.title.empty())
        setWindowTitle(GrTextToQt(setup.title));
    if (!setup.initialFolder.empty() && QFileInfo(GrTextToQt(setup.initialFolder)).isDir())
        setDirectory(GrTextToQt(setup.initialFolder));
    int position = setup.filterIndex - 1 + (m_customPattern.empty() ? 0 : 1);
    if (setup.filterIndex == 0)
        position = 0;
    SetFilterList(position);
    if (!setup.fileName.empty()) {
        // The file shown selected is one the chosen filter lists: where the remembered filter is
        // not the file's, the first filter that names its type is chosen (a catch-all one last).
        const QString name = QFileInfo(GrTextToQt(setup.fileName)).fileName();
        if (!NameMatches(name, PatternsAt(position)))
            SelectFilterFor(name);
        selectFile(GrTextToQt(setup.fileName));
    }
    // The folder's entries arrive after the dialog opens, in batches: the columns fit them once
    // a batch has been laid out.
    m_fitColumns.setSingleShot(true);
    m_fitColumns.setInterval(0);
    connect(&m_fitColumns, &QTimer::timeout, this, &GrFileDialog::FitColumns);
    if (auto* list = findChild<QTreeView*>(QStringLiteral("treeView")); list && list->model()) {
        connect(list->model(), &QAbstractItemModel::rowsInserted, &m_fitColumns, qOverload<>(&QTimer::start));
        connect(list->model(), &QAbstractItemModel::layoutChanged, &m_fitColumns, qOverload<>(&QTimer::start));
    }
}

void GrFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    FitColumns();
}

void GrFileDialog::FitColumns()
{
    int grow = 0;
    // The view's own measure of a column's texts (public on the base class only).
    if (QAbstractItemView* list = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = static_cast<QTreeView*>(list)->header();
        int wanted = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int fit = std::max(list->sizeHintForColumn(column), header->sectionSizeHint(column));
            // A column that stretches over what is left (the name, or the last one) gets its
            // width from the dialog's; the others are widened themselves.
            const bool stretches = header->sectionResizeMode(column) == QHeaderView::Stretch ||
                                   (header->stretchLastSection() && column == header->count() - 1);
            if (!stretches && header->sectionSize(column) < fit)
                header->resizeSection(column, fit);
            wanted += stretches ? fit : header->sectionSize(column);
        }
        grow = std::max(grow, wanted - list->viewport()->width());
    }
    // The places on the left show their whole names.
    auto* places = findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    const int placesWidth = places ? places->sizeHintForColumn(0) + 2 * places->frameWidth() : 0;
    if (places && splitter && places->width() < placesWidth)
        grow += placesWidth - places->width();
    // Wider, as far as the work area allows with the dialog's frame, rather than cut a column short.
    if (grow > 0 && isVisible()) {
        const QRect workArea = GrWorkAreaFor(frameGeometry());
        const QMargins frame = GrFrameMarginsOf(*this);
        const int most = std::max(width(), workArea.width() - frame.left() - frame.right());
        const int before = width();
        resize(std::min(width() + grow, most), height());
        GrKeepInsideWorkArea(*this);
        // The layouts share the new width out among their widgets: look again once they have.
        if (width() != before)
            m_fitColumns.start();
    }
    if (places && splitter && places->width() < placesWidth && splitter->count() == 2) {
        const int rest = splitter->width() - splitter->handleWidth() - placesWidth;
        splitter->setSizes({placesWidth, std::max(rest, 0)});
    }
}

void GrFileDialog::SetFilterList(int selectPosition)
{
    QStringList list;
    if (!m_customPattern.empty())
        list << QtFilter(m_customPattern, m_customPattern);
    for (const GrFileFilter& filter : m_filters)
        list << QtFilter(filter.description, filter.patternText);
    setNameFilters(list);
    if (selectPosition >= 0 && selectPosition < list.size())
        selectNameFilter(list.at(selectPosition));
}

void GrFileDialog::SelectFilterFor(const QString& name)
{
    const int count = static_cast<int>(m_filters.size()) + (m_customPattern.empty() ? 0 : 1);
    int catchAll = -1;
    for (int position = 0; position < count; ++position) {
        const std::string patterns = PatternsAt(position);
        if (!NameMatches(name, patterns))
            continue;
        if (!TakesEveryFile(patterns)) {
            selectNameFilter(nameFilters().at(position));
            return;
        }
        if (catchAll < 0)
            catchAll = position;
    }
    if (catchAll >= 0)
        selectNameFilter(nameFilters().at(catchAll));
}

QLineEdit* GrFileDialog::FileNameEdit() const
{
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QComboBox* GrFileDialog::FilterBox() const
{
    return findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

int GrFileDialog::SelectedPosition() const
{
    // The list's own position: the texts Qt hands back for a filter need not be the ones given.
    if (const QComboBox* box = FilterBox())
        return box->currentIndex();
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter()));
}

int GrFileDialog::ChosenFilterIndex() const
{
    const int position = SelectedPosition();
    if (!m_customPattern.empty())
        return position <= 0 ? 0 : position;
    return position < 0 ? 1 : position + 1;
}

std::string GrFileDialog::PatternsAt(int position) const
{
    if (!m_customPattern.empty()) {
        if (position <= 0)
            return m_customPattern;
        --position;
    }
    if (position >= 0 && position < static_cast<int>(m_filters.size()))
        return m_filters[static_cast<std::size_t>(position)].patternText;
    return {};
}

std::string GrFileDialog::PatternInEffect() const
{
    return PatternsAt(SelectedPosition());
}

void GrFileDialog::Refuse()
{
    if (QLineEdit* edit = FileNameEdit()) {
        edit->setFocus();
        edit->selectAll();
    }
}

void GrFileDialog::accept()
{
    QLineEdit* edit = FileNameEdit();
    const QString typed = edit ? edit->text().trimmed() : QString();
    if (typed.isEmpty()) {
        QFileDialog::accept();  // a folder chosen in the list opens it
        return;
    }
    if (HasWildcard(typed)) {
        // A typed pattern becomes the first filter: the list shows what it matches, and the
        // dialog memory keeps it.
        m_customPattern = GrTextFromQt(typed);
        SetFilterList(0);
        edit->clear();
        return;
    }
    const QString full = QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed);
    if (QFileInfo(full).isDir()) {
        setDirectory(full);
        edit->clear();
        return;
    }
    const GrFileNameCheck check = GrCheckFileNameOnOk(m_isOpen, GrTextFromQt(full), PatternInEffect());
    switch (check.verdict) {
    case GrFileNameCheck::Verdict::Missing:
        m_messages.ErrorMessage(check.Message());
        Refuse();
        return;
    case GrFileNameCheck::Verdict::ConfirmOverwrite:
        if (!m_messages.AskYesNo(check.Message())) {
            Refuse();
            return;
        }
        break;
    case GrFileNameCheck::Verdict::Accept:
        break;
    }
    m_chosenPath = check.name;
    QDialog::accept();  // past QFileDialog's own checks: the rules above decided
}

void GrFileDialog::done(int result)
{
    // As the desktop's file dialog always did: the chosen file's folder becomes the current one, so
    // names inside the file (a command file's LOAD of a program beside it) are found from there.
    if (result == QDialog::Accepted && !m_chosenPath.empty())
        QDir::setCurrent(QFileInfo(GrTextToQt(m_chosenPath)).absolutePath());
    QFileDialog::done(result);
}

bool GrRunFileDialog(GrFileDialogSpec& spec, bool isOpen, unsigned titleId, GrMessageUi& messages,
                     QWidget* parent, std::string& path)
{
    GrFileDialog dialog(spec.Setup(isOpen, titleId), messages, parent);
    const bool isOk = dialog.exec() == QDialog::Accepted;
    spec.Finish(isOk, dialog.ChosenPath(), dialog.ChosenFilterIndex(), dialog.PatternInEffect());
    if (isOk)
        path = dialog.ChosenPath();
    return isOk;
}

void GrFillConfigCombo(QComboBox& combo, const std::string& baseFolder, const std::string& extension,
                       const std::string& selectName)
{
    combo.clear();
    const GrConfigList list = GrConfigFile::FillList(baseFolder, extension, selectName);
    for (const GrConfigListEntry& entry : list.entries)
        combo.addItem(GrTextToQt(entry.title), GrTextToQt(entry.fileName));
    combo.setCurrentIndex(list.selected);
}

std::string GrSelectedConfigFile(const QComboBox& combo)
{
    if (combo.currentIndex() < 0)
        return {};
    return GrTextFromQt(combo.currentData().toString());
}

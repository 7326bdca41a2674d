#include "syntaxdef/ui/VardelQtUi.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

#include "grlib/ui/GrMessageBoxes.h"
#include "workbench/ui/WorkbenchFileDialog.h"

namespace {

QMessageBox::Icon BoxIcon(WorkbenchUi::Icon icon)
{
    switch (icon) {
    case WorkbenchUi::Icon::None: return QMessageBox::NoIcon;
    case WorkbenchUi::Icon::Information: return QMessageBox::Information;
    case WorkbenchUi::Icon::Question: return QMessageBox::Question;
    case WorkbenchUi::Icon::Warning: return QMessageBox::Warning;
    case WorkbenchUi::Icon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

namespace {

// One cell's text as rich text. A text that parts its items by two or more blanks (the
// instruction forms of a help text, "MOV A,src  MOV Rn,src") keeps them as wide as typed, and a
// long line wraps only there: a single blank (inside a form, "MOV @Ri,src") never breaks it.
QString KeepingBlanks(const QString& text)
{
    // Prose ("move a byte or a bit") wraps at any blank.
    if (!text.contains(QStringLiteral("  ")))
        return text.toHtmlEscaped();
    QString html;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char(' ')) {
            html += QString(text[i]).toHtmlEscaped();
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < text.size() && text[i + run] == QLatin1Char(' '))
            ++run;
        const bool between = run >= 2;
        // Non-breaking blanks, the last of a wider run a breaking one: the forms stay apart by
        // as much as typed, and a wrapped line starts with its form, not with a blank.
        for (qsizetype k = 0; k < run; ++k)
            html += between && k == run - 1 ? QStringLiteral(" ") : QStringLiteral("&nbsp;");
        i += run;
    }
    return html;
}

}  // namespace

QString TabbedTextAsTable(const QString& text)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            html += QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>")
                        .arg(line.isEmpty() ? QStringLiteral("&nbsp;") : KeepingBlanks(line));
            continue;
        }
        html += QStringLiteral("<tr><td style=\"white-space:pre; padding-right:1em\">%1</td><td>%2</td></tr>")
                    .arg(line.left(tab).toHtmlEscaped(), KeepingBlanks(line.mid(tab + 1).trimmed()));
    }
    return html + QStringLiteral("</table>");
}

QMessageBox* MakeVardelMessageBox(QWidget* parent, const std::string& text, const std::string& title,
                                  WorkbenchUi::Icon icon)
{
    const QString caption = title.empty() ? QApplication::applicationDisplayName() : GrTextToQt(title);
    auto* box = new QMessageBox(BoxIcon(icon), caption, GrTextToQt(text), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // The help test's text: the message box wraps a long line, which then would lose its indent.
    if (box->text().contains(QLatin1Char('\t'))) {
        box->setTextFormat(Qt::RichText);
        box->setText(TabbedTextAsTable(box->text()));
    }
    return box;
}

QMessageBox* MakeUnsavedChangesBox(QWidget* parent, const std::string& question)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), GrTextToQt(question),
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

VardelUi::UnsavedAnswer UnsavedAnswerOf(int result)
{
    switch (result) {
    case QMessageBox::Save: return VardelUi::UnsavedAnswer::Save;
    case QMessageBox::Discard: return VardelUi::UnsavedAnswer::Discard;
    default: return VardelUi::UnsavedAnswer::Cancel;
    }
}

WorkbenchFileDialog* MakeVardelFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    return new WorkbenchFileDialog(request, parent);
}

void VardelQtUi::ShowMessage(const std::string& text, const std::string& title, Icon icon)
{
    std::unique_ptr<QMessageBox> box(MakeVardelMessageBox(m_parent, text, title, icon));
    // A file that fails to load reports while the wait cursor is up: the box takes the arrow.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box->exec();
    if (busy)
        QApplication::restoreOverrideCursor();
}

std::string VardelQtUi::AskFileName(const FileDialogRequest& request)
{
    std::unique_ptr<WorkbenchFileDialog> dialog(MakeVardelFileDialog(m_parent, request));
    if (dialog->exec() != QDialog::Accepted)
        return "";
    return dialog->ChosenPath();
}

bool VardelQtUi::AskYesNo(const std::string& question)
{
    std::unique_ptr<QMessageBox> box(GrMakeQuestionBox(m_parent, question));
    return box->exec() == QMessageBox::Yes;
}

VardelUi::UnsavedAnswer VardelQtUi::AskUnsavedChanges(const std::string& question)
{
    std::unique_ptr<QMessageBox> box(MakeUnsavedChangesBox(m_parent, question));
    return UnsavedAnswerOf(box->exec());
}

void VardelQtUi::ShowBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

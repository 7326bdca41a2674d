/*
 * Fills a read-only text area once in the constructor and offers Close as the way out. Nothing is
 * read back, and later changes to the sections do not reach an open view.
 */
#include "syntaxdef/ui/CSectionViewDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "grlib/ui/GrCloseButton.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneFont.h"

namespace {
// The tab stop of the text in average character widths: words up to about 19 characters line up
// their help texts in one column.
constexpr int kTabStopChars = 20;
}  // namespace

CSectionViewDlg::CSectionViewDlg(const std::string& text, QWidget* parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("View all sections"));
    m_text->setObjectName(QStringLiteral("sectionViewText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(GrDesktopFixedFont());
    // Measured after setFont, since the stop depends on the fixed font's width: 8 pixels per
    // character puts it at 160.
    m_text->setTabStopDistance(m_text->fontMetrics().averageCharWidth() * kTabStopChars);
    QString shown = GrTextToQt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    GrLookAsClose(buttons->button(QDialogButtonBox::Close));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);

    const QFontMetrics metrics = m_text->fontMetrics();
    // Starts at about 120 characters by 36 lines: 960 by 576 pixels for a font of 8 by 16.
    resize(metrics.averageCharWidth() * 120, metrics.lineSpacing() * 36);
    m_text->setFocus();
}

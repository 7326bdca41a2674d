#include "debugger/app/ui/dialogs/DAboutDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/dialogs/DAboutText.h"
#include "debugger/target/DCommBinding.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneFont.h"
#include "grlib/ui/GrWindowFit.h"
#include "platform/SystemInfo.h"

namespace {

QPlainTextEdit* MakeTextBox(const std::string& text, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("Text"));
    box->setReadOnly(true);
    box->setPlainText(GrTextToQt(about_text::ForDisplay(text)));
    return box;
}

// The room a dialog's text box has on the screen of `dialog` (its parent's, else the primary one):
// the work area less the window's frame and what the dialog holds beside the box.
QSize TextRoom(const QDialog& dialog, const QSize& beside)
{
    const QWidget* near = dialog.parentWidget() ? dialog.parentWidget() : &dialog;
    const QRect workArea = GrWorkAreaFor(near->screen() ? near->screen()->geometry() : QRect());
    const QMargins frame = GrFrameMarginsOf(dialog);
    return {workArea.width() - frame.left() - frame.right() - beside.width(),
            workArea.height() - frame.top() - frame.bottom() - beside.height()};
}

// Makes `box` large enough to show its whole text without scrolling: as wide as its widest line
// but no wider than `mostTextWidth` pixels of text (longer lines wrap), as high as the wrapped
// text. Within `room`; only a text that does not fit there scrolls.
void FitWholeText(QPlainTextEdit& box, int mostTextWidth, const QSize& room)
{
    const QString text = box.toPlainText();
    const QFontMetrics metrics(box.font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const qreal margin = box.document()->documentMargin();
    const int chrome = 2 * (box.frameWidth() + qCeil(margin));
    const int scrollBar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
    // The cursor's pixel at the end of a line and the rounding of the layout: a little to spare.
    const int spare = metrics.averageCharWidth();
    int textWidth = std::min(widest + spare, mostTextWidth);
    textWidth = std::max(1, std::min(textWidth, room.width() - chrome - scrollBar));
    // Each paragraph laid out as the box lays it out at that width (its wrap mode, lines with their
    // leading), counted as it counts them; its margin above and a pixel to spare.
    const QTextOption option = box.document()->defaultTextOption();
    int height = 0;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout lines(block.text(), box.font());
        lines.setTextOption(option);
        lines.beginLayout();
        qreal blockHeight = 0;
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(textWidth);
            blockHeight += line.height();
        }
        lines.endLayout();
        height += int(std::max(blockHeight, qreal(metrics.height())));
    }
    height += qCeil(margin) * 2 + 2 + 2 * box.frameWidth();
    // Room for the scroll bar all the same: a box that showed it for a moment while the dialog
    // took its size would otherwise wrap a line more and keep it.
    box.setMinimumSize(std::min(textWidth + chrome + scrollBar, room.width()),
                       std::min(height, std::max(room.height(), metrics.lineSpacing() * 4)));
}

// What a dialog of a text box and a button row holds beside the box.
QSize BesideTheBox(const QDialog& dialog, const QWidget& buttons, int leftOfBox)
{
    const QMargins margins = dialog.layout()->contentsMargins();
    const int spacing = std::max(0, dialog.layout()->spacing());
    return {margins.left() + margins.right() + leftOfBox,
            margins.top() + margins.bottom() + spacing + buttons.sizeHint().height()};
}

}  // namespace

std::string DAboutDialog::BuildListing(CDebrixApp& app)
{
    about_text::Facts facts;
    facts.programPath = GrTextFromQt(QApplication::applicationFilePath());
    // The engine and the windows library, as loaded into this process.
    facts.libraries.push_back(platform::ModuleFileOf(reinterpret_cast<const void*>(&about_text::AboutListing)));
    facts.libraries.push_back(platform::ModuleFileOf(reinterpret_cast<const void*>(&DAboutDialog::BuildListing)));
    // The interface in use, not the one the profile names: a plug-in that could not serve was
    // replaced by the default interface.
    const DCommChoice& choice = app.CurrentChoice();
    if (!choice.dllName.empty())
        facts.pluginPath = choice.dllName.find('/') == std::string::npos ? app.ProgramFolder() + choice.dllName
                                                                          : choice.dllName;
    facts.toolkitVersion = qVersion();
    return about_text::AboutListing(facts);
}

DAboutDialog::DAboutDialog(CDebrixApp& app, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About Debrix"));
    auto* icon = new QLabel(this);
    const QIcon appIcon = QApplication::windowIcon().isNull()
                              ? style()->standardIcon(QStyle::SP_ComputerIcon)
                              : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    m_listing = MakeTextBox(BuildListing(app), this);
    m_listing->setObjectName(QStringLiteral("Listing"));
    m_listing->setFont(GrDesktopFixedFont());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(m_listing, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    // The whole listing shows, each line on one line where the screen is wide enough.
    const int leftOfBox = icon->sizeHint().width() + std::max(0, row->spacing());
    FitWholeText(*m_listing, std::numeric_limits<int>::max(),
                 TextRoom(*this, BesideTheBox(*this, *buttons, leftOfBox)));
}

DWelcomeDialog::DWelcomeDialog(const std::string& programFolder, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WelcomeDialog"));
    setWindowTitle(QStringLiteral("Welcome to Debrix"));
    m_text = MakeTextBox(about_text::WelcomeText(programFolder), this);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(GrTextToQt(GrLoadString(1504)), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    // The whole text shows, in lines short enough to read.
    FitWholeText(*m_text, m_text->fontMetrics().averageCharWidth() * kWelcomeLineChars,
                 TextRoom(*this, BesideTheBox(*this, *buttons, 0)));
}

#include "debugger/app/ui/dialogs/DAboutDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/dialogs/DAboutText.h"
#include "debugger/target/DCommBinding.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneFont.h"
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
    m_listing->setMinimumSize(560, 360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(m_listing, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
}

DWelcomeDialog::DWelcomeDialog(const std::string& programFolder, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WelcomeDialog"));
    setWindowTitle(QStringLiteral("Welcome to Debrix"));
    m_text = MakeTextBox(about_text::WelcomeText(programFolder), this);
    m_text->setMinimumSize(480, 260);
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
}

#pragma once
#include <QDialog>

#include <string>

class CDebrixApp;
class QPlainTextEdit;
class QPushButton;

// "About Debrix": the program's icon and the listing of the versions of the program, the libraries
// it runs on and the interface in use, with the target status and the running system.
class DAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit DAboutDialog(CDebrixApp& app, QWidget* parent = nullptr);
    QPlainTextEdit* Listing() const { return m_listing; }
    // The listing as the box shows it, built for this process.
    static std::string BuildListing(CDebrixApp& app);

private:
    QPlainTextEdit* m_listing = nullptr;
};

// "Welcome to Debrix": the setup notes beside the program; OK ("&Select Target Communications")
// goes on to the interface choice, Cancel ends the start-up.
class DWelcomeDialog : public QDialog {
    Q_OBJECT
public:
    // The text's lines wrap at about this many characters, screen permitting.
    static constexpr int kWelcomeLineChars = 64;
    DWelcomeDialog(const std::string& programFolder, QWidget* parent = nullptr);
    QPlainTextEdit* Text() const { return m_text; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

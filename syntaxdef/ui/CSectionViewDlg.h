#pragma once
#include <QDialog>

#include <string>

class QPlainTextEdit;

// "View all sections": every section with its words and their help texts, read-only, in one
// text area that fills the dialog. The text is fixed when the dialog is made.
class CSectionViewDlg : public QDialog {
    Q_OBJECT
public:
    // `text` as SectionViewText gives it ("\r\n" line ends).
    explicit CSectionViewDlg(const std::string& text, QWidget* parent = nullptr);

    QPlainTextEdit* TextView() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

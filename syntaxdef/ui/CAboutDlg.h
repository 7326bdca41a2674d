#pragma once
#include <QDialog>

// "About Vardel": the program's icon, its name and version, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

inline constexpr const char* kAboutText = "Editor for LexFiles V 1.1 beta";

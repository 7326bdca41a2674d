#pragma once
#include <QString>

#include <string>

// Engine texts and file names are bytes; the windows show them as Qt strings.

// UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString TextToQt(const std::string& text);
std::string TextFromQt(const QString& text);

// File names as the file system holds them.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

class QPushButton;
class QWidget;
// The small "<--" button beside a field that picks a file or folder for it.
QPushButton* MakeBrowseButton(const QString& toolTip, QWidget* parent);

// True when `bytes` are valid UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

#pragma once
#include <QString>

#include <string>

// Engine texts and file names are bytes; the windows show them as Qt strings.

// UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString TextToQt(const std::string& text);
std::string TextFromQt(const QString& text);

// File names as the file system holds them, there and back without a byte lost: a name that is
// not UTF-8 keeps its stray bytes in the QString as characters of their own. Such a QString
// is for carrying a name to the code that opens it by its bytes (PathFromQt), never for Qt's own
// file classes, which read every name as UTF-8, nor for showing (NameToShow).
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

// A name as the windows show it: UTF-8 as it is, every other byte escaped ("caf\xE9 dir").
QString NameToShow(const std::string& path);

// What a field of a dialog holds: `start`, the bytes it was opened with, while it still shows
// `shown`, the text it showed for them; else the text typed (UTF-8). So a dialog ended with OK and
// no change rewrites nothing, also bytes that are not UTF-8.
std::string KeptBytes(const QString& now, const QString& shown, const std::string& start);

class QPushButton;
class QWidget;
// The small "<--" button beside a field that picks a file or folder for it.
QPushButton* MakeBrowseButton(const QString& toolTip, QWidget* parent);

// True when `bytes` are valid UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

/*
 * Opens a shipped help page, with its optional anchor, in the desktop's browser and reports a
 * failure to the user.
 */
#include "workbench/ui/HelpPages.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

bool OpenHelpPage(const std::string& page)
{
    // "tools.htm#macros" gives the file "tools.htm" and the fragment "macros", set separately
    // because fromLocalFile would take "#" as part of the file name.
    const std::size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    const std::string path = HelpPagePath(file);
    if (path.empty()) {
        ShowWorkbenchMessage("can't find the help page " + file);
        return false;
    }
    QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
    if (hash != std::string::npos)
        url.setFragment(QString::fromStdString(page.substr(hash + 1)));
    if (!QDesktopServices::openUrl(url)) {
        ShowWorkbenchMessage("can't open " + path + " in the web browser");
        return false;
    }
    return true;
}

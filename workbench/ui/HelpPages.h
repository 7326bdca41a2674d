#pragma once
#include <string>

// The help of Quorbel and Vardel: shipped HTML pages (HelpPagePath) opened in the desktop's
// browser.

// Opens `page` ("index.htm", "vardel.htm"; an anchor may follow: "tools.htm#macros"). A page that
// cannot be found or opened is reported with the workbench's message box; false then.
bool OpenHelpPage(const std::string& page);

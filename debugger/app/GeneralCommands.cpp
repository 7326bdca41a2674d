// General commands: REM, VERSION, QUIT, ECHO, RADIX, LEADINGDIGIT.
// Output goes to the Data pane's store; a handler never shows its own error.
#include "debugger/app/AppServices.h"
#include "debugger/app/BuiltInCommands.h"
#include "debugger/app/CMainFrame.h"
#include "grlib/GrErrors.h"

int CmdRem(CMainFrame&)
{
    return 0;
}

int CmdVersion(CMainFrame& frame)
{
    AppServices& app = frame.App();
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    data.Print(app.BoilerPlate().c_str());
    const int modelType = app.TargetInfo().ProcessorType();
    DTargetInfo reported = app.TargetInfo();
    const int rc = app.GetTargetStatus(reported);
    if (rc == 0) {
        app.TargetInfo().SetInfo(reported);
        std::string status;
        reported.StatusAsString(status);
        data.Print(status.c_str());
    }
    frame.UpdateViews(0, &data);
    if (rc != 0)
        return rc;
    return reported.ProcessorType() != modelType ? GrError::WrongTargetType : 0;
}

int CmdQuit(CMainFrame&)
{
    // The dispatcher answers this code by asking the main window to close.
    return GrError::Quit;
}

int CmdEcho(CMainFrame& frame)
{
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    data.Append(frame.CommandParser().String());
    frame.UpdateViews(0, &data);
    return 0;
}

int CmdRadix(CMainFrame& frame)
{
    unsigned radix = 0;
    if (int rc = frame.CommandParser().GetUINT(&radix, 10); rc < 0)
        return rc;
    return frame.App().DataInfo().SetRadix(static_cast<int>(radix));
}

int CmdLeadingDigit(CMainFrame& frame)
{
    bool required = false;
    if (int rc = frame.CommandParser().GetBoolean(&required); rc < 0)
        return rc;
    frame.App().DataInfo().SetLeadingDigitRequired(required);
    return 0;
}

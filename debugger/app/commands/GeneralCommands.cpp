// General commands: REM, VERSION, QUIT, ECHO, RADIX, LEADINGDIGIT.
// Output goes to the Data pane's store; a handler never shows its own error.
#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

// Succeeds without reading the parser, so the rest of the line can be any remark.
int CmdRem(DCommandContext&)
{
    return 0;
}

int CmdVersion(DCommandContext& frame)
{
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    data.Print(frame.BoilerPlate().c_str());
    // The version text is already printed, so it is shown even when the command fails for want of
    // an interface.
    if (!DModel::HasCommInterface()) {
        frame.UpdateViews(ViewNotice::Text(data, true));
        return GrError::CannotInitComms;
    }
    // Kept before SetInfo below replaces the model's information, as the final comparison needs
    // the earlier type.
    const int modelType = DModel::TargetInfo().ProcessorType();
    // The query fills a copy, and the model takes it over only on success.
    DTargetInfo reported = DModel::TargetInfo();
    const int rc = DModel::TargetComm().GetTargetStatus(reported);
    if (rc == 0) {
        DModel::TargetInfo().SetInfo(reported);
        std::string status;
        reported.StatusAsString(status);
        data.Print(status.c_str());
    }
    frame.UpdateViews(ViewNotice::Text(data, true));
    if (rc != 0)
        return rc;
    // A different processor type is reported as an error, although the new status has by then been
    // stored and printed.
    return reported.ProcessorType() != modelType ? GrError::WrongTargetType : 0;
}

int CmdQuit(DCommandContext&)
{
    // The dispatcher answers this code by asking the main window to close.
    return GrError::Quit;
}

int CmdEcho(DCommandContext& frame)
{
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    // The rest of the line is taken as text, not split into tokens.
    data.Append(frame.CommandParser().String());
    frame.UpdateViews(ViewNotice::Text(data, true));
    return 0;
}

int CmdRadix(DCommandContext& frame)
{
    unsigned radix = 0;
    if (int rc = frame.CommandParser().GetUINT(&radix, 10); rc < 0)
        return rc;
    DDataInfo* info = CurrentDataInfo();
    if (!info)
        return GrError::CannotInitComms;
    // SetRadix judges the value, and its result becomes the command's.
    return info->SetRadix(static_cast<int>(radix));
}

int CmdLeadingDigit(DCommandContext& frame)
{
    bool required = false;
    if (int rc = frame.CommandParser().GetBoolean(&required); rc < 0)
        return rc;
    DDataInfo* info = CurrentDataInfo();
    if (!info)
        return GrError::CannotInitComms;
    info->SetLeadingDigitRequired(required);
    return 0;
}

#include "debugger/app/frame/DTargetCommunications.h"

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DCommFactory.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

std::unique_ptr<DTargetCommDialogModel> MakeTargetCommDialog(CDebrixApp& app, const DCommChoice& current)
{
    // The dialog makes a temporary default interface for its page: the application's own maker.
    SetDefaultDCommMaker([&app] { return app.MakeDefaultDComm(); });
    const int processorType = DModel::GoodModel() ? DModel::Model().ProcessorType() : 0;
    return std::make_unique<DTargetCommDialogModel>(current, app.DefaultDCommName(), processorType);
}

bool TargetCommunicationsEnabled()
{
    return !DModel::HasCommInterface() || DModel::TargetComm().Validate(false) != GrError::TargetRunning;
}

int RunTargetCommunications(CMainFrame& frame)
{
    // Even an interface that talks while running is not replaced under a running target.
    if (DModel::HasCommInterface() && DModel::TargetComm().IsRunning()) {
        frame.ErrorBox(GrError::TargetRunning, nullptr);
        return GrError::TargetRunning;
    }
    CDebrixApp& app = frame.App();
    std::unique_ptr<DTargetCommDialogModel> dialog = MakeTargetCommDialog(app, app.CurrentChoice());
    if (!frame.Ui().RunDialog(*dialog))
        return 0;
    const DCommChoice wanted = dialog->Choice();
    // The dialog's temporary interface goes before the application's is replaced.
    dialog.reset();
    FrameUi& ui = frame.Ui();
    int rc = app.ChangeInterface(wanted, ui, [&ui](const std::string& text) { ui.ErrorMessage(text); });
    if (rc != 0) {
        frame.ErrorBox(rc, nullptr);
    } else {
        // Each command shows its own failure.
        rc = frame.InterpretCommand(StrId::Version);
        if (rc == 0)
            rc = frame.InterpretCommand(StrId::Register);
    }
    frame.UpdateViews(ViewNotice::Everything());
    return rc;
}

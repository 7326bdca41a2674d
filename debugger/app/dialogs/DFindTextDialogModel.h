#pragma once
#include "debugger/core/DialogModel.h"

class DTextSearch;
class GrScrollModel;

// FIND with nothing to search for yet: the text panes' Find dialog, over the search state they
// share and the pane FIND searches. The dialog stays open beside the window and searches itself.
class DFindTextDialogModel : public DialogModel {
public:
    // `pane`: the active text pane, or null for the source pane.
    DFindTextDialogModel(DTextSearch& search, GrScrollModel* pane)
        : DialogModel(DialogId::FindText), m_search(search), m_pane(pane)
    {
    }

    DTextSearch& Search() const { return m_search; }
    GrScrollModel* Pane() const { return m_pane; }

private:
    DTextSearch& m_search;
    GrScrollModel* m_pane;
};

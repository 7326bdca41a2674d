#pragma once

class QTreeView;

// A list whose columns are wider together than the list shows them (a stored layout, a large font,
// a small screen) narrows them to fit whenever it is resized: each column gives up what it has
// beyond the width of its title, in proportion to that, so that every column, the last one too,
// is in sight with its whole title. Columns that already fit are left as the user made them.
void GrShrinkColumnsToFit(QTreeView& list);

// Once now: what GrShrinkColumnsToFit does on each resize.
void GrFitColumnsNow(QTreeView& list);

// Puts back the widths the columns had before they were narrowed to fit, where the user has not
// changed them since: a layout stored when the dialog closes keeps what the user chose, so a list
// narrowed on a small screen does not reopen narrow on a larger one.
void GrUnfitColumns(QTreeView& list);

#pragma once

#include <gtk/gtk.h>

class StructureTreeIndex;

// The toolkit's glue between a data view's model and its tree view finds a
// row's parent and its place among its siblings by searching them, and
// allocates on every step: showing a row costs as much as the rows before it
// below the same parent, and an expanded hierarchy of n structures nearly
// the square of n. For a model given an index here, the tree view's row
// lookups are answered from the index in constant time a row; they give the
// rows the glue would give, as the index mirrors the model's children. A
// row the index lacks is left to the glue. All other models keep the glue's
// own answers.
//
// This leans on how the glue of wx 3.2 works, which no interface promises:
// an iterator carries the row's item (its structure) as its pointer, each
// control keeps one model for its life, whose iterators all bear one stamp,
// and the glue builds its own tree of the rows only as they are asked for.
// These are checked after every change of the rows; when one fails, the
// model is given back to the glue for good, slower but with the same rows.

// Registers the model of a tree view; the index answers once the rows have
// been checked. False, leaving the glue to answer, when the model cannot be
// served (another glue type, or a model already registered).
bool AnswerRowLookupsFromIndex(GtkTreeModel* model, const StructureTreeIndex* index);
void StopAnsweringRowLookups(GtkTreeModel* model);

// Before the rows change: the glue answers until they have been checked.
void SuspendRowLookups(GtkTreeModel* model);

// After each change of the rows: checks that the tree view still shows the
// registered model and that the glue agrees with the index, then builds the
// glue's branches, which the tree view, answered from the index, no longer
// builds, and which the control needs to expand, scroll to or measure a
// row. False, having given the model back to the glue, when a check fails.
bool ResumeRowLookups(GtkTreeView* treeView, GtkTreeModel* model);

// Whether the model's lookups are answered from its index now.
bool AnswersRowLookupsFromIndex(GtkTreeModel* model);

// Makes every later check fail, as with a glue that works otherwise, so
// tests can see the lists keep their rows on the glue's own answers.
void FailGlueChecksForTesting(bool fail);

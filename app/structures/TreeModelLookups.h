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
// row the index lacks is left to the glue, so the index is to be empty
// while the control has taken the model from its tree view, as it does
// while it swaps the rows. All other models keep the glue's own answers.
void AnswerRowLookupsFromIndex(GtkTreeModel* model, const StructureTreeIndex* index);
void StopAnsweringRowLookups(GtkTreeModel* model);

// The glue keeps a tree of its own, built as the tree view asks for rows,
// and finds an item's path in it when the control expands, scrolls to or
// measures the item. With the lookups answered from the index nothing else
// builds it: this builds every branch, after each change of the rows.
void BuildGlueBranches(GtkTreeModel* model, const StructureTreeIndex& index);

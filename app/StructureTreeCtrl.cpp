#include "app/StructureTreeCtrl.h"


StructureTreeCtrl::StructureTreeCtrl(CCorvaneView* view, int id, bool hierarchical)
    : view(view), hierarchical(hierarchical)
{
}

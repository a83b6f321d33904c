/*
 * Holds the document's menu command handlers and the updaters that enable or check their menu
 * items. In the bodies shown nothing is registered or changed: AddCommandHandlers installs no
 * handler, each handler acts on nothing, and each OnUpdate method leaves the CommandState it
 * receives as it came. IsDataViewShown answers false.
 */
#include "app/CCorvaneDoc.h"

#include "app/docview/CommandState.h"

// Registers nothing, so this code gives no command id a route to the handlers below.
void CCorvaneDoc::AddCommandHandlers()
{
}

bool CCorvaneDoc::IsDataViewShown() const
{
    return false;
}

void CCorvaneDoc::OnAtlasShowOuterStructures()
{
}

void CCorvaneDoc::OnAtlasShowInnerStructures()
{
}

void CCorvaneDoc::OnAtlasHideAllStructures()
{
}

void CCorvaneDoc::OnAtlasTransparent()
{
}

void CCorvaneDoc::OnAtlasShowEnclosingStructure()
{
}

void CCorvaneDoc::OnAtlasFindGenes()
{
}

void CCorvaneDoc::OnAtlasFindEfferentProjections()
{
}

void CCorvaneDoc::OnAtlasFindAfferentProjections()
{
}

void CCorvaneDoc::OnDataShowAll()
{
}

void CCorvaneDoc::OnDataHideAll()
{
}

void CCorvaneDoc::OnDataToggleAll()
{
}

void CCorvaneDoc::OnDataThresholdControls()
{
}

void CCorvaneDoc::OnDataColors(int id)
{
}

void CCorvaneDoc::OnViewClippingPlanes()
{
}

void CCorvaneDoc::OnViewTool(int id)
{
}

void CCorvaneDoc::OnViewCompass(int id)
{
}

void CCorvaneDoc::OnSearch()
{
}

void CCorvaneDoc::OnFileImportDataSetList()
{
}

// Each const updater here receives the menu item's state to fill in and leaves it untouched, so
// the item keeps whatever state it already had.
void CCorvaneDoc::OnUpdateFileOpen(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateFileImportDataSetList(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateNeedsModel(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateAtlasTransparent(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateAtlasShowEnclosingStructure(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateAtlasFindGenes(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateAtlasFindProjections(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateDataThresholdControls(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateDataColors(int id, CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateViewClippingPlanes(CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateViewTool(int id, CommandState& state) const
{
}

void CCorvaneDoc::OnUpdateViewCompass(int id, CommandState& state) const
{
}

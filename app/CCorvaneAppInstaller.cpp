/*
 * Installing counts as successful when at least one atlas is already present; the download handler
 * does nothing.
 */
#include "app/CCorvaneApp.h"

#include "atlas/AtlasSet.h"

void CCorvaneApp::OnHelpDownloadAtlases(std::shared_ptr<AtlasesAvailableQuery>) {}

bool CCorvaneApp::InstallFirstAtlases()
{
    return AtlasSet::Instance()->GetCount() > 0;
}

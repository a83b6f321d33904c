/*
 * Starts the version and atlas-list queries on the network and offers their results in modal
 * dialogs. StartStartupQueries makes QueryServices once and hands it to StartupQueries, which
 * calls back through it to start each query and later to offer an update or atlases to install.
 */
#include "app/application/CCorvaneApp.h"

#include "app/application/StartupQueries.h"
#include "app/dialogs/ApplicationUpdateDialog.h"
#include "app/widgets/GuardedHandler.h"

#include "atlas/AtlasesAvailableQuery.h"
#include "core/VersionQuery.h"

// The start-up queries over the network and this application's dialogs.
// The offers run inside the queries' reports: their errors are shown there
// and go no further.
class CCorvaneApp::QueryServices : public StartupQueryServices
{
public:
    explicit QueryServices(CCorvaneApp& app) : app(app) {}

    VersionQuery* StartVersionQuery(VersionQueryListener* listener) override { return new VersionQuery(listener); }

    std::shared_ptr<AtlasesAvailableQuery> StartAtlasListQuery(AtlasesAvailableQueryListener* listener) override
    {
        return std::make_shared<AtlasesAvailableQuery>(listener);
    }

    void OfferUpdate(VersionQuery* query) override
    {
        // A missing query, or one without a newer version, shows nothing.
        RunGuardedHandler([&] {
            if (!query || !query->IsUpdateAvailable())
                return;
            ApplicationUpdateDialog dialog(app.GetTopWindow());
            dialog.SetVersionQuery(query);
            dialog.ShowModal();
        });
    }

    void OfferAtlases(std::shared_ptr<AtlasesAvailableQuery> list) override
    {
        RunGuardedHandler([&] {
            // Only a list with something installable opens the installer, and that list is handed
            // to it.
            if (list && list->HasInstallableAtlases())
                app.OnHelpDownloadAtlases(list);
        });
    }

private:
    CCorvaneApp& app;
};

void CCorvaneApp::StartStartupQueries()
{
    // The services are made before the queries, which keep a reference to them. A second call
    // reuses both and starts the queries again.
    if (!startupQueries) {
        queryServices = std::make_shared<QueryServices>(*this);
        startupQueries = std::make_shared<StartupQueries>(*queryServices);
    }
    startupQueries->Start();
}

void CCorvaneApp::CancelStartupQueries()
{
    // Does nothing when the queries were never started.
    if (startupQueries)
        startupQueries->Cancel();
}

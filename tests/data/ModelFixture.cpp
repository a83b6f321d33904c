/*
 * Provides what the model tests share: a printer for recorded events, a listener that logs each
 * notification and may run a reaction inside it, a settings folder bound to XDG_CONFIG_HOME for an
 * object's lifetime, and a fixture around each test. The fixture resets process state on entry and
 * exit, caches atlases for the whole test program, reads and writes integer settings in the
 * "Settings" section, and builds in-memory data sets point by point.
 */
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "platform/SettingsStore.h"
#include "support/SharedFixtures.h"
#include "support/ProcessState.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

void PrintTo(const ModelEvent& event, std::ostream* out)
{
    *out << "{" << event.event << ", " << event.param << "}";
}

void RecordingListener::OnModelChanged(int event, BrainExpressionModel* model, int param)
{
    // The check assumes the event codes are contiguous between these two constants; a code outside
    // the range fails the test but is still recorded.
    EXPECT_TRUE(event >= kEventExpressionFilterChanged && event <= kEventAtlasImageModeChanged) << event;
    // Logged before react runs, so a reaction that sends nested notifications finds the outer
    // event already in the log.
    events.push_back({event, param});
    if (react)
        react(event, model, param);
}

ScopedSettings::ScopedSettings()
{
    environment.Set("XDG_CONFIG_HOME", folder.Path().string());
}

ModelTest::ModelTest()
{
    ResetProcessState();
}

ModelTest::~ModelTest()
{
    ResetProcessState();
}

Atlas* ModelTest::OpenAtlas(const std::string& name)
{
    // Function-local static, so each atlas is generated and opened once per test program and its
    // pointer stays valid in every later test.
    static std::map<std::string, std::unique_ptr<Atlas>> open;
    std::unique_ptr<Atlas>& atlas = open[name];
    if (!atlas) {
        // Runs make_model_atlases.py with the demo atlas maker and the requested name, then opens
        // Atlases/<name> in the resulting folder.
        const fs::path& atlases = ProcessCopyOf(SharedFixtureFolder("make_model_atlases.py", {DemoAtlasMaker(), "{out}", name}));
        atlas = std::make_unique<Atlas>((atlases / "Atlases" / name).string());
    }
    return atlas.get();
}

void ModelTest::StoreSetting(const char* name, int value)
{
    SettingsStore::Instance().WriteProfileInt("Settings", name, value);
}

int ModelTest::StoredSetting(const char* name)
{
    // -12345 comes back when nothing was stored, so a test can tell an absent value from a real
    // one.
    return SettingsStore::Instance().GetProfileInt("Settings", name, -12345);
}

std::shared_ptr<GeneExpression> ModelTest::MakeDataSet(AtlasSpace* space, int id)
{
    auto dataSet = std::make_shared<GeneExpression>();
    dataSet->id = id;
    dataSet->symbol = "G" + std::to_string(id);
    dataSet->AddSpace(space);
    return dataSet;
}

Expressor* ModelTest::AddPoint(GeneExpression& dataSet, AtlasSpace* space, float x, float y, float z,
                               const BrainStructure* structure, float density)
{
    std::vector<Expressor>& table = *dataSet.GetExpressors(space);
    Expressor point;
    // Ids are 1-based table positions: the first point gets 1, the third gets 3.
    point.id = static_cast<int>(table.size()) + 1;
    point.x = x;
    point.y = y;
    point.z = z;
    point.density = density;
    point.structure = structure;
    table.push_back(point);
    return &table.back();
}

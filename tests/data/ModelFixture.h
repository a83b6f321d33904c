#pragma once

#include "data/BrainExpressionModelListener.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Atlas;
class AtlasSpace;
class GeneExpression;
struct BrainStructure;

// One notification as a listener saw it.
struct ModelEvent
{
    int event;
    int param;
    bool operator==(const ModelEvent&) const = default;
};
void PrintTo(const ModelEvent& event, std::ostream* out);

// Records every notification; `react`, when set, runs inside each one.
class RecordingListener : public BrainExpressionModelListener
{
public:
    void OnModelChanged(int event, BrainExpressionModel* model, int param) override;

    std::vector<ModelEvent> events;
    std::function<void(int event, BrainExpressionModel* model, int param)> react;
};

// User settings in a folder of their own for the life of the object.
class ScopedSettings
{
public:
    ScopedSettings();

private:
    TemporaryFolder folder;
    ScopedEnvironment environment;
};

// The atlases of make_model_atlases.py, each written on its first request
// and open for the rest of the test program, and user settings in a folder
// of each test's own.
class ModelTest : public testing::Test
{
protected:
    ModelTest();
    ~ModelTest() override;

    // "Model Brain", "Twin Brain", "Human Brain", "Developing Brain" or
    // "Projection Brain".
    static Atlas* OpenAtlas(const std::string& name);
    static void StoreSetting(const char* name, int value);
    static int StoredSetting(const char* name);

    // A loaded data set of that space, with an empty table.
    static std::shared_ptr<GeneExpression> MakeDataSet(AtlasSpace* space, int id);
    // Appends a point to the data set's table of that space; ids ascend. The
    // pointer holds until the next point is added.
    static struct Expressor* AddPoint(GeneExpression& dataSet, AtlasSpace* space, float x, float y, float z,
                                      const BrainStructure* structure = nullptr, float density = 1.0f);

private:
    ScopedSettings settings;
};

/*
 * Sets up a demo atlas with sample points for scene tests. The constructor edits the atlas files
 * on disk first, then opens the atlas and builds the model, renderer and scene over its first
 * space. The edits add an ontology row for the sample-point record, narrow the view pixel spacing
 * in Info.xml from 400 to 25, and write a samples file that holds one well at the origin. Point
 * fills one SamplePoint, and Points hands tests the space's live list.
 */
#include "SamplePointsFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/PointSet.h"

#include <fstream>

namespace fs = std::filesystem;

PointSetTest::PointSetTest()
{
    fs::path atlasFolder = folder / "Demo Brain";
    std::ofstream(atlasFolder / "ontology_v2.csv", std::ios::app)
        << "241,Sample points,SAMPLES,7011,0,160,255,10000,99,1,\n";
    fs::path info = atlasFolder / "Info.xml";
    std::string description = ReadWholeFile(info);
    std::string viewSpacing = R"(<pixel-spacing width="400" height="400" depth="400"/>)";
    description.replace(description.find(viewSpacing), viewSpacing.size(),
                        R"(<pixel-spacing width="25" height="25" depth="25"/>)");
    std::ofstream(info) << description;
    std::ofstream(atlasFolder / "Spaces" / "Reference" / "samples_columns.csv") << "well_id,x,y,z\n1,0,0,0\n";
    // Every file edit comes before this line, so the atlas opened here has the added record, the
    // finer spacing and the samples file.
    atlas = std::make_unique<Atlas>(atlasFolder.string());
    model.emplace(atlas.get());
    for (int axis = 0; axis < 3; ++axis)
        model->SetCuttingPlane(axis, 1, false, false);
    samplesRecord = atlas->GetOntology()->FindStructureById(10000);
    model->SetAtlasStructures(samplesRecord->selfMask, false);
    renderer.model = &*model;
    view = FakeSpaceScene(&renderer, Space());
}

SamplePoint PointSetTest::Point(float x, float y, float z, const char* acronym, float volume) const
{
    SamplePoint point;
    point.x = x;
    point.y = y;
    point.z = z;
    point.size = volume;
    point.structure = Structure(acronym);
    return point;
}

std::vector<SamplePoint>& PointSetTest::Points() const
{
    // This returns a reference, so a test that changes the vector changes the points the space
    // holds.
    return Space()->GetSamplePoints()->GetPoints();
}

/*
 * Test doubles for the volume layer factory. Each create call, and most calls on the layers it
 * returns, append one line to the factory's public log, starting with the layer's name, so tests
 * can compare the log with the calls they expect. Volumes and overlays answer depth, availability
 * and injection-site queries from values set on the factory, so a test can script those answers
 * before the view asks. Every layer holds a raw pointer back to the factory, so the factory must
 * outlive each layer it hands out. Render lines also capture the live GL clip and blend state.
 */
#include "RecordingVolumeLayers.h"

#include <GL/glew.h>

namespace {

// Gives the log text for a kind. The return after the switch covers values outside the three
// enumerators, which log as "?" instead of falling off the end.
std::string KindName(SeedLayerKind kind)
{
    switch (kind)
    {
    case SeedLayerKind::Correlation:
        return "correlation";
    case SeedLayerKind::Tractography:
        return "tractography";
    case SeedLayerKind::StandardSpace:
        return "standard space";
    }
    return "?";
}

class RecordingVolume : public VolumeLayer
{
public:
    RecordingVolume(RecordingVolumeLayerFactory* factory, std::string name) : factory(factory), name(std::move(name))
    {
    }

    void Render() override { factory->log.push_back(name + " render " + DescribeClipAndBlend()); }
    // Only the first dimension and the replace flag reach the log, so tests tell volumes apart by
    // their first extent. For example, a 3×1×1 volume added without replacing logs "data-set
    // volume set volume 3 add".
    void SetVolume(const float*, const int dimensions[3], const float*, float, bool replace, bool) override
    {
        factory->log.push_back(name + " set volume " + std::to_string(dimensions[0]) + (replace ? " replace" : " add"));
    }
    void DetachVolume() override { factory->log.push_back(name + " detach"); }
    void SetTransferWindow(int low, int high, int, int) override
    {
        factory->log.push_back(name + " window " + std::to_string(low) + " " + std::to_string(high));
    }
    // Reports the factory's volumeDepth at every pixel, so a test sets where a pick through the
    // volume lands before the view asks.
    float PickDepth(int, int) override { return factory->volumeDepth; }

private:
    RecordingVolumeLayerFactory* factory;
    std::string name;
};

// Shared recorder for overlay layers. Base is the overlay interface being faked, and it must
// declare the overridden Render, RequestSeed, IsAvailable, SetDisplayWindow and PickDepth.
template <class Base>
class RecordingOverlay : public Base
{
public:
    RecordingOverlay(RecordingVolumeLayerFactory* factory, std::string name) : factory(factory), name(std::move(name))
    {
    }

    void Render() override { factory->log.push_back(name + " render " + DescribeClipAndBlend()); }
    void RequestSeed(const float*) override { factory->log.push_back(name + " seed"); }
    // Read from the factory on every call, so flipping factory->available mid-test changes the
    // answer of layers already created.
    bool IsAvailable() override { return factory->available; }
    void SetDisplayWindow(int low, int high, int, int) override
    {
        factory->log.push_back(name + " window " + std::to_string(low) + " " + std::to_string(high));
    }
    float PickDepth(int, int) override { return 1.0f; }

protected:
    RecordingVolumeLayerFactory* factory;
    std::string name;
};

class RecordingProjectionMap : public RecordingOverlay<ProjectionMapLayer>
{
public:
    using RecordingOverlay::RecordingOverlay;

    // Copies the scripted site into *site even on a miss, then returns the factory's hit flag.
    // Callers must check the return value before using the site.
    bool PickInjectionSite(const Vector3&, const Vector3&, InjectionSite* site) override
    {
        *site = factory->injectionSite;
        return factory->injectionSiteHit;
    }
};

}

// Queries the current GL context, so a context must be current. Any of the first six clip planes
// enabled gives "clip on"; for example, only plane 3 plus blending gives "clip on, blend on".
std::string DescribeClipAndBlend()
{
    bool clipping = false;
    for (int i = 0; i < 6; ++i)
        clipping = clipping || glIsEnabled(GL_CLIP_PLANE0 + i);
    return std::string(clipping ? "clip on" : "clip off") + (glIsEnabled(GL_BLEND) ? ", blend on" : ", blend off");
}

std::shared_ptr<SeedLayer> RecordingVolumeLayerFactory::CreateSeedLayer(SeedLayerKind kind, SpaceScene*, AtlasSpace*)
{
    log.push_back("create seed layer " + KindName(kind));
    // The layer is named "seed layer" whatever its kind. The kind appears only in the creation
    // line, for example "create seed layer tractography".
    return std::make_shared<RecordingOverlay<SeedLayer>>(this, "seed layer");
}

std::shared_ptr<ProjectionMapLayer> RecordingVolumeLayerFactory::CreateProjectionMap(SpaceScene*)
{
    log.push_back("create projection map");
    return std::make_shared<RecordingProjectionMap>(this, "projection map");
}

std::shared_ptr<VolumeLayer> RecordingVolumeLayerFactory::CreateDataSetVolume(SpaceScene*)
{
    log.push_back("create data-set volume");
    return std::make_shared<RecordingVolume>(this, "data-set volume");
}

std::shared_ptr<VolumeLayer> RecordingVolumeLayerFactory::CreateReferenceVolume(SpaceScene*, Image3d* nissl)
{
    // Only whether a Nissl image was passed is logged.
    log.push_back(std::string("create reference volume") + (nissl ? " with nissl" : " without nissl"));
    return std::make_shared<RecordingVolume>(this, "reference volume");
}

// Keeps log order. Comparing positions 0 to prefix.size() matches lines that start with the
// prefix; shorter lines never match, and an empty prefix returns the whole log.
std::vector<std::string> RecordingVolumeLayerFactory::Lines(const std::string& prefix) const
{
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

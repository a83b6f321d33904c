#pragma once

#include "atlas/AtlasSpaceDescription.h"
#include "atlas/ProjectUrls.h"
#include "core/XMLParser.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// Reads an atlas's "Info.xml" as its elements stream past and keeps what the
// atlas needs in the public fields below. One reader reads one file, in its
// constructor; it is not used afterwards.
class AtlasConfigReader : public XMLElementHandler
{
public:
    // Reads and checks the whole file at the UTF-8 path. Throws
    // std::invalid_argument for a null path and std::runtime_error for a file
    // that cannot be opened, parsed or is out of range, each carrying the
    // sentence the user sees.
    explicit AtlasConfigReader(const char* path);
    ~AtlasConfigReader() override = default;

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* text, int length) override;
    // The first 16 numbers of the text since the latest start tag; false as
    // soon as one cannot be read, `out` then partly written.
    virtual bool ReadMatrix(float out[16]);
    // Empties the URL set being read for the next one; the two viewer
    // addresses carry over to a set that names none.
    virtual void ResetUrls();

    std::string atlasName;
    std::string atlasProject;
    std::string attribution;
    int atlasId = 0;
    int atlasVersion = 0;
    int minAppVersion = 0;
    std::array<int, 3> planeMapping = {0, 1, 2};
    // Rotation quaternion x, y, z, w.
    std::array<float, 4> defaultRotation = {0, 0, 0, 1};
    std::array<float, 16> compassTransform = kIdentityMatrix;
    std::string defaultColormap;
    int defaultOntologyDisplayLevel = 0;
    std::vector<AtlasSpaceDescription> spaceDescriptions;
    std::vector<ProjectUrls> urlSets;

private:
    enum Section { kNoSection, kViewVolume, kTissueVolume, kUrlSet };

    void ReadAtlasAttributes(const char** attributes);
    void ResetSpace();
    // Each returns false when the current section makes it ignore the element.
    bool ReadSize(const char** attributes);
    bool ReadPixelSpacing(const char** attributes);
    bool ReadOrigin(const char** attributes);
    bool ReadOffset(const char** attributes);
    bool ReadMeshResolutionAttributes(const char** attributes);
    void ReadPlaneMapping(const char** attributes);
    void ReadUrlsAttributes(const char** attributes);
    void ReadHost(const char** attributes);

    void EndUrlElement(const char* name);
    void EndDescriptionElement(const char* name);
    void CheckSpace();
    std::string MakeUrl() const;

    std::string text;
    AtlasSpaceDescription space;
    ProjectUrls urls;
    std::map<std::string, std::string> hosts;
    std::string currentKey;
    Section section = kNoSection;
};

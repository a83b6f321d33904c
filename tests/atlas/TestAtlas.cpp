/*
 * Builds a minimal atlas on disk for tests and returns its folder. It writes four files: an
 * Info.xml whose atlas attributes, extra elements and URL sets come from TestAtlasOptions; a fixed
 * seven-row ontology CSV; and two 32-voxel volume files under Spaces/S. AtlasNamed gives default
 * options with only the name changed, so tests can put several atlases side by side under one
 * parent folder.
 */
#include "TestAtlas.h"

#include <fstream>
#include <string>

namespace fs = std::filesystem;

// One value per tissue voxel: 4 x 4 x 2 = 32, with x varying fastest.
const unsigned char kTestAnnotation[32] = {
    1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4,
    5, 5, 6, 6, 5, 5, 6, 6, 7, 7, 0, 0, 7, 7, 0, 0,
};

namespace {

void WriteFile(const fs::path& file, const std::string& content)
{
    // Creating the parent folders first lets callers pass a path whose folders do not exist yet,
    // such as Spaces/S.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

}

TestAtlasOptions AtlasNamed(const std::string& name)
{
    TestAtlasOptions options;
    options.name = name;
    return options;
}

fs::path WriteTestAtlas(const fs::path& atlasesFolder, const TestAtlasOptions& options)
{
    fs::path folder = atlasesFolder / options.name;
    // The option strings are spliced into the XML unescaped, so extraInfo and urls must already be
    // well-formed elements. Empty urls leaves no urls element at all.
    WriteFile(folder / "Info.xml",
              "<atlas name=\"" + options.name + "\" project=\"" + options.project + "\" id=\"" +
                  std::to_string(options.id) + "\" version=\"3\" min-app-version=\"" +
                  std::to_string(options.minAppVersion) + "\">" + options.extraInfo +
                  "<space name=\"S\" id=\"7\">"
                  "<view-volume><size width=\"2\" height=\"2\" depth=\"1\"/>"
                  "<pixel-spacing width=\"20\" height=\"20\" depth=\"20\"/></view-volume>"
                  "<tissue-volume><size width=\"4\" height=\"4\" depth=\"2\"/>"
                  "<pixel-spacing width=\"10\" height=\"10\" depth=\"10\"/>"
                  "<origin x=\"2\" y=\"4\" z=\"6\"/></tissue-volume>"
                  "</space>" +
                  options.urls + "</atlas>");
    // The parent column holds a database_id, not an id: Cerebrum's parent 101 is Brain's
    // database_id.
    WriteFile(folder / "ontology_v2.csv",
              "id,name,abbreviation,parent,red,green,blue,database_id,order,level,mesh_name\n"
              "1,Brain,BRN,,10,20,30,101,0,0,BRN\n"
              "2,Cerebrum,CH,101,40,50,60,102,1,1,CH\n"
              "3,Cortex,CTX,102,70,80,90,103,2,2,CTX\n"
              "4,Nuclei,NU,102,100,110,120,104,3,2,NU\n"
              "5,Brain stem,BS,101,130,140,150,105,4,1,BS\n"
              "6,Pons,P,105,160,170,180,106,5,2,P\n"
              "7,Medulla,MY,105,190,200,210,107,6,2,MY\n");
    std::string annotation;
    for (unsigned char value : kTestAnnotation) {
        annotation += static_cast<char>(value);
        // With two bytes per voxel, each value is followed by a zero byte. That is its
        // little-endian 16-bit form, and the file becomes 64 bytes.
        if (options.annotationBytesPerVoxel == 2)
            annotation += '\0';
    }
    WriteFile(folder / "Spaces" / "S" / "Annotation", annotation);
    // The Atlas volume holds 32 one-byte voxels with values 100 to 131, one per tissue voxel.
    std::string nissl;
    for (int i = 0; i < 32; ++i)
        nissl += static_cast<char>(100 + i);
    WriteFile(folder / "Spaces" / "S" / "Atlas", nissl);
    return folder;
}

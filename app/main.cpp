#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/ProgramVersion.h"
#include "platform/SettingsStore.h"
#include "scene/SceneFactories.h"

#include <exception>
#include <iostream>

int main()
{
    ProgramVersion version = GetProgramVersion();
    std::cout << "Corvane 2 version " << version.major << "." << version.minor << "." << version.patch
              << " (build " << version.build << ")\n";
    SettingsStore::SetRegistryKey("Orvex", "Corvane 2");
    InstallSceneFactories();
    try {
        AtlasSet* atlases = AtlasSet::Instance();
        std::cout << "Installed atlases: " << atlases->GetCount() << "\n";
        for (int i = 0; i < atlases->GetCount(); ++i) {
            Atlas* atlas = atlases->GetAtlas(static_cast<unsigned>(i));
            std::cout << "  " << atlas->GetName() << " (id " << atlas->GetId() << ", " << atlas->GetSpaceCount()
                      << (atlas->GetSpaceCount() == 1 ? " space) in " : " spaces) in ") << atlas->GetDirectory()
                      << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "Could not initialize Corvane atlases.\n\n" << error.what() << "\n";
        AtlasSet::DestroyInstance();
        return 1;
    }
    AtlasSet::DestroyInstance();
    std::cout << "The program's window is not there yet: this build finds and reads atlases and data, "
                 "but shows nothing on screen.\n";
    return 0;
}

#include "atlas/SearchConfigReader.h"

#include "atlas/SearchConfig.h"
#include "core/FileHelpers.h"
#include "core/NumberConversions.h"
#include "core/XMLFile.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

bool Is(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

}

SearchConfigReader::SearchConfigReader(const char* path, SearchConfig* target)
    : config(target)
    , parser(this)
{
    if (!config)
        throw std::invalid_argument("Unexpected NULL pointer.");
    if (!path)
        throw std::invalid_argument("Search configuration file path not specified.");
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenCFile(path, "r"), &std::fclose);
    if (!file)
        throw std::runtime_error("Search configuration file could not be opened.");
    if (!ParseXmlFile(parser, file.get()))
        throw std::runtime_error("Error parsing search configuration file.");
    if (config->GetTandrilDomainCount() == 0 || config->GetAnatomicDomainCount() == 0)
        throw std::runtime_error("Search configuration file is not in the expected format.");
}

void SearchConfigReader::StartElement(const char* name, const char** attributes)
{
    if (Is(name, "SearchDomains")) {
        for (const char** a = attributes; *a; a += 2) {
            if (Is(a[0], "version"))
                config->SetVersion(StringToInt(a[1]));
        }
    } else if (Is(name, "AnatomicSearch")) {
        inTandril = false;
        inAnatomic = true;
    } else if (Is(name, "Tandril")) {
        inTandril = true;
        inAnatomic = false;
        for (const char** a = attributes; *a; a += 2) {
            if (Is(a[0], "coronal"))
                config->SetTandrilCoronal(Is(a[1], "true"));
            else if (Is(a[0], "sagittal"))
                config->SetTandrilSagittal(Is(a[1], "true"));
        }
    } else if (Is(name, "Domain")) {
        int id = -1;
        int indent = 0;
        for (const char** a = attributes; *a; a += 2) {
            if (Is(a[0], "id"))
                id = StringToInt(a[1]);
            else if (Is(a[0], "indent"))
                indent = StringToInt(a[1]);
        }
        if (id < 0)
            return;
        if (inTandril)
            config->AddTandrilDomain(id, indent);
        else if (inAnatomic)
            config->AddAnatomicDomain(id, indent);
    }
}

void SearchConfigReader::EndElement(const char*)
{
}

void SearchConfigReader::CharacterData(const char*, int)
{
}

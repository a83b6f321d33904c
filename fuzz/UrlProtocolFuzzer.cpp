#include "app/application/UrlProtocolParser.h"
#include "data/SearchController.h"
#include "platform/MessageBoxes.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Every question is answered Yes, so every link runs to its downloads.
class YesMessageBoxes : public MessageBoxes
{
public:
    void ShowError(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
};

// Checks each download as it is asked for; the queue length comes from the
// link's first byte.
class CheckingController : public SearchController
{
public:
    explicit CheckingController(int pending)
        : pending(pending)
    {
    }
    void SearchGene(const char*, const char*, const char*, bool) override { std::abort(); }
    void SearchGenes(const char*, const char*, int) override { std::abort(); }
    void FindSimilar(const char*, const char*, int) override { std::abort(); }
    void FetchDataSet(const char* url, const float* color) override
    {
        if (std::strncmp(url, "http://", 7) != 0)
            std::abort();
        for (int i = 0; color && i < 3; ++i) {
            if (!(color[i] >= 0.0f && color[i] <= 1.0f))
                std::abort();
        }
    }
    void FetchMicroarrayData(const char* url, int, int, int) override
    {
        if (std::strncmp(url, "http://", 7) != 0)
            std::abort();
    }
    int GetPendingDownloadCount() override { return pending; }

private:
    int pending;
};

}

// A link as the shell hands it over. Whatever the bytes, the parser either
// refuses them with std::invalid_argument or keeps an expression range
// within its bounds and asks only for http addresses and colours in 0..1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = (SetMessageBoxes(std::make_shared<YesMessageBoxes>()), true);
    (void)installed;
    if (size == 0)
        return 0;
    CheckingController controller(data[0] % 16);
    std::string link(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        UrlProtocolParser parser(link);
        const float* range = parser.GetExpressionRange();
        if (!(range[0] >= -100000.0f && range[0] <= 100000.0f && range[1] >= -100000.0f && range[1] <= 100000.0f))
            std::abort();
        parser.Execute(&controller);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}

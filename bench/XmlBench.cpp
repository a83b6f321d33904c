// Throughput of the XML layer against plain expat on the same document, both
// fed in 4096-byte chunks as the readers feed files. The layer's handler and
// expat's callbacks do the same trivial work, so the ratio of the two times
// is the layer's own cost.
#include "core/XMLParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The chunk size the readers feed files in; both parsers get the same chunks.
constexpr std::size_t kChunkSize = 4096;
// Records are added until the text reaches 20 MiB, so the document ends up a little longer: the
// last record plus the closing tag.
constexpr std::size_t kDocumentSize = 20 * 1024 * 1024;

// Section-image metadata of the kind the atlas readers stream: records with
// numeric attributes, paths, matrices and text with entities.
const std::string& Document()
{
    // Built once, on the first call, which each benchmark makes before its timed loop, so building
    // is never timed.
    static const std::string document = [] {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<section-images atlas=\"7\">\n";
        for (int id = 0; text.size() < kDocumentSize; ++id) {
            std::string number = std::to_string(id);
            // For id 1234 this gives number 178, tier 2 and folder 1, from 1234 mod 528, 1234 mod
            // 7 and 1234 / 1000.
            text += "  <section-image id=\"" + number + "\" number=\"" + std::to_string(id % 528)
                    + "\" width=\"10240\" height=\"8192\" tier=\"" + std::to_string(id % 7) + "\">\n"
                    + "    <path>/external/mouse/prod/" + std::to_string(id / 1000) + "/" + number
                    + ".aff</path>\n"
                    + "    <transform>0.9998 0.0174 0 -0.0174 0.9998 0 12.5 -3.25 1</transform>\n"
                    + "    <resolution x=\"1.049\" y=\"1.049\"/>\n"
                    + "    <note lang=\"en\">Coronal section &amp; Nissl counterstain, plate " + number
                    + "</note>\n"
                    + "  </section-image>\n";
        }
        return text + "</section-images>\n";
    }();
    return document;
}

struct Counts
{
    std::int64_t elements = 0;
    std::int64_t attributes = 0;
    std::int64_t textBytes = 0;

    void Start(const char** attributeList)
    {
        ++elements;
        // The list alternates names and values and ends in a null, so stepping by two counts
        // pairs; a section-image element counts 5.
        for (const char** a = attributeList; *a; a += 2)
            ++attributes;
    }
    // Character data can come in several pieces, including the whitespace between elements, and
    // the lengths are summed.
    void Text(int length) { textBytes += length; }
};

class CountingHandler : public XMLElementHandler
{
public:
    void StartElement(const char*, const char** attributes) override { counts.Start(attributes); }
    void EndElement(const char*) override {}
    void CharacterData(const char*, int length) override { counts.Text(length); }

    Counts counts;
};

template <typename ParseChunk> bool FeedInChunks(const std::string& document, ParseChunk parse)
{
    // The final flag is set only on the last chunk: 10,000 bytes would go as 4096, 4096 and 1808,
    // with final on the third. An empty document makes no call at all and counts as parsed.
    for (std::size_t at = 0; at < document.size(); at += kChunkSize) {
        std::size_t length = std::min(kChunkSize, document.size() - at);
        if (!parse(document.data() + at, static_cast<int>(length), at + length == document.size()))
            return false;
    }
    return true;
}

void XmlLayer(benchmark::State& state)
{
    const std::string& document = Document();
    for (auto _ : state) {
        // Both sides build a fresh parser for each pass, so setting one up is counted on each side
        // alike.
        CountingHandler handler;
        XMLParser parser(&handler);
        bool parsed = FeedInChunks(
            document, [&](const char* data, int length, bool final) { return parser.Parse(data, length, final); });
        if (!parsed)
            state.SkipWithError("the layer rejected the document");
        benchmark::DoNotOptimize(handler.counts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}

void PlainExpat(benchmark::State& state)
{
    const std::string& document = Document();
    for (auto _ : state) {
        Counts counts;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &counts);
        // The lambdas capture nothing, so they convert to the plain function pointers expat takes.
        XML_SetElementHandler(
            parser,
            [](void* userData, const char*, const char** attributes) {
                static_cast<Counts*>(userData)->Start(attributes);
            },
            [](void*, const char*) {});
        XML_SetCharacterDataHandler(parser, [](void* userData, const char*, int length) {
            static_cast<Counts*>(userData)->Text(length);
        });
        bool parsed = FeedInChunks(document, [&](const char* data, int length, bool final) {
            return XML_Parse(parser, data, length, final) != XML_STATUS_ERROR;
        });
        // The parser is freed before the error is checked, so a rejected pass does not leak it.
        XML_ParserFree(parser);
        if (!parsed)
            state.SkipWithError("expat rejected the document");
        benchmark::DoNotOptimize(counts);
    }
    // The bytes processed per pass give throughput, for comparing with the layer's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}

}

BENCHMARK(XmlLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainExpat)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

/*
 * Checks UrlProtocolParser, which reads a link into download requests and display options. The
 * first test runs a table of links against a RecordingSearchController built with a queue length,
 * with message boxes scripted to give queued answers. It then compares any invalid_argument text,
 * the controller calls made, and the questions asked. The second test reads back the atlas, colour
 * map and expression range kept from a link.
 */
#include "app/application/UrlProtocolParser.h"

#include "platform/MessageBoxes.h"

#include "support/ProcessState.h"
#include "support/RecordingSearchController.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Expected confirmation text for a multi-item request, filled in the same way as the question it
// must match.
std::string ManyQuestion(int items, int queued)
{
    return (boost::format("Corvane has received a request to download %1% data sets. %2% data sets are currently "
                          "queued for download. Continue?")
            % items % queued)
        .str();
}

std::string OneQuestion(int queued)
{
    return (boost::format("Corvane has received a request to download data. %1% data sets are currently queued for "
                          "download. Continue?")
            % queued)
        .str();
}

// A comma-separated list from 1 to count, so Items(3) is 1,2,3 and Items(0) is empty.
std::string Items(int count)
{
    std::string items;
    for (int i = 1; i <= count; ++i)
        items += (i > 1 ? "," : "") + std::to_string(i);
    return items;
}

// The matching expected calls, one per item, each the prefix followed by the item number.
std::vector<std::string> Fetches(const std::string& prefix, int count)
{
    std::vector<std::string> calls;
    for (int i = 1; i <= count; ++i)
        calls.push_back("FetchDataSet " + prefix + std::to_string(i));
    return calls;
}

// One table row: the link, the queue length given to the controller, the answers queued for any
// question, and the expected questions and controller calls.
struct LinkCase
{
    std::string link;
    int queued;
    std::vector<bool> answers;
    std::vector<std::string> questions;
    std::vector<std::string> calls;
    // The text of the std::invalid_argument that parsing or executing
    // throws, in brackets; empty when nothing is thrown.
    std::string error;
};

TEST(UrlProtocolParser, LinksBecomeDownloads)
{
    // Process state is reset on both sides of this test, since it swaps in scripted message boxes.
    ResetProcessState();
    auto boxes = std::make_shared<ScriptedMessageBoxes>();
    SetMessageBoxes(boxes);
    // A question is asked once queued plus requested items reach ten. So 9 items with 0 queued
    // pass, while 10 with 0 and 2 with 8 ask. A link without datasets counts as one item, so 8
    // queued passes and 9 asks. Answering no fetches nothing.
    const std::string many = "zeph://h/d?datasets=";
    // The colour results match each value divided by 255 and clamped to 0..1: 300 gives 1.00,
    // 127.5 gives 0.50, and 51 and 0x33 both give 0.20. An expression range needs exactly two
    // numbers within plus or minus 100000. Beyond that bound, NaN, infinity and 1e50 are out of
    // range; text that is not a number is quoted back alone, as in 12x or abc.
    const std::vector<LinkCase> cases = {
        // The scheme separator, and links too short to hold one.
        {"zephr://h/d?datasets=1", 0, {}, {}, {}, "[Invalid URL: zephr://h/d?datasets=1]"},
        {"zeph:/", 0, {}, {}, {}, "[Invalid URL: zeph:/]"},
        {"", 0, {}, {}, {}, "[Invalid URL: ]"},
        {"zeph://", 0, {}, {}, {"FetchDataSet http://"}, ""},
        // The human atlas fetches microarray samples only when asked for probes.
        {"zeph://h/m?atlas=351&probes=", 20, {}, {}, {}, ""},
        {"zeph://h/m?atlas=351&datasets=4", 20, {}, {}, {}, ""},
        {"zeph://h/m?atlas=351&probes=1&probes=&selectedDonor=3&well=4&structure=5",
         0,
         {},
         {},
         {"FetchMicroarrayData http://h/m?atlas=351&probes=1&probes=&selectedDonor=3&well=4&structure=5 3 4 5"},
         ""},
        {"zeph://h/gene?atlas=12&x", 0, {}, {}, {"FetchDataSet http://h/gene?atlas=12&x"}, ""},
        // Asking before the queue reaches ten.
        {many + Items(9), 0, {}, {}, Fetches("http://h/d/", 9), ""},
        {many + Items(10), 0, {false}, {ManyQuestion(10, 0)}, {}, ""},
        {many + Items(10), 0, {true}, {ManyQuestion(10, 0)}, Fetches("http://h/d/", 10), ""},
        {many + Items(2), 8, {true}, {ManyQuestion(2, 8)}, Fetches("http://h/d/", 2), ""},
        {"zeph://h/gene", 8, {}, {}, {"FetchDataSet http://h/gene"}, ""},
        {"zeph://h/gene", 9, {false}, {OneQuestion(9)}, {}, ""},
        {"zeph://h/gene", 9, {true}, {OneQuestion(9)}, {"FetchDataSet http://h/gene"}, ""},
        // Malformed items stop the request there.
        {"zeph://h/d?datasets=1,2(1/2/3/4),3", 0, {}, {}, {"FetchDataSet http://h/d/1"}, "[1/2/3/4]"},
        {"zeph://h/d?datasets=1,2(1/2/3,3", 0, {}, {}, {"FetchDataSet http://h/d/1"}, "[2(1/2/3]"},
        {"zeph://h/d?datasets=1,2(),3", 0, {}, {}, {"FetchDataSet http://h/d/1"}, "[Invalid URL: zeph://h/d?datasets=1,2(),3]"},
        // Colours: clamped, and what reads as no number counts as 0.
        {"zeph://h/d?datasets=5(300/-20/abc),6(127.5/nan/1e3),7( 51/0x33/-inf)",
         0,
         {},
         {},
         {"FetchDataSet http://h/d/5 (1.00 0.00 0.00)", "FetchDataSet http://h/d/6 (0.50 0.00 1.00)",
          "FetchDataSet http://h/d/7 (0.20 0.20 0.00)"},
         ""},
        // The address template: the other pairs in link order, no query with
        // datasets alone, and a slash only where the base lacks one.
        {"zeph://h/d?datasets=1,2", 0, {}, {}, {"FetchDataSet http://h/d/1", "FetchDataSet http://h/d/2"}, ""},
        {"zeph://h/d/?atlas=2&&datasets=7&flag&x=y=z&",
         0,
         {},
         {},
         {"FetchDataSet http://h/d/7?atlas=2&flag=&x=y"},
         ""},
        {"zeph://h/d?datasets=1?x=2", 0, {}, {}, {"FetchDataSet http://h/d/1"}, ""},
        {"zeph://h/d?datasets=\"a,b\",c&datasets=e", 0, {}, {}, {"FetchDataSet http://h/d/e?"}, ""},
        {"zeph://h/d?datasets=\"a,b\",c", 0, {}, {}, {"FetchDataSet http://h/d/a,b", "FetchDataSet http://h/d/c"}, ""},
        // Percent signs other than the placeholder belong to the address.
        {"zeph://h/a%20b%?datasets=7&q=x%20y%zz%%",
         0,
         {},
         {},
         {"FetchDataSet http://h/a%20b%/7?q=x%20y%zz%%"},
         ""},
        // Numbers that cannot be read.
        // An empty or blank value names the whole link, never a text that
        // looks empty.
        {"zeph://h/d?atlas=", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?atlas=]"},
        {"zeph://h/d?atlas= ", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?atlas= ]"},
        {"zeph://h/d?well=\t", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?well=\t]"},
        {"zeph://h/d?exprRange= ,1", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?exprRange= ,1]"},
        {"zeph://h/d?exprRange=1,  ", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?exprRange=1,  ]"},
        {"zeph://h/d?datasets=1,2( ),3", 0, {}, {}, {"FetchDataSet http://h/d/1"}, "[Invalid URL: zeph://h/d?datasets=1,2( ),3]"},
        {"zeph://h/d?structure&x=1", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?structure&x=1]"},
        {"zeph://h/d?exprRange=", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?exprRange=]"},
        {"zeph://h/d?exprRange=,1", 0, {}, {}, {}, "[Invalid URL: zeph://h/d?exprRange=,1]"},
        {"zeph://h/d?atlas=12x", 0, {}, {}, {}, "[12x]"},
        {"zeph://h/d?well=-", 0, {}, {}, {}, "[-]"},
        {"zeph://h/d?exprRange=1,2,3", 0, {}, {}, {}, "[1,2,3]"},
        {"zeph://h/d?exprRange=5", 0, {}, {}, {}, "[5]"},
        {"zeph://h/d?exprRange=abc,1", 0, {}, {}, {}, "[abc]"},
        {"zeph://h/d?exprRange=1,2x", 0, {}, {}, {}, "[2x]"},
        {"zeph://h/d?exprRange=100001,0", 0, {}, {}, {}, "[100001 out of range]"},
        {"zeph://h/d?exprRange=0,-100000.5", 0, {}, {}, {}, "[-100000.5 out of range]"},
        {"zeph://h/d?exprRange=nan,1", 0, {}, {}, {}, "[nan out of range]"},
        {"zeph://h/d?exprRange=1,inf", 0, {}, {}, {}, "[inf out of range]"},
        {"zeph://h/d?exprRange=1e50,0", 0, {}, {}, {}, "[1e50 out of range]"},
    };
    for (const LinkCase& test : cases) {
        SCOPED_TRACE(test.link);
        boxes->shown.clear();
        // Answers are queued before the run, so each question box takes the next one in order.
        for (bool answer : test.answers)
            boxes->QueueAnswer(answer);
        RecordingSearchController controller(test.queued);
        std::string error;
        // Parsing and executing share one try, so an error from either ends the case. Fetches made
        // before it stay in controller.calls, as the malformed-item rows expect.
        try {
            UrlProtocolParser parser(test.link);
            parser.Execute(&controller);
        } catch (const std::invalid_argument& thrown) {
            error = std::string("[") + thrown.what() + "]";
        }
        EXPECT_EQ(error, test.error);
        EXPECT_EQ(controller.calls, test.calls);
        // Only the texts are compared, so the kind of box is not checked here.
        std::vector<std::string> questions;
        for (const ScriptedMessageBoxes::Shown& shown : boxes->shown)
            questions.push_back(shown.text);
        EXPECT_EQ(questions, test.questions);
    }
    ResetProcessState();
}

TEST(UrlProtocolParser, KeepsDisplayOptionsForTheWindow)
{
    // Repeated keys keep their last value: atlas 2 and the second colour map, still
    // percent-encoded. Range ends of exactly plus or minus 100000 are accepted, the bound itself
    // lying inside.
    UrlProtocolParser parser("zeph://h/d?atlas=1&colormap=first&exprRange=-100000,100000&atlas=2&colormap=Hot%20Cold");
    EXPECT_EQ(parser.GetAtlasId(), 2u);
    EXPECT_EQ(parser.GetColormap(), "Hot%20Cold");
    EXPECT_EQ(parser.GetExpressionRange()[0], -100000.0f);
    EXPECT_EQ(parser.GetExpressionRange()[1], 100000.0f);

    // With no query at all, every option reads as zero or empty.
    UrlProtocolParser bare("zeph://h/d");
    EXPECT_EQ(bare.GetAtlasId(), 0u);
    EXPECT_EQ(bare.GetColormap(), "");
    EXPECT_EQ(bare.GetExpressionRange()[0], 0.0f);
    EXPECT_EQ(bare.GetExpressionRange()[1], 0.0f);
}

}

/*
 * Runs NetFile downloads against a loopback HTTP server that has one handler per situation:
 * fixed-length, unsized and chunked bodies, an empty body, error statuses, a redirect, header
 * capture, a cut connection, answers that never come, stalls, pauses and an absurd claimed length.
 * Fetch opens a transfer and pumps the GUI loop until the RecordingNetListener has heard the end,
 * so every report is checked on the test thread. The file replaces curl_easy_init so a test can
 * make it return null. FetchWithStallLimit sets a stall time-out through CurlTransfer::SetTimeouts
 * for one transfer and then puts the defaults back.
 */
#include "NetworkTestFixture.h"

#include "core/UserPreferences.h"
#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace {

// libcurl as linked, except that a test can make it refuse new handles, as it
// does when it runs out of memory.
std::atomic<bool> curlRefusesHandles{false};

}

// A definition in the test binary is found before libcurl's own, and RTLD_NEXT looks up the next
// definition, which is the real one. The pointer is looked up once, on the first call that is not
// refused.
extern "C" CURL* curl_easy_init()
{
    // The flag is atomic because transfers call this from worker threads while the test sets it.
    if (curlRefusesHandles)
        return nullptr;
    static auto* linked = reinterpret_cast<CURL* (*)()>(dlsym(RTLD_NEXT, "curl_easy_init"));
    return linked();
}

namespace {

std::string MakeBody(std::size_t size)
{
    // The body is a deterministic pseudo-random sequence from a fixed seed, so every run and both
    // ends of the transfer agree on it, and it contains zero bytes that would catch text-only
    // handling.
    std::string body(size, '\0');
    unsigned state = 12345;
    for (char& byte : body) {
        state = state * 1103515245u + 12345u;
        // Only the higher bits of the state go into each byte.
        byte = static_cast<char>(state >> 16);
    }
    return body;
}

// Pieces of uneven sizes, so that chunks neither match the listener's limit
// nor each other.
bool WriteInPieces(const std::string& body, httplib::DataSink& sink)
{
    // The pieces repeat in a cycle of 32109 bytes. For 100000 bytes, three cycles and a 1000-byte
    // piece cover 97327 bytes, and the next 7000-byte piece is trimmed to the remaining 2673.
    static const std::size_t kPieces[] = {1000, 7000, 4096, 13, 20000};
    std::size_t offset = 0;
    for (std::size_t i = 0; offset < body.size(); ++i) {
        std::size_t piece = std::min(kPieces[i % std::size(kPieces)], body.size() - offset);
        // A failed write means the client went away, so the body is abandoned without calling
        // done.
        if (!sink.write(body.data() + offset, piece))
            return false;
        offset += piece;
    }
    sink.done();
    return true;
}

// A loopback port with nothing listening on it.
int ClosedPort()
{
    // The zeroed address asks for port 0, so bind picks a free port. After the close, nothing
    // listens on it.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

class NetFileTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        auto& handlers = server.Handlers();
        // The handlers read body when a request arrives, so a test may replace body before it
        // fetches.
        handlers.Get("/fixed", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/octet-stream");
        });
        handlers.Get("/unsized", [this](const httplib::Request&, httplib::Response& response) {
            // No length is given, so the answer has no Content-Length, and the test expects the
            // listener to see 0.
            response.set_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                return WriteInPieces(body, sink);
            });
        });
        handlers.Get("/chunked", [this](const httplib::Request&, httplib::Response& response) {
            // The body is sent with chunked transfer encoding, again without a length.
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this](std::size_t, httplib::DataSink& sink) {
                                                      return WriteInPieces(body, sink);
                                                  });
        });
        handlers.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("", "text/plain");
        });
        // The captured number becomes the status, and the answer still carries a page of its own.
        handlers.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("the server's own page", "text/html");
        });
        handlers.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/elsewhere");
            response.set_content("moved", "text/plain");
        });
        handlers.Get("/elsewhere", [this](const httplib::Request&, httplib::Response& response) {
            ++redirectionsFollowed;
            response.set_content("followed", "text/plain");
        });
        // These values are recorded on the server's thread and read after Fetch has heard the end
        // of the transfer.
        handlers.Get("/search", [this](const httplib::Request& request, httplib::Response& response) {
            seenMethod = request.method;
            seenTarget = request.target;
            seenHeaders = request.headers;
            response.set_content("found", "text/xml");
        });
        handlers.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            // The answer announces 10000 bytes, sends 100, then fails the next call, so the
            // connection closes with the body incomplete.
            response.set_content_provider(10000, "application/octet-stream",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return offset == 0 && sink.write(std::string(100, 'x').data(), 100);
                                          });
        });
        // The handler blocks in Hold, so no answer comes during the test.
        handlers.Get("/never", [this](const httplib::Request&, httplib::Response& response) {
            server.Hold("never");
            response.set_content("too late", "text/plain");
        });
        // The first call sends 100 bytes. The next call holds, then fails, so the body stops after
        // those bytes.
        handlers.Get("/stalls", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(10000, "application/octet-stream",
                                          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset > 0) {
                                                  server.Hold("stalls");
                                                  return false;
                                              }
                                              return sink.write(std::string(100, 'x').data(), 100);
                                          });
        });
        // The first 100 bytes go out at once. The next call blocks in Hold until the test releases
        // it, then sends the whole rest in one write.
        handlers.Get("/pauses", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(body.size(), "application/octet-stream",
                                          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset > 0)
                                                  server.Hold("pauses");
                                              std::size_t length = offset == 0 ? 100 : body.size() - offset;
                                              return sink.write(body.data() + offset, length);
                                          });
        });
        // The announced length is 10^15 bytes, but only 10 bytes are sent before the answer ends.
        handlers.Get("/claims-a-petabyte", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(1'000'000'000'000'000, "application/octet-stream",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return offset == 0 && sink.write("0123456789", 10);
                                          });
        });
        server.Start();
    }

    // Opens the URL and pumps until the listener heard the end.
    void Fetch(const std::string& url, RecordingNetListener& listener, bool accumulate)
    {
        NetFile::Open(url, &listener, accumulate);
        // A failed ASSERT returns only from Fetch, so the caller's later checks still run on
        // whatever the listener heard.
        ASSERT_TRUE(PumpUntilFinished(listener)) << url;
    }

    // A stall limit of its own for one transfer; the next ones keep the
    // patient limits.
    void FetchWithStallLimit(const std::string& url, RecordingNetListener& listener, std::chrono::milliseconds stall)
    {
        HttpTimeouts timeouts;
        timeouts.stall = stall;
        CurlTransfer::SetTimeouts(timeouts);
        Fetch(url, listener, true);
        // The defaults are put back so later transfers do not keep the short stall limit.
        CurlTransfer::SetTimeouts(HttpTimeouts());
    }

    // The body is 100000 bytes by default, and one test replaces it with a larger one.
    std::string body = MakeBody(100'000);
    // The counter is atomic because the server's thread increments it.
    std::atomic<int> redirectionsFollowed{0};
    std::string seenMethod;
    std::string seenTarget;
    httplib::Headers seenHeaders;
};

TEST_F(NetFileTest, DeliversHeadersChunksAndTheBody)
{
    struct Case
    {
        const char* path;
        int contentLength;
    };
    // The unsized and chunked answers send no Content-Length, so the expected length for them is
    // 0.
    for (Case answer : {Case{"/fixed", 100'000}, Case{"/unsized", 0}, Case{"/chunked", 0}}) {
        for (bool accumulate : {true, false}) {
            SCOPED_TRACE(std::string(answer.path) + (accumulate ? " accumulated" : " streamed"));
            RecordingNetListener listener;
            Fetch(server.Url(answer.path), listener, accumulate);
            EXPECT_EQ(listener.Outline(), (std::vector<std::string>{"headers", "data", "complete"}));
            EXPECT_EQ(listener.contentType, "application/octet-stream");
            EXPECT_EQ(listener.contentLength, answer.contentLength);
            EXPECT_EQ(listener.dataBytes, 100'000);
            // Chunks must stay within 4096 bytes, even though the server writes pieces of 7000 and
            // 20000 bytes.
            EXPECT_LE(listener.largestChunk, 4096);
            if (accumulate) {
                // All events except headers and complete are data events. In accumulate mode all
                // of them are expected to count as chunks without bytes, and the body arrives
                // whole at completion.
                EXPECT_EQ(listener.chunksWithoutBytes, static_cast<int>(listener.events.size()) - 2);
                EXPECT_EQ(listener.completeLength, 100'000);
                EXPECT_TRUE(listener.body == body);
            } else {
                EXPECT_TRUE(listener.streamed == body);
                // In streaming mode the completion carries no data, because the bytes already went
                // out with each chunk.
                EXPECT_EQ(listener.completeData, nullptr);
                EXPECT_EQ(listener.completeLength, 0);
            }
        }
    }
}

// Bodies of several huge pages, reserved from their length or grown as
// they come, reach the listener byte for byte.
TEST_F(NetFileTest, LargeBodiesAccumulateWhole)
{
    // The body spans several huge pages plus 123 bytes. The fixed path can reserve the buffer from
    // its length, while the other two paths must grow it as the bytes arrive.
    body = MakeBody(5 * 1024 * 1024 + 123);
    for (const char* path : {"/fixed", "/unsized", "/chunked"}) {
        SCOPED_TRACE(path);
        RecordingNetListener listener;
        Fetch(server.Url(path), listener, true);
        EXPECT_EQ(listener.events.back(), "complete");
        EXPECT_EQ(listener.dataBytes, static_cast<int>(body.size()));
        EXPECT_TRUE(listener.body == body);
    }
}

TEST_F(NetFileTest, ChunksShareTripsToTheGuiThread)
{
    for (bool accumulate : {true, false}) {
        SCOPED_TRACE(accumulate ? "accumulated" : "streamed");
        RecordingNetListener listener;
        NetFile::Open(server.Url("/fixed"), &listener, accumulate);
        int trips = 0;
        for (auto deadline = std::chrono::steady_clock::now() + 5s;
             !listener.Finished() && std::chrono::steady_clock::now() < deadline;) {
            guiLoop->WaitForCall(100ms);
            // Pump returns how many calls it ran, so trips counts deliveries to the GUI thread.
            trips += guiLoop->Pump();
        }
        ASSERT_TRUE(listener.Finished());
        EXPECT_EQ(listener.dataBytes, 100'000);
        int chunks = static_cast<int>(listener.events.size()) - 2;
        // With chunks of at most 4096 bytes, 100000 bytes need at least 24 chunks (100000 / 4096,
        // rounded down).
        EXPECT_GE(chunks, 100'000 / 4096);
        // One trip a chunk before; a batch a trip now, even on a slow machine.
        EXPECT_LT(trips, chunks / 2) << chunks << " chunks";
    }
}

TEST_F(NetFileTest, SlowServersBytesArriveWithoutWaitingForMore)
{
    RecordingNetListener listener;
    NetFile* file = NetFile::Open(server.Url("/stalls"), &listener, false);
    // Far below the stall time-out, while the server still holds the rest.
    EXPECT_TRUE(PumpUntil([&] { return listener.dataBytes == 100; }, 60s));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"headers", "data"}));
    // Cancelling stops the worker that is still waiting on the held server.
    file->Cancel();
}

TEST_F(NetFileTest, HandleLibcurlCannotMakeIsAFailureOnTheGuiThread)
{
    // With no handle, Open must neither throw nor call the listener at once. The failure must come
    // later, through the GUI loop.
    curlRefusesHandles = true;
    RecordingNetListener listener;
    NetFile* file = nullptr;
    EXPECT_NO_THROW(file = NetFile::Open(server.Url("/fixed"), &listener, true));
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(listener.events.empty());
    bool finished = PumpUntilFinished(listener);
    // The flag is reset before the assertion, so a failed assertion cannot leave later tests
    // without handles.
    curlRefusesHandles = false;
    ASSERT_TRUE(finished);
    EXPECT_EQ(listener.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(listener.message, "Could not connect to server.");
}

TEST_F(NetFileTest, EmptyBodyGivesHeadersAndAnEmptyCompletion)
{
    RecordingNetListener listener;
    Fetch(server.Url("/empty"), listener, true);
    // An empty body gives no data event at all.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"headers", "complete"}));
    EXPECT_EQ(listener.contentLength, 0);
    EXPECT_EQ(listener.completeLength, 0);
}

TEST_F(NetFileTest, ErrorStatusFailsOnceWithoutHeaders)
{
    for (int status : {400, 404, 500}) {
        RecordingNetListener listener;
        Fetch(server.Url("/status/" + std::to_string(status)), listener, true);
        // An error status gives only the failure, with no headers, even though the server sent a
        // page of its own.
        EXPECT_EQ(listener.events, std::vector<std::string>{"failed"});
        EXPECT_EQ(listener.message, "Could not complete request. Server returned error " + std::to_string(status));
    }
}

TEST_F(NetFileTest, RedirectionIsNotFollowedAndItsBodyIsTheAnswer)
{
    RecordingNetListener listener;
    Fetch(server.Url("/redirect"), listener, true);
    EXPECT_EQ(listener.Outline(), (std::vector<std::string>{"headers", "data", "complete"}));
    EXPECT_EQ(listener.body, "moved");
    // The counter staying at 0 shows the redirect was not followed. The 302 body is delivered as
    // an ordinary answer.
    EXPECT_EQ(redirectionsFollowed, 0);
}

TEST_F(NetFileTest, RequestIsAPlainGetWithAcceptAndUserAgentAndAnEncodedUrl)
{
    RecordingNetListener listener;
    // The space and the quotes must reach the server percent-encoded, as %20 and %22.
    Fetch(server.Url("/search?q=gene name&domain=\"cortex\""), listener, false);
    ASSERT_EQ(listener.Outline(), (std::vector<std::string>{"headers", "data", "complete"}));
    EXPECT_EQ(listener.contentType, "text/xml");
    EXPECT_EQ(seenMethod, "GET");
    EXPECT_EQ(seenTarget, "/search?q=gene%20name&domain=%22cortex%22");

    std::map<std::string, std::string> sent;
    for (const auto& [name, value] : seenHeaders) {
        // The server's notes about the connection, not headers.
        static const std::set<std::string> kNotes = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};
        if (!kNotes.count(name))
            sent[name] = value;
    }
    EXPECT_EQ(sent, (std::map<std::string, std::string>{
                        {"Accept", "*/*"},
                        {"Host", server.Url("").substr(7)},
                        {"User-Agent", UserPreferences::Instance()->GetUserAgent()},
                    }));
}

TEST_F(NetFileTest, UrlThatIsNoHttpAddressFailsAsABadUrl)
{
    // The cases are: empty, no scheme, ftp, file, and http with no host. The message repeats the
    // URL as it was given.
    for (std::string url : {"", "no address at all", "ftp://127.0.0.1/file", "file:///etc/passwd", "http:///path"}) {
        RecordingNetListener listener;
        Fetch(url, listener, true);
        EXPECT_EQ(listener.events, std::vector<std::string>{"failed"}) << url;
        EXPECT_EQ(listener.message, "Bad URL: " + url);
    }
}

TEST_F(NetFileTest, NetworkFaultsEndInExactlyOneFailure)
{
    struct Case
    {
        std::string url;
        std::vector<std::string> outline;
        std::string inMessage;
    };
    std::vector<std::string> failedAtOnce = {"failed"};
    std::vector<std::string> failedAfterData = {"headers", "data", "failed"};
    for (const Case& fault : {
             // A closed port, a name under the reserved .invalid domain (which never resolves),
             // and a connection that drops mid-body. "esolv" matches the resolver's message
             // whether or not it starts with a capital.
             Case{"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", failedAtOnce, "127.0.0.1"},
             Case{"http://nonexistent.invalid/", failedAtOnce, "esolv"},
             Case{server.Url("/cut"), failedAfterData, "closed"},
         }) {
        RecordingNetListener listener;
        Fetch(fault.url, listener, true);
        EXPECT_EQ(listener.Outline(), fault.outline) << fault.url;
        EXPECT_NE(listener.message.find(fault.inMessage), std::string::npos) << listener.message;
    }

    // Where nothing listens, the host alone, without libcurl's details.
    RecordingNetListener refused;
    // The message for a refused connection names only the host.
    Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/data", refused, true);
    EXPECT_EQ(refused.message, "Could not connect to 127.0.0.1");

    // Servers that stop sending, before the answer and after its first
    // bytes, against a limit that trips soon. The first bytes may take
    // longer than that on a busy machine or under a sanitizer (whose first
    // report held the server for a third of a second): a transfer that
    // failed before its headers tells nothing of a stall after them, and goes
    // again with a limit ten times as long.
    RecordingNetListener never;
    // With no answer at all, the transfer fails before any headers, with libcurl's timeout text.
    FetchWithStallLimit(server.Url("/never"), never, 300ms);
    EXPECT_EQ(never.events, failedAtOnce);
    EXPECT_EQ(never.message, "Timeout was reached");
    RecordingNetListener stalled;
    // When the failure came before the headers, the attempt is retried with a limit ten times as
    // long. The loop stops once headers have arrived.
    for (std::chrono::milliseconds stall : {300ms, 3000ms, 30000ms}) {
        // Each attempt starts with a fresh listener, so only the last attempt is checked.
        stalled = RecordingNetListener();
        FetchWithStallLimit(server.Url("/stalls"), stalled, stall);
        if (stalled.events.empty() || stalled.events.front() != "failed")
            break;
    }
    EXPECT_EQ(stalled.Outline(), failedAfterData);
    EXPECT_EQ(stalled.message, "Timeout was reached");
}

TEST_F(NetFileTest, TimeTheGuiThreadTakesIsNoStall)
{
    // The worker waits for the GUI thread to take each report, and that time
    // is no stall. The GUI thread takes longer than the stall time-out over
    // the headers and over the first bytes, each time while the worker is
    // sure to wait on it, and only then lets the server send the rest: the
    // network's own pauses (the answer's start, a batch's 50 ms) stay far
    // below the time-out.
    HttpTimeouts timeouts;
    timeouts.stall = 2s;
    CurlTransfer::SetTimeouts(timeouts);
    // Busy time is 2.5 s against a 2 s stall limit, so any wait on the GUI thread counted as a
    // stall would end the transfer.
    const auto busy = timeouts.stall + 500ms;
    RecordingNetListener listener;
    NetFile::Open(server.Url("/pauses"), &listener, true);
    for (int report = 1; report <= 2; ++report) {
        // The first report is the headers and the second is the first 100 bytes. Each is queued
        // and waiting before the test sleeps.
        ASSERT_TRUE(guiLoop->WaitForCall(60s)) << report;
        std::this_thread::sleep_for(busy);
        if (report == 2)
            server.Release("pauses");
        // Exactly one call per pump shows each report made its own trip while the worker waited.
        EXPECT_EQ(guiLoop->Pump(), 1) << report;
    }
    ASSERT_TRUE(PumpUntilFinished(listener));
    EXPECT_EQ(listener.Outline(), (std::vector<std::string>{"headers", "data", "complete"}));
    EXPECT_TRUE(listener.body == body);
}

TEST_F(NetFileTest, ClaimedLengthIsNotTakenAsMemoryToReserve)
{
    RecordingNetListener listener;
    NetFile::Open(server.Url("/claims-a-petabyte"), &listener, true);
    ASSERT_TRUE(PumpUntilFinished(listener));
    EXPECT_EQ(listener.Outline(), (std::vector<std::string>{"headers", "data", "failed"}));
    // The claimed length is reported as 0 and nothing near it is reserved. The transfer fails once
    // the 10 bytes end short of the claim.
    EXPECT_EQ(listener.contentLength, 0);
    EXPECT_EQ(listener.dataBytes, 10);
}

TEST_F(NetFileTest, HttpsVerifiesTheServerCertificate)
{
    TemporaryFolder folder;
    std::string certificate = (folder / "certificate.pem").string();
    std::string key = (folder / "key.pem").string();
    // openssl makes a self-signed certificate for 127.0.0.1. The client does not trust it, so
    // verification must fail even though the name matches.
    ASSERT_EQ(RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                          "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                          "-keyout", key, "-out", certificate}),
              0);
    // Given a certificate and a key, the loopback server speaks HTTPS.
    LoopbackHttpServer secureServer(certificate, key);
    std::atomic<int> requests{0};
    secureServer.Handlers().Get("/", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("secret", "text/plain");
    });
    secureServer.Start();

    // A handshake can take seconds on a busy machine under AddressSanitizer;
    // the verdict does not depend on the time it takes.
    RecordingNetListener listener;
    NetFile::Open(secureServer.Url("/"), &listener, true);
    ASSERT_TRUE(PumpUntil([&] { return listener.Finished(); }, 60s));
    EXPECT_EQ(listener.events, std::vector<std::string>{"failed"});
    EXPECT_NE(listener.message.find("certificate"), std::string::npos) << listener.message;
    // No request reaches the handler, because the handshake fails before anything is sent.
    EXPECT_EQ(requests, 0);
}

}
